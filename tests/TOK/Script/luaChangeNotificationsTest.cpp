// The watcher's quiet time as the engine variable scripts and the console change.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "BAS/Files/fsChangeMonitor.h"
#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Script/luaVar.h"
#include "TOK/Script/luaVarLib.h"

namespace {

// Drives a file watcher from a fake clock to show that its quiet time is an engine variable which
// scripts can change while the watcher lives. The watcher reads g_uNow through FakeTick, so time
// passes when a test moves it and not otherwise. The fixture supplies a real temporary folder, and
// the listener counts how often changes are passed on.
uint32_t g_uNow = 0;
uint32_t FakeTick() { return g_uNow; }

struct CountingListener : BAS::IChangeNotificationsMonitor {
    void OnFilesChanged(const std::vector<BAS::FsChange>&) override { ++m_iCalls; }
    int m_iCalls = 0;
};

class WatcherQuietTime : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        RegisterVarLib(L);
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_quiet_XXXXXX").string();
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_folder = std::filesystem::canonical(strTemplate);
        std::ofstream(m_folder / "old.txt") << "old";
    }

    void TearDown() override
    {
        // The watcher goes before the folder it watches is removed. The variable outlives the
        // fixture, so it is then put back to the 2000 that the other test expects.
        m_watcher.reset();
        Run("SetVar('const.FSChangeNotifyTimeMs', 2000)");
        std::filesystem::remove_all(m_folder);
        LuaStateFixture::TearDown();
    }

    std::filesystem::path m_folder;
    std::optional<BAS::FsChangeMonitor> m_watcher;
    CountingListener m_listener;
};

TEST_F(WatcherQuietTime, IsAnIntegerEngineVariableOf2000)
{
    TOK::LuaVar* pVar = TOK::FindVar("const.FSChangeNotifyTimeMs");
    ASSERT_NE(pVar, nullptr);
    EXPECT_STREQ(pVar->TypeName(), "int");
    Run("value, kind = GetVar('const.FSChangeNotifyTimeMs')");
    EXPECT_EQ(Global("value"), "2000");
    EXPECT_EQ(Global("kind"), "int");
}

TEST_F(WatcherQuietTime, SetToZeroFromAScriptTheNextPollAfterAMillisecondFlushes)
{
    g_uNow = 1000;
    m_watcher.emplace(std::map<std::string, std::string>{{m_folder.string() + "/", "Watched"}},
                      std::vector<std::string>{}, FakeTick);
    m_watcher->AddMonitor(&m_listener);
    // Set after the watcher was built: a quiet time of 2000 kept from construction would hold the
    // change back at the last poll.
    Run("SetVar('const.FSChangeNotifyTimeMs', 0)");
    std::filesystem::remove(m_folder / "old.txt");
    m_watcher->Poll();
    // The clock has not moved since the file went, and 0 ms is not more than a quiet time of 0; at
    // 1001 it is.
    EXPECT_EQ(m_listener.m_iCalls, 0);
    g_uNow += 1;
    m_watcher->Poll();
    EXPECT_EQ(m_listener.m_iCalls, 1);
}

} // namespace
