/*
 * Binds BinkWrapper objects to Lua. Each userdata holds one pointer: OpenBink fills it, the
 * methods reach the wrapper through CheckBink, and __gc hands it to RetireVideo and empties the
 * slot. From then on getters answer with fixed defaults and setters do nothing. Draw only queues a
 * command holding the bare pointer, so the wrapper has to outlast the script object for as long as
 * that command is queued.
 */
#include "GFX/UI/uilBinkScript.h"

#include <string>

#include "GFX/UI/gfxBinkWrapper.h"
#include "GFX/UI/uilCommandList.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

namespace GFX::UIL {

namespace {

constexpr const char* kMetatable = "TOK.Bink";

// The object's slot; null once collected.
BinkWrapper** CheckSlot(lua_State* L)
{
    auto* pSlot = static_cast<BinkWrapper**>(CheckLuaUserdata(L, 1, kMetatable));
    // luaL_argerror does not return, so callers get a valid slot, though the pointer in it may be
    // null.
    if (!pSlot)
        luaL_argerror(L, 1, "'bink' expected");
    return pSlot;
}

BinkWrapper* CheckBink(lua_State* L) { return *CheckSlot(L); }

// A bad argument of a setter is told to the console through the script's own
// print, and the method does nothing.
void PrintError(lua_State* L, const std::string& strError)
{
    // If print fails, lua_pcall leaves its message on the stack; restoring drops it, so the
    // failure stays silent.
    LuaStackRestore restore(L);
    lua_getglobal(L, "print");
    lua_pushstring(L, strError.c_str());
    lua_pcall(L, 1, 0, 0);
}

// A missing or unreadable flag gives the fallback.
bool FlagOr(lua_State* L, int iIndex, bool bFallback)
{
    // Only real booleans count. Pause(0) passes true, because 0 is a number and gives the
    // fallback, and SetLooping(1) passes false for the same reason.
    return lua_type(L, iIndex) == LUA_TBOOLEAN ? lua_toboolean(L, iIndex) != 0 : bFallback;
}

int l_OpenBink(lua_State* L)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName))
        return 0;
    auto** pSlot = static_cast<BinkWrapper**>(lua_newuserdata(L, sizeof(BinkWrapper*)));
    *pSlot = new BinkWrapper;
    // The metatable, and with it __gc, is attached only after the slot is filled, so the collector
    // never meets an uninitialised pointer.
    luaL_getmetatable(L, kMetatable);
    lua_setmetatable(L, -2);
    // On failure nil goes on top and is the one value returned. The userdata below it is left
    // unreferenced, and its wrapper is retired when Lua collects it.
    if (!(*pSlot)->Open(szName))
        lua_pushnil(L);
    return 1;
}

int l_Collect(lua_State* L)
{
    // The metatable is its own __index, so a script can also call __gc by name. The emptied slot
    // makes any later run do nothing.
    BinkWrapper** pSlot = CheckSlot(L);
    if (*pSlot)
        RetireVideo(*pSlot);
    *pSlot = nullptr;
    return 0;
}

int l_Measure(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    const BAS::Point size = p ? p->GetSize() : BAS::Point(0, 0);
    return PushLuaPoint(L, size);
}

int l_GetFrameCount(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    return PushLuaInt(L, p ? p->GetFrameCount() : 0);
}

int l_GetFrame(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    return PushLuaInt(L, p ? p->GetFrame() : -1);
}

int l_GetFrameRate(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    // These are the values for a collected object; the divisor of 1 lets a script divide without
    // meeting 0.
    uint32_t uRate = 0, uDivisor = 1;
    if (p)
        p->GetFrameRate(uRate, uDivisor);
    PushLuaInt(L, int(uRate));
    PushLuaInt(L, int(uDivisor));
    return 2;
}

int l_Draw(lua_State* L)
{
    BinkWrapper* p = CheckBink(L);
    BAS::Box* pBox = nullptr;
    // The box is checked before the video, so a bad argument is reported even when there is
    // nothing to draw. pBox is read only when the error is empty.
    const std::string strError = ReadLuaBox(L, 2, pBox);
    if (!strError.empty())
        PrintError(L, strError);
    else if (p && p->IsOpen())
        QueueVideoFrame(p, *pBox);
    return 0;
}

int l_Pause(lua_State* L)
{
    if (BinkWrapper* p = CheckBink(L))
        p->Pause(FlagOr(L, 2, true));
    return 0;
}

int l_SetLooping(lua_State* L)
{
    if (BinkWrapper* p = CheckBink(L))
        p->SetLooping(FlagOr(L, 2, false));
    return 0;
}

int l_GetLoopPoints(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    PushLuaInt(L, p ? p->GetLoopStart() : 0);
    PushLuaInt(L, p ? p->GetLoopEnd() : 0);
    return 2;
}

int l_SetLoopPoints(lua_State* L)
{
    BinkWrapper* p = CheckBink(L);
    int iStart = 0, iEnd = 0;
    // Both numbers are read before either is used: two bad arguments give one joined message, and
    // one bad argument leaves both loop points as they were.
    const std::string strError = ReadLuaNumber(L, 2, iStart) + ReadLuaNumber(L, 3, iEnd);
    if (!strError.empty())
        PrintError(L, strError);
    else if (p)
        p->SetLoopPoints(iStart, iEnd);
    return 0;
}

int l_GetVolume(lua_State* L)
{
    const BinkWrapper* p = CheckBink(L);
    return PushLuaInt(L, p ? p->GetVolume() : 0);
}

int l_SetVolume(lua_State* L)
{
    BinkWrapper* p = CheckBink(L);
    int iPercent = 0;
    const std::string strError = ReadLuaNumber(L, 2, iPercent);
    if (!strError.empty())
        PrintError(L, strError);
    else if (p)
        p->SetVolume(iPercent);
    return 0;
}

const luaL_Reg kMethods[] = {
    {"__gc", l_Collect},
    {"Measure", l_Measure},
    {"GetFrameCount", l_GetFrameCount},
    {"GetFrame", l_GetFrame},
    {"GetFrameRate", l_GetFrameRate},
    {"Draw", l_Draw},
    {"Pause", l_Pause},
    {"SetLooping", l_SetLooping},
    {"GetLoopPoints", l_GetLoopPoints},
    {"SetLoopPoints", l_SetLoopPoints},
    {"GetVolume", l_GetVolume},
    {"SetVolume", l_SetVolume},
    {nullptr, nullptr},
};

const luaL_Reg kUilFunctions[] = {
    {"OpenBink", l_OpenBink},
    {nullptr, nullptr},
};

} // namespace

void RegisterBinkScriptClass(lua_State* L)
{
    LuaStackRestore restore(L);
    // The new metatable must be on top of the stack when luaL_register gets a null name, since
    // that call adds the methods to the table it finds there.
    luaL_newmetatable(L, kMetatable);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, kMethods);
    luaL_register(L, "UIL", kUilFunctions);
}

} // namespace GFX::UIL
