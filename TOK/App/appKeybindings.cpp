/*
 * Turns key presses and releases into binding names and runs the script function found under one
 * of them. OnKey builds prefixes from the event type and the modifiers held, TryKeyBinding adds
 * each name of the key, and CallKeyBinding looks the result up and runs it; the first success ends
 * the search. A single instance holds the active flag, which scripts switch through the table
 * "game".
 */
#include "TOK/App/appKeybindings.h"

#include <string_view>

#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {
namespace {

constexpr uint32_t kKeyUp = 1;
constexpr uint32_t kKeyDown = 2;
constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkControl = 0x11;
constexpr int32_t kVkSnapshot = 0x2C;

CKeybindings* g_pKeybindings = nullptr;

// keybindings[name] on top, read through the table's metatable; protected,
// since a script's __index may raise.
int LookUpBinding(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

bool IsModifierDown(int32_t iModifier, int32_t iKey)
{
    // A modifier does not modify itself: pressing Ctrl alone looks for the key's name without
    // "ctrl-" before it.
    return iKey != iModifier && BAS::Terminal::IsKeyDown(iModifier);
}

int AreKeybindingsActive(lua_State* L)
{
    return PushLuaBool(L, AreKeybindingsActiveFlag());
}

int KeybindingsActivate(lua_State* L)
{
    bool bActive = false;
    if (ReadLuaArgumentsOrReport(L, bActive))
        SetKeybindingsActive(bActive);
    return 0;
}

constexpr luaL_Reg kGameFunctions[] = {
    {"AreKeybindingsActive", AreKeybindingsActive},
    {"KeybindingsActivate", KeybindingsActivate},
    {nullptr, nullptr},
};

} // namespace

int32_t CKeybindings::OnKey(const BAS::Terminal::KeyEvent* pEvent)
{
    // Held while the binding runs, since the simulation thread advances the session under the same
    // lock.
    BAS::ScopedLock lock(&GameLock);
    if (!m_bActive || (pEvent->m_uType != kKeyUp && pEvent->m_uType != kKeyDown))
        return BAS::Terminal::eContinueProcessing;
    const BAS::Terminal::KeyEvent& event = *pEvent;
    const bool bCtrl = IsModifierDown(kVkControl, event.m_iKey);
    const bool bShift = IsModifierDown(kVkShift, event.m_iKey);
    // Print Screen sends only its release.
    const bool bRelease = event.m_uType == kKeyUp && event.m_iKey != kVkSnapshot;
    const std::string strRelease = bRelease ? "-" : "";
    const char* szModifiers = bCtrl && bShift ? "shift-ctrl-" : bCtrl ? "ctrl-" : bShift ? "shift-" : "";
    // The "+" form once per press and at the release, then the plain or
    // release forms, both orders of two modifiers.
    bool bRan = !event.m_uRepeat && TryKeyBinding(std::string("+") + szModifiers, event);
    // A release with both modifiers held tries the prefixes "+shift-ctrl-", "-ctrl-shift-" and
    // "-shift-ctrl-", in that order. Auto-repeats of a held key skip the "+" form but still reach
    // the plain ones.
    if (!bRan && bCtrl && bShift)
        bRan = TryKeyBinding(strRelease + "ctrl-shift-", event);
    if (!bRan)
        bRan = TryKeyBinding(strRelease + szModifiers, event);
    return bRan ? BAS::Terminal::eConsumed : BAS::Terminal::eContinueProcessing;
}

bool TryKeyBinding(const std::string& strPrefix, const BAS::Terminal::KeyEvent& event)
{
    const std::string strNames = BAS::Terminal::KeyCodeToName(event.m_iKey);
    // Only a view: strNames must live as long as the loop. A list such as "A,B" is tried as A,
    // then B, and empty pieces are skipped.
    std::string_view names = strNames;
    while (!names.empty()) {
        const size_t uComma = names.find(',');
        const std::string_view name = names.substr(0, uComma);
        // The comma key's own name falls apart here; its character finds it.
        if (!name.empty() && CallKeyBinding(strPrefix + std::string(name)))
            return true;
        names = uComma == std::string_view::npos ? std::string_view() : names.substr(uComma + 1);
    }
    const char cChar = static_cast<char>(event.m_uChar & 0xFF);
    // Only the low byte of the character is used; zero means there is none to try.
    return cChar != 0 && CallKeyBinding(strPrefix + cChar);
}

bool CallKeyBinding(const std::string& strName)
{
    lua_State* L = g_LuaState;
    if (!L)
        return false;
    const int iTop = lua_gettop(L);
    lua_pushstring(L, "keybindings");
    // A raw read, because a metamethod on the globals could raise an error here, outside any
    // protected call.
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool bRan = false;
    if (lua_istable(L, -1)) {
        // Called with the table and the name as its two arguments, which is why LookUpBinding
        // finds the table at index 1.
        lua_pushcfunction(L, LookUpBinding);
        lua_pushvalue(L, -2);
        lua_pushlstring(L, strName.data(), strName.size());
        const bool bFound = lua_pcall(L, 2, 1, 0) == 0;
        if (bFound && lua_isfunction(L, -1)) {
            // A binding that raises an error is reported and counts as not run, so the search goes
            // on to the next name.
            bRan = lua_pcall(L, 0, 0, 0) == 0;
            if (!bRan)
                ReportLuaError(L, lua_isstring(L, -1) ? lua_tostring(L, -1) : "error in key binding " + strName);
        } else if (!bFound) {
            ReportLuaError(L, lua_isstring(L, -1) ? lua_tostring(L, -1) : "error looking up key binding " + strName);
        }
    }
    // Drops the table, the result and any error message, whichever path was taken.
    lua_settop(L, iTop);
    return bRan;
}

void CreateKeybindings()
{
    // Removes an earlier instance first, so a second call replaces it instead of leaking it.
    DestroyKeybindings();
    g_pKeybindings = new CKeybindings;
}

void DestroyKeybindings()
{
    delete g_pKeybindings;
    g_pKeybindings = nullptr;
}

CKeybindings* GetKeybindings()
{
    return g_pKeybindings;
}

void SetKeybindingsActive(bool bActive)
{
    if (g_pKeybindings)
        g_pKeybindings->SetActive(bActive);
}

bool AreKeybindingsActiveFlag()
{
    return g_pKeybindings && g_pKeybindings->IsActive();
}

void RegisterKeybindingFunctions(lua_State* L)
{
    luaI_openlib(L, "game", kGameFunctions, 0);
    lua_pop(L, 1);
}

} // namespace TOK
