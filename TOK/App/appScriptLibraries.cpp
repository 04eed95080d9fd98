/*
 * Fills the script state by running a fixed table of registrations from top to bottom, ending with
 * the autorun script. Rows for code outside this layer look up their function by step number when
 * they run, and are logged and skipped if none was handed in. Such functions must therefore be set
 * before RegisterScriptLibraries is called. The stack top noted near the start is restored just
 * before autorun.
 */
#include "TOK/App/appScriptLibraries.h"

#include "BAS/Core/crDebug.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/App/appMultiUserLib.h"
#include "TOK/App/appNetworkLib.h"
#include "TOK/App/appOptionsLib.h"
#include "TOK/App/appScriptState.h"
#include "TOK/App/appTips.h"
#include "TOK/App/appUserPaths.h"
#include "TOK/World/geBounceControllerLib.h"
#include "TOK/World/geEntityReload.h"
#include "TOK/World/geObjectQueryLib.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/Script/luaBacktrace.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaCollisionLib.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaGameLib.h"
#include "TOK/Script/luaGameTimeLib.h"
#include "TOK/Script/luaGridLib.h"
#include "TOK/Script/luaNavLib.h"
#include "TOK/Script/luaPathDebugLib.h"
#include "TOK/Script/luaPathLib.h"
#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaRealmFuncs.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaTerminalTarget.h"
#include "TOK/Script/luaTerrainLib.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaVarLib.h"
#include "TOK/Script/luaXInputLib.h"
#include "lauxlib.h"
#include "lua.h"

#include <functional>
#include <map>

namespace {

constexpr int kRegistrationStack = 256;
constexpr const char* kAutorun = "Data/TOK/Global/autorun.lua";

// The registrations push freely; the top before them is put back after.
int s_iSavedTop = 0;

void MountScripts(lua_State*)
{
    MountEngineScripts();
}

// The utility globals go into g_LuaState, the state registered here.
void RegisterGlobals(lua_State*)
{
    RegisterEngineGlobals();
}

void RegisterAppEnumFlags(lua_State* L)
{
    // Without an application the row does nothing and logs nothing.
    if (g_pApp) g_pApp->RegisterGameEnumFlags(L);
}

void RememberStackTop(lua_State* L)
{
    // Lua guarantees a C function only 20 free slots, too few for a long run of registrations that
    // may leave values behind.
    lua_checkstack(L, kRegistrationStack);
    s_iSavedTop = lua_gettop(L);
}

void SetEditorConst(lua_State* L)
{
    SetLuaConst(L, "TOK_EDITOR", 1);
}

void OpenPlutoLib(lua_State* L)
{
    // A Lua 5.1 library opener expects to be called as a C function through Lua, not directly from
    // C++. Asking for 0 results drops whatever it returns.
    lua_pushcfunction(L, luaopen_pluto);
    lua_call(L, 0, 0);
}

void RestoreStackTop(lua_State* L)
{
    // Relies on RememberStackTop having run on the same state. s_iSavedTop starts at 0, so this
    // row run alone would empty the stack.
    lua_settop(L, s_iSavedTop);
}

// A script error goes to the console; a file that cannot be read is a
// broken installation and ends start-up through the crash guard.
void RunAutorun(lua_State* L)
{
    LuaDoFile(L, kAutorun, nullptr, true);
}

void LogRowSkipped(const ScriptLibraryRow& row)
{
    BAS_LOG(BAS::g_catDebug, "Script registration %d skipped, not built yet: %s (%s)", row.iStep, row.szWhat,
            row.szOwner);
}

// Registrations whose code lives above TOK, by row.
std::map<int, std::function<void(lua_State*)>>& HandedIn()
{
    // A local static exists from the first use on, so a registration may be handed in even while
    // other static objects are being set up.
    static std::map<int, std::function<void(lua_State*)>> s_registrations;
    return s_registrations;
}

// Declared ahead because the row functions below call it, while its body needs kRows, which in
// turn needs those functions.
void RunHandedIn(lua_State* L, int iStep);

// A row's function receives only the state, so the step is fixed in the type: RegisterHandedIn<22>
// looks up entry 22. The argument must equal the iStep of its row.
template <int iStep>
void RegisterHandedIn(lua_State* L)
{
    RunHandedIn(L, iStep);
}

// Steps run from 1 without gaps, because RunHandedIn finds a row as kRows[iStep - 1]: step 23 sits
// at index 22. Inserting a row means renumbering those after it, their RegisterHandedIn arguments
// and the step numbers passed by callers that hand functions in. Autorun stays last, so its script
// finds the libraries registered and the stack restored.
constexpr ScriptLibraryRow kRows[] = {
    {1, "application", "MountEngineScripts", MountScripts},
    {2, "script core", "lua_checkstack and the stack top", RememberStackTop},
    {3, "script binding", "RegisterEngineGlobals", RegisterGlobals},
    {4, "script binding", "OpenPointLib", OpenPointLib},
    {5, "script binding", "OpenBoxLib", OpenBoxLib},
    {6, "game objects", "RegisterGameEnumFlags", RegisterAppEnumFlags},
    {7, "script binding", "luaopen_UIL", RegisterHandedIn<7>},
    {8, "script binding", "RegisterLuaExports", RegisterLuaExports},
    {9, "script binding", "RegisterVarLib", RegisterVarLib},
    {10, "script binding", "RegisterGameTimeLib", RegisterGameTimeLib},
    {11, "script binding", "library game", RegisterGameLib},
    {12, "game objects", "RegisterObjectScriptFunctions", TOK::RegisterObjectScriptFunctions},
    {13, "map", "library terrain", TOK::RegisterTerrainLib},
    {14, "map", "library game: realm functions", TOK::RegisterRealmFunctions},
    {15, "game objects", "library game: object queries", TOK::RegisterObjectQueryFunctions},
    {16, "script binding", "library XInput", RegisterXInputLib},
    {17, "application", "library MultiUser", OpenMultiUserLib},
    {18, "application", "library options", TOK::RegisterOptionsLib},
    {19, "script binding", "RegisterBacktraceLib", RegisterBacktraceLib},
    {20, "application", "library game: key bindings", TOK::RegisterKeybindingFunctions},
    {21, "map", "RegisterGridLibrary", TOK::RegisterGridLibrary},
    {22, "scene rendering", "RegisterCameraScriptFunctions", RegisterHandedIn<22>},
    {23, "render core", "RegisterRenderScriptFunctions", RegisterHandedIn<23>},
    {24, "application", "library tips", TOK::RegisterTipsLib},
    {25, "render core", "library DTM", RegisterHandedIn<25>},
    {26, "script binding", "RegisterTerminalLib", RegisterTerminalLib},
    {27, "game objects", "RegisterReloadScriptFunctions", TOK::RegisterReloadScriptFunctions},
    {28, "game objects", "RegisterBounceControllerClass", TOK::RegisterBounceControllerClass},
    {29, "script binding", "SetLuaConst TOK_EDITOR", SetEditorConst},
    {30, "pathfinding", "RegisterPathScriptFunctions", TOK::RegisterPathScriptFunctions},
    {31, "pathfinding", "RegisterCollisionScriptFunctions", TOK::RegisterCollisionScriptFunctions},
    {32, "pathfinding", "library nav", TOK::RegisterNavLib},
    {33, "application", "library Network", OpenNetworkLib},
    {34, "render core", "library gfx", RegisterHandedIn<34>},
    {35, "editor", "library editor", RegisterHandedIn<35>},
    {36, "editor", "RegisterEditorTables", RegisterHandedIn<36>},
    {37, "pathfinding", "RegisterPathDebugScriptFunctions", TOK::OpenPathfindDebugLib},
    {38, "application", "library pluto", OpenPlutoLib},
    {39, "application", "RegisterPersistenceTables", RegisterPersistenceTables},
    {40, "script core", "restore the stack top", RestoreStackTop},
    {41, "application", kAutorun, RunAutorun},
};

void RunHandedIn(lua_State* L, int iStep)
{
    // find adds nothing to the map; operator[] would insert an empty function, and calling that
    // throws.
    const auto it = HandedIn().find(iStep);
    if (it == HandedIn().end())
        LogRowSkipped(kRows[iStep - 1]);
    else
        it->second(L);
}

} // namespace

