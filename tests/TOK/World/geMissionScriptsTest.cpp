/*
 * Runs a mission's start and end scripts from files the test writes, and checks that both assign
 * into the game table, that an error raised by the end script stays contained, and that the Lua
 * stack is empty afterwards.
 */
#include <gtest/gtest.h>

#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/LuaStateFixture.h"
#include "TOK/World/geMissionScripts.h"

namespace {

class MissionScriptsTest : public LuaStateFixture {
protected:
    struct Folder : DiskFolderFS {
        void TestBody() override {}
        using DiskFolderFS::MakeFile;
        using DiskFolderFS::SetUp;
        using DiskFolderFS::TearDown;
    };

    void SetUp() override
    {
        LuaStateFixture::SetUp();
        m_folder.SetUp();
        Run("game = game or {}");
    }
    void TearDown() override
    {
        m_folder.TearDown();
        LuaStateFixture::TearDown();
    }

    Folder m_folder;
};

TEST_F(MissionScriptsTest, BothRunInTheGameTableAndAnErrorIsNotRaised)
{
    Folder::MakeFile("data/TOK/mission_autorun.lua", "started = true");
    // The assignment stands before the error, so game.stopped shows that the script really ran up
    // to the failing call.
    Folder::MakeFile("data/TOK/mission_autodone.lua", "stopped = true; error('done badly')");
    TOK::RunMissionAutorun();
    EXPECT_NO_THROW(TOK::RunMissionAutodone());
    Run("assert(game.started and game.stopped and started == nil)");
    EXPECT_EQ(lua_gettop(L), 0);
}

} // namespace
