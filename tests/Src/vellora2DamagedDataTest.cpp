// Damaged data in a copy of the sample: the game starts, plays and quits
// (or refuses the start and says which file), and each fault is told once.
#include <functional>

#include "Vellora2Run.h"

namespace {

size_t CountOf(const std::string& strText, const std::string& strPart)
{
    size_t uCount = 0;
    for (size_t u = strText.find(strPart); u != std::string::npos; u = strText.find(strPart, u + 1))
        ++uCount;
    return uCount;
}

class DamagedData : public Vellora2Run {
protected:
    void AppendWork(const std::string& strPath, const std::string& strText)
    {
        WriteWork(strPath, ReadHostFile((m_work / strPath).string()) + strText);
    }
};

TEST_F(DamagedData, NeverEndsOrHangsTheGame)
{
    struct Case {
        const char* szName;
        std::function<void()> damage;
        int iExitCode;
        // Found in the logs, at least once and at most this often.
        const char* szTold;
        size_t uMostTimes;
    };
    const Case cases[] = {
        {"a channel count past what sound opens",
         [this] {
             WriteWork("Data/sound.xml", R"(<sound><sound-conf max_channels="2000000000" enable="1"/></sound>)");
         },
         0, "Data/sound.xml: max_channels 2000000000", 1},
        {"an engine script that does not parse",
         [this] {
             WriteWork("Data/TOK/Global/autorun.lua", "this is ( not lua\n");
             // The game's own script quits at the first frame.
             AppendWork("Data/TOK/autorun.lua", "\nterminal = terminal or {}\nfunction terminal.OnRender() quit() end\n");
         },
         0, "Data/TOK/Global/autorun.lua\"]:1:", 1},
        {"a mesh with a bad magic",
         [this] {
             std::string strMesh = ReadHostFile((m_work / "Buildings/House/house.smsh").string());
             strMesh.replace(0, 4, "XXXX");
             WriteWork("Buildings/House/house.smsh", strMesh);
         },
         // A failed load is not remembered: a second user asks again.
         0, "house.smsh' has bad header!", 2},
    };
    for (const Case& c : cases) {
        ResetFolders();
        c.damage();
        const RunResult result = Run();
        EXPECT_EQ(result.iExitCode, c.iExitCode) << c.szName << "\n" << result.strStderr;
        const std::string strLogs = Logs();
        const size_t uTold = CountOf(strLogs, c.szTold);
        EXPECT_GE(uTold, 1u) << c.szName << "\n" << strLogs;
        EXPECT_LE(uTold, c.uMostTimes) << c.szName << "\n" << strLogs;
        EXPECT_LE(CountOf(strLogs, "attempt to call a nil value"), 4u) << c.szName;
        EXPECT_FALSE(LeftCrashReport()) << c.szName;
    }
}

} // namespace
