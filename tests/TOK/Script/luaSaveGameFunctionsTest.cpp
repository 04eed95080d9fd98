/*
 * Calls the save and load functions from Lua and checks the requests they leave in
 * TOK::g_requests, without carrying out a save or load. The quick functions share one path,
 * g_QuickSavePath, while SaveGame works out a numbered name from the files it finds. The requests
 * are reset between steps so that a flag can be put down to the call just made.
 */
#include "TOK/Script/luaSaveGameFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TOK/SaveFolder.h"
#include "TOK/App/appPendingRequests.h"

namespace {

class SaveGameFunctions : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        // With a null library name luaI_openlib fills the table on top of the stack, so the
        // globals table is pushed first and popped afterwards.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        luaI_openlib(L, nullptr, g_LuaSaveGameFunctions, 0);
        lua_pop(L, 1);
        TOK::ResetPendingRequests();
        // QuickLoad changes this path, so each test starts by setting it again.
        g_QuickSavePath = "AppData/savegame.save";
    }

    void TearDown() override
    {
        TOK::ResetPendingRequests();
        DoneLua();
        SaveFolder::TearDown();
    }

    // tostring keeps the first value and raises when there is none; an error comes back as text
    // and fails the comparison.
    std::string Eval(const std::string& strExpression)
    {
        const std::string strChunk = "return tostring(" + strExpression + ")";
        if (luaL_dostring(L, strChunk.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    void Do(const char* szChunk) { ASSERT_EQ(luaL_dostring(L, szChunk), 0) << lua_tostring(L, -1); }

    lua_State* L = nullptr;
};

TEST_F(SaveGameFunctions, QuickSaveAndQuickLoadShareTheirPath)
{
    Do("QuickSave()");
    EXPECT_TRUE(TOK::g_requests.bSave);
    EXPECT_FALSE(TOK::g_requests.bLoad);
    EXPECT_EQ(TOK::g_requests.strSavePath, "AppData/savegame.save");
    TOK::ResetPendingRequests();
    // A path given to QuickLoad also becomes the target of later quick saves.
    Do("QuickLoad('AppData/quick.sav')");
    EXPECT_TRUE(TOK::g_requests.bLoad);
    EXPECT_EQ(Eval("IsGameLoading()"), "true");
    TOK::ResetPendingRequests();
    Do("QuickSave()");
    EXPECT_EQ(TOK::g_requests.strSavePath, "AppData/quick.sav");
    TOK::ResetPendingRequests();
    // A single argument that is not a string asks for nothing, while two arguments are passed over
    // and the shared path is used.
    Do("QuickSave(5)");
    EXPECT_FALSE(TOK::g_requests.bSave);
    Do("QuickSave('a', 'b')");
    EXPECT_TRUE(TOK::g_requests.bSave);
    EXPECT_EQ(TOK::g_requests.strSavePath, "AppData/quick.sav");
}

TEST_F(SaveGameFunctions, SaveGameNamesTheNextNumberedSaveAndLoadGameAsksForIt)
{
    // The number follows the highest one present, 4, although 0 to 3 are free. The script path
    // AppData stands for the folder "user" on disk.
    MakeFile("user/save0004.sav", "x");
    EXPECT_EQ(Eval("SaveGame('')"), "AppData/save0005.sav");
    EXPECT_TRUE(TOK::g_requests.bSave);
    EXPECT_EQ(TOK::g_requests.strSavePath, "AppData/save0005.sav");
    std::filesystem::create_directories("user/slots");
    // Numbering is separate for each folder, so an empty one starts at 0000.
    EXPECT_EQ(Eval("SaveGame('AppData/slots/')"), "AppData/slots/save0000.sav");
    EXPECT_EQ(Eval("IsGameLoading()"), "false");
    Do("LoadGame('AppData/save0004.sav')");
    EXPECT_TRUE(TOK::g_requests.bLoad);
    EXPECT_EQ(TOK::g_requests.strLoadPath, "AppData/save0004.sav");
    EXPECT_EQ(Eval("select('#', SaveGame())"), "0");
}

} // namespace
