/*
 * Turns window events into calls of functions in the script table "terminal", and gives scripts
 * key, button and cursor queries in the same table. Each event type is mapped to a handler name,
 * and CallHandler looks that function up, runs it in protected mode under the game lock and turns
 * its result into the answer for the event. The events use the main script state, g_LuaState,
 * while the registered functions use the state they are called with.
 */
#include "TOK/Script/luaTerminalTarget.h"

#include <cctype>
#include <string>

#include "BAS/Core/crString.h"
#include "BAS/Data/dtUtf8.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {

namespace {

// Indexed by event type, so the order matters: type 3 is OnLButtonDown and type 11 the last one.
// Slot 2 is a placeholder that keeps the later indices right, because MouseHandler deals with type
// 2 before it reads the table.
constexpr const char* kMouseHandlers[] = {
    "OnMouseMove",    "OnMousePos",      "",                     "OnLButtonDown",
    "OnLButtonUp",    "OnLButtonDoubleClick", "OnRButtonDown",   "OnRButtonUp",
    "OnRButtonDoubleClick", "OnMButtonDown", "OnMButtonUp",       "OnMButtonDoubleClick",
};

// An unknown type gives null, which CallHandler passes on quietly. A known name without a script
// function is reported instead.
const char* KeyHandler(uint32_t uType)
{
    switch (uType) {
    case 0: return "OnKbdChar";
    case 1: return "OnKbdKeyUp";
    case 2: return "OnKbdKeyDown";
    default: return nullptr;
    }
}

const char* MouseHandler(const BAS::Terminal::MouseEvent& event)
{
    // The sign of the wheel movement picks the handler; 0 counts as back.
    if (event.m_uType == 2)
        return event.m_iWheel > 0 ? "OnMouseWheelForward" : "OnMouseWheelBack";
    return event.m_uType < std::size(kMouseHandlers) ? kMouseHandlers[event.m_uType] : nullptr;
}

const char* SystemHandler(int32_t iEvent)
{
    switch (iEvent) {
    case BAS::Terminal::eSizeChanged: return "OnSystemSize";
    case BAS::Terminal::eActivated: return "OnSystemActivate";
    case BAS::Terminal::eDeactivated: return "OnSystemInactivate";
    default: return nullptr;
    }
}

// Calls terminal[szHandler] with what pfnPush pushes; answers its result.
template <class PushArguments>
int32_t CallHandler(const char* szHandler, PushArguments pushArguments)
{
    // Taken before the script state is read and declared first, so it is released last, after the
    // stack object below is gone.
    BAS::ScopedLock lock(&GameLock);
    lua_State* L = g_LuaState;
    if (!szHandler || !L)
        return BAS::Terminal::eContinueProcessing;
    // The returns below leave values on the stack and count on this object to clear them.
    LuaStackRestore restore(L);
    lua_pushstring(L, "terminal");
    // Raw access runs no metamethods, so a missing global is plain nil here and cannot raise an
    // error outside the protected call.
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "__pcall_error_handler");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // Absolute indices stay right while more is pushed. On an empty stack the terminal table is 1,
    // the error handler 2 and the function 3.
    const int iHandler = lua_gettop(L);
    const int iTerminal = iHandler - 1;
    if (lua_istable(L, iTerminal)) {
        lua_pushstring(L, szHandler);
        lua_rawget(L, iTerminal);
    } else {
        lua_pushnil(L);
    }
    bool bFailed = false;
    if (lua_isfunction(L, -1)) {
        const int iArguments = pushArguments(L);
        // Exactly one result is asked for, so a handler that returns nothing yields nil and is
        // reported below. An error handler index of 0 means none, used when the global is nil.
        bFailed = lua_pcall(L, iArguments, 1, lua_isnil(L, iHandler) ? 0 : iHandler) != 0;
    }
    // Taking out the error handler leaves the result, or the nil of a missing handler, on top for
    // the checks below.
    lua_remove(L, iHandler);
    if (bFailed) {
        ReportError(BAS::FormatString("While calling '%s' Lua function", szHandler).c_str());
        return BAS::Terminal::eContinueProcessing;
    }
    if (!lua_isnumber(L, -1)) {
        ReportError(BAS::FormatString("Unexpected result(%s) in function %s", "no value", szHandler).c_str());
        return BAS::Terminal::eContinueProcessing;
    }
    return static_cast<int32_t>(lua_tointeger(L, -1));
}

void PushChar(lua_State* L, uint16_t uUnit)
{
    // The second element ends the string. Unit 0 therefore gives an empty string, and 0x00E9 gives
    // two UTF-8 bytes.
    const char16_t szUnit[2] = {static_cast<char16_t>(uUnit), 0};
    lua_pushstring(L, BAS::UTF8::FromUTF16String(szUnit).c_str());
}

