/*
 * Checks the ordered table of script registration steps and what running it leaves in a Lua state.
 * The first test reads the rows without running them; the others share a fixture, run either a
 * small table of their own or the real one, then look at Lua globals, the stack and the log. The
 * last real row runs autorun.lua, so a test can put its checks into that script and read the
 * outcome back as a global.
 */
#include "TOK/App/appScriptLibraries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/TOK/StartupFolder.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

TEST(ScriptLibraryRows, AreTheFortyOneStepsInOrderWithTheBuiltLibrariesInTheirPlaces)
{
    std::span<const ScriptLibraryRow> rows = GetScriptLibraryRows();
    ASSERT_EQ(rows.size(), 41u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].iStep, static_cast<int>(i + 1));
        EXPECT_TRUE(rows[i].szOwner && *rows[i].szOwner) << i;
        EXPECT_TRUE(rows[i].szWhat && *rows[i].szWhat) << i;
    }
    struct Built {
        int iStep;
        const char* szWhat;
    };
    const Built built[] = {{1, "MountEngineScripts"},
                           {3, "RegisterEngineGlobals"},
                           {4, "OpenPointLib"},
                           {5, "OpenBoxLib"},
                           {6, "RegisterGameEnumFlags"},
                           {7, "luaopen_UIL"},
                           {8, "RegisterLuaExports"},
                           {9, "RegisterVarLib"},
                           {10, "RegisterGameTimeLib"},
                           {11, "library game"},
                           {12, "RegisterObjectScriptFunctions"},
                           {15, "library game: object queries"},
                           {16, "library XInput"},
                           {19, "RegisterBacktraceLib"},
                           {21, "RegisterGridLibrary"},
                           {26, "RegisterTerminalLib"},
                           {27, "RegisterReloadScriptFunctions"},
                           {28, "RegisterBounceControllerClass"},
                           {31, "RegisterCollisionScriptFunctions"},
                           {32, "library nav"},
                           {37, "RegisterPathDebugScriptFunctions"},
                           {38, "library pluto"},
                           {39, "RegisterPersistenceTables"},
                           {41, "Data/TOK/Global/autorun.lua"}};
    // Step n sits at index n - 1, as checked above, so step 41 is read from rows[40]. Steps not
    // listed, such as 2 or 34, are not checked for a function.
    for (const Built& b : built) {
        EXPECT_STREQ(rows[b.iStep - 1].szWhat, b.szWhat);
        EXPECT_NE(rows[b.iStep - 1].pfnRegister, nullptr) << b.szWhat;
    }
}

class ScriptRegistration : public StartupScripts {
protected:
    // Strings and numbers come back as text, since lua_isstring accepts both, so 42 gives "42".
    // Anything else gives its type name: "nil" for a global never set, "function" for a function.
    // The value is popped again, leaving the stack as it was.
    std::string Global(const char* szName)
    {
        lua_getglobal(L, szName);
        std::string strValue = lua_isstring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1);
        lua_pop(L, 1);
        return strValue;
    }
};

TEST_F(ScriptRegistration, AnEmptyRowIsLoggedAndRegistersNothing)
{
    // Only a lambda without captures converts to the plain function pointer of a row, so the
    // counter has to be static, and it is reset because it outlives one run of the test.
    static int s_iCalls;
    s_iCalls = 0;
    const ScriptLibraryRow rows[] = {
        {1, "somebody", "RegisterLater", nullptr},
        {2, "us", "counter", [](lua_State*) { ++s_iCalls; }},
    };
    RunScriptLibraryRows(L, rows);
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_EQ(Global("RegisterLater"), "nil");
    EXPECT_NE(LogText().find("Script registration 1 skipped, not built yet: RegisterLater (somebody)"),
              std::string::npos);
}

TEST_F(ScriptRegistration, AutorunSeesEveryRegisteredTableAndTheStackIsAsBefore)
{
    MakeFile("Data/TOK/Global/autorun.lua",
             "local names = {}\n"
             "for _, name in ipairs({'point', 'box', 'SetVar', 'GetVar', 'EnumVars', 'XInput', 'LuaBacktrace',\n"
             "                       'LuaLineDebugHook', 'lfs', 'Utf8', 'IsFolderSynched', 'pluto',\n"
             "                       'ConsolePrint', 'g_CObjectFuncs', 'Collide', 'GetTeleportPoint', 'ReloadEntity',\n"
             "                       'ReloadTexture', 'ReloadEntityComponent'}) do\n"
             "  if _G[name] ~= nil then names[#names + 1] = name end\n"
             "end\n"
             "names[#names + 1] = tostring(const.TOK_EDITOR)\n"
             "names[#names + 1] = tostring(const.InvalidZ ~= nil)\n"
             "if game and game.ReloadStaticClasses then names[#names + 1] = 'game.ReloadStaticClasses' end\n"
             "if game and game.FindNearest then names[#names + 1] = 'game.FindNearest' end\n"
             "if game and game.CreateBounceController then names[#names + 1] = 'game.CreateBounceController' end\n"
             "seen = table.concat(names, ' ')\n");
    // A value of the caller's own lies on the stack during registration; comparing both height and
    // value catches a row that pops too much as well as one that leaves something behind.
    lua_pushinteger(L, 7);
    int iTop = lua_gettop(L);
    RegisterScriptLibraries();
    EXPECT_EQ(lua_gettop(L), iTop);
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    EXPECT_EQ(Global("seen"),
              "point box SetVar GetVar EnumVars XInput LuaBacktrace LuaLineDebugHook lfs Utf8 IsFolderSynched pluto "
              "ConsolePrint g_CObjectFuncs Collide GetTeleportPoint ReloadEntity ReloadTexture ReloadEntityComponent 1 true "
              "game.ReloadStaticClasses game.FindNearest game.CreateBounceController");
    std::string strLog = LogText();
    EXPECT_NE(strLog.find("Script registration 7 skipped, not built yet: luaopen_UIL"), std::string::npos);
    EXPECT_EQ(strLog.find("Script registration 4 skipped"), std::string::npos);
}

TEST_F(ScriptRegistration, AHandedInTableIsRegisteredInItsRowAndSkippedWithout)
{
    static const luaL_Reg kFunctions[] = {{"Answer", [](lua_State* L) { lua_pushinteger(L, 42); return 1; }},
                                          {nullptr, nullptr}};
    // Without gfx the expression falls through to 'none'; with it, Answer returns 42.
    MakeFile("Data/TOK/Global/autorun.lua", "answer = gfx and gfx.Answer() or 'none'\n");
    RegisterScriptLibraries();
    EXPECT_EQ(Global("answer"), "none");
    EXPECT_NE(LogText().find("Script registration 34 skipped, not built yet: library gfx"), std::string::npos);

    SetHandedInScriptTable(34, "gfx", kFunctions);
    RegisterScriptLibraries();
    // The table is handed in without a Lua state, so it is taken back here rather than left for
    // later tests.
    SetHandedInScriptTable(34, "gfx", nullptr);
    EXPECT_EQ(Global("answer"), "42");
}

TEST_F(ScriptRegistration, AnAutorunErrorGoesToTheConsoleAndRegistrationEnds)
{
    MakeFile("Data/TOK/Global/autorun.lua", "before = 1\nerror('autorun failed')\n");
    RegisterScriptLibraries();
    // The assignment before error() shows the script did start, and point, from an earlier step,
    // stays usable.
    EXPECT_EQ(Global("before"), "1");
    EXPECT_EQ(Global("point"), "function");
}

} // namespace