// A second function for the same step replaces the first, and null removes it. The step is not
// checked: one whose row does not use RegisterHandedIn, such as 8, is stored but never run.
void SetHandedInRegistration(int iStep, void (*pfnRegister)(lua_State* L))
{
    if (pfnRegister)
        HandedIn()[iStep] = pfnRegister;
    else
        HandedIn().erase(iStep);
}

void SetHandedInScriptTable(int iStep, const char* szTable, const luaL_Reg* pFunctions)
{
    if (!pFunctions) {
        HandedIn().erase(iStep);
        return;
    }
    // Only the two pointers are captured, so the table name and the function array must stay alive
    // until the rows have run.
    HandedIn()[iStep] = [szTable, pFunctions](lua_State* L) {
        luaL_register(L, szTable, pFunctions);
        // luaL_register leaves the library table on the stack.
        lua_pop(L, 1);
    };
}

std::span<const ScriptLibraryRow> GetScriptLibraryRows()
{
    // The span points at the static table and stays valid for the whole run.
    return kRows;
}

// Runs the given rows in their order, so a caller can pass a part of the table. A row without a
// function is logged and the run goes on.
void RunScriptLibraryRows(lua_State* L, std::span<const ScriptLibraryRow> rows)
{
    for (const ScriptLibraryRow& row : rows) {
        if (row.pfnRegister)
            row.pfnRegister(L);
        else
            LogRowSkipped(row);
    }
}

void RegisterScriptLibraries()
{
    // g_LuaState must be set by now; the rows use it without a test.
    RunScriptLibraryRows(g_LuaState, kRows);
}