int IsKeyPressed(lua_State* L)
{
    int iKey = 0;
    LuaReadResult args = LuaArgumentReader(L, iKey);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        // A bad argument still answers false, so the script gets one boolean either way.
        return PushLuaBool(L, false);
    }
    return PushLuaBool(L, BAS::Terminal::IsKeyDown(iKey));
}

// Three booleans in the order left, right, middle.
int IsLRMMouseButtonPressed(lua_State* L)
{
    lua_pushboolean(L, BAS::Terminal::IsLeftButtonDown());
    lua_pushboolean(L, BAS::Terminal::IsRightButtonDown());
    lua_pushboolean(L, BAS::Terminal::IsMiddleButtonDown());
    return 3;
}

int GetMousePos(lua_State* L)
{
    const BAS::Point pt = BAS::Terminal::GetMousePos();
    return PushLuaPoint(L, BAS::Point(pt.x, pt.y));
}

int SetMousePos(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    LuaReadResult args = LuaArgumentReader(L, pPoint);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    BAS::Terminal::SetCursorClientPos(pPoint->x, pPoint->y);
    return 0;
}

constexpr luaL_Reg kTerminalFunctions[] = {
    {"IsKeyPressed", IsKeyPressed},
    {"IsLRMMouseButtonPressed", IsLRMMouseButtonPressed},
    {"GetMousePos", GetMousePos},
    {"SetMousePos", SetMousePos},
    {nullptr, nullptr},
};

// "vk" and the name with all but its first character lower-cased; names
// with anything but letters and digits give none.
std::string KeyConstName(const std::string& strKey)
{
    if (strKey.empty())
        return {};
    std::string strName = "vk";
    for (size_t i = 0; i < strKey.size(); ++i) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char
        // above 127 can be.
        const unsigned char c = static_cast<unsigned char>(strKey[i]);
        if (!std::isalnum(c))
            return {};
        // "ENTER" becomes vkEnter and "F5" becomes vkF5, while "PAGE UP" gives no constant because
        // of the space.
        strName += i == 0 ? static_cast<char>(c) : static_cast<char>(std::tolower(c));
    }
    return strName;
}

} // namespace

int32_t CLuaTerminalTarget::OnKey(const BAS::Terminal::KeyEvent* pEvent)
{
    // Copied before CallHandler waits for the lock, so the handler gets the values the event
    // arrived with.
    const BAS::Terminal::KeyEvent event = *pEvent;
    return CallHandler(KeyHandler(event.m_uType), [&](lua_State* L) {
        PushChar(L, event.m_uChar);
        lua_pushinteger(L, event.m_iKey);
        lua_pushboolean(L, event.m_uRepeat != 0);
        // Must equal the number of values pushed above, since it becomes the argument count of the
        // call.
        return 3;
    });
}

// The handler gets only the position; for the wheel, the direction is told by the handler's name
// and the amount is not passed.
int32_t CLuaTerminalTarget::OnMouse(const BAS::Terminal::MouseEvent* pEvent)
{
    const BAS::Terminal::MouseEvent event = *pEvent;
    return CallHandler(MouseHandler(event), [&](lua_State* L) { return PushLuaPoint(L, BAS::Point(event.m_iX, event.m_iY)); });
}

int32_t CLuaTerminalTarget::OnSystem(int32_t iEvent)
{
    return CallHandler(SystemHandler(iEvent), [](lua_State*) { return 0; });
}

} // namespace TOK

void RegisterTerminalLib(lua_State* L)
{
    SetLuaConst(L, "eConsumed", BAS::Terminal::eConsumed);
    SetLuaConst(L, "eContinueProcessing", BAS::Terminal::eContinueProcessing);
    luaI_openlib(L, "terminal", TOK::kTerminalFunctions, 0);
    // luaI_openlib leaves the library table on the stack.
    lua_pop(L, 1);
    for (const auto& [strKey, iCode] : BAS::Terminal::GetKeyNameTable()) {
        const std::string strName = TOK::KeyConstName(strKey);
        if (!strName.empty())
            SetLuaConst(L, strName.c_str(), iCode);
    }
}

bool IsLuaKeyboardFocusSet()
{
    lua_State* L = g_LuaState;
    if (!L)
        return false;
    LuaStackRestore restore(L);
    lua_getglobal(L, "terminal");
    // Each level is checked before it is indexed, because indexing nil here would raise an error
    // outside any protected call. A level that is no table means no focus.
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "desktop");
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "keyboard_focus");
    // Lua truth applies: only nil and false give false, so a number 0 in the field counts as
    // focus.
    return lua_toboolean(L, -1) != 0;
}
