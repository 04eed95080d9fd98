/*
 * Lets scripts poll controllers and set rumble through one shared service object. The functions
 * read their arguments, where they take any, and call the service only when it exists. GetState
 * also refreshes the controller and has PushStateTable turn the service's two records into tables.
 */
#include "TOK/Script/luaXInputLib.h"

#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

// While this is null, IsEnabled answers false, MaxControllers answers 0, SetRumble does nothing
// and GetState returns no values.
BAS::RCPtr<BAS::IXInput> g_pXInput;

namespace {

// Pairs a key of the state table with the bit that is set in the button word while that button is
// down.
struct ButtonKey {
    const char* szKey;
    uint16_t uBit;
};

// In the order the keys are set.
constexpr ButtonKey kButtonKeys[] = {
    {"Left", Platform::kPadLeft},
    {"Right", Platform::kPadRight},
    {"Up", Platform::kPadUp},
    {"Down", Platform::kPadDown},
    {"A", Platform::kPadA},
    {"B", Platform::kPadB},
    {"X", Platform::kPadX},
    {"Y", Platform::kPadY},
    {"LeftThumbClick", Platform::kPadLeftThumb},
    {"RightThumbClick", Platform::kPadRightThumb},
    {"Start", Platform::kPadStart},
    {"Back", Platform::kPadBack},
    {"LeftShoulder", Platform::kPadLeftShoulder},
    {"RightShoulder", Platform::kPadRightShoulder},
};

void SetThumb(lua_State* L, const char* szKey, int16_t iX, int16_t iY)
{
    // The point lands on top of the state table, which is why the table is at -2 when the field is
    // set.
    PushLuaPoint(L, iX, iY, BAS::Point::kNoZ);
    lua_setfield(L, -2, szKey);
}

// A new table of a copy of the record; released buttons stay absent.
void PushStateTable(lua_State* L, const BAS::XInputState* pState)
{
    if (!pState) {
        lua_pushnil(L);
        return;
    }
    const BAS::XInputState state = *pState;
    // Room for all 19 keys at once: the packet number, 14 buttons, two triggers and two thumbs.
    lua_createtable(L, 0, 19);
    lua_pushinteger(L, static_cast<lua_Integer>(state.uPacketNumber));
    lua_setfield(L, -2, "packetId");
    for (const ButtonKey& button : kButtonKeys) {
        // An absent key reads as nil, so a script can test a button's key directly as a condition.
        if (state.uButtons & button.uBit) {
            lua_pushboolean(L, 1);
            lua_setfield(L, -2, button.szKey);
        }
    }
    lua_pushinteger(L, state.uLeftTrigger);
    lua_setfield(L, -2, "LeftTrigger");
    lua_pushinteger(L, state.uRightTrigger);
    lua_setfield(L, -2, "RightTrigger");
    SetThumb(L, "LeftThumb", state.iThumbLX, state.iThumbLY);
    SetThumb(L, "RightThumb", state.iThumbRX, state.iThumbRY);
}

int IsEnabled(lua_State* L)
{
    return PushLuaBool(L, g_pXInput != nullptr);
}

int MaxControllers(lua_State* L)
{
    return PushLuaInt(L, g_pXInput ? g_pXInput->MaxControllers() : 0);
}

int IsControllerConnected(lua_State* L)
{
    int iIndex = 0;
    LuaReadResult args = LuaArgumentReader(L, iIndex);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        // A bad argument still yields false after the report, so the script gets a boolean either
        // way.
        return PushLuaBool(L, false);
    }
    return PushLuaBool(L, g_pXInput && g_pXInput->IsControllerConnected(iIndex));
}

// Speeds keep their low 16 bits; the service checks "NoVibration".
int SetRumble(lua_State* L)
{
    int iIndex = 0, iLeft = 0, iRight = 0;
    LuaReadResult args = LuaArgumentReader(L, iIndex, iLeft, iRight);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    // The conversion to 16 bits wraps: 65536 becomes 0 and -1 becomes 65535.
    if (g_pXInput)
        g_pXInput->SetRumble(iIndex, static_cast<uint16_t>(iLeft), static_cast<uint16_t>(iRight));
    return 0;
}

// The snapshot since the previous call and the current state.
int GetState(lua_State* L)
{
    int iIndex = 0;
    LuaReadResult args = LuaArgumentReader(L, iIndex);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    // No service gives no results at all, while an index out of range gives two nils.
    if (!g_pXInput)
        return 0;
    if (iIndex < 0 || iIndex >= g_pXInput->MaxControllers()) {
        lua_pushnil(L);
        lua_pushnil(L);
        return 2;
    }
    // The refresh comes first, so that both records are read after it.
    g_pXInput->Update(iIndex);
    PushStateTable(L, g_pXInput->GetFrameState(iIndex));
    PushStateTable(L, g_pXInput->GetCurrentState(iIndex));
    return 2;
}

constexpr luaL_Reg kXInputFunctions[] = {
    {"IsEnabled", IsEnabled},
    {"MaxControllers", MaxControllers},
    {"IsControllerConnected", IsControllerConnected},
    {"SetRumble", SetRumble},
    {"__GetState", GetState},
    {nullptr, nullptr},
};

} // namespace

void RegisterXInputLib(lua_State* L)
{
    luaI_openlib(L, "XInput", kXInputFunctions, 0);
    // luaI_openlib leaves the library table on the stack; popping it restores the caller's stack.
    lua_pop(L, 1);
}
