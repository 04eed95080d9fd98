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
    // Bytes of the file replaced from the offset on.
    void PatchWork(const std::string& strPath, size_t uOffset, const std::string& strBytes)
    {
        std::string strFile = ReadHostFile((m_work / strPath).string());
        strFile.replace(uOffset, strBytes.size(), strBytes);
        WriteWork(strPath, strFile);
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
         [this] { PatchWork("Buildings/House/house.smsh", 0, "XXXX"); },
         // A failed load is not remembered: a second user asks again.
         0, "house.smsh' has bad header!", 2},
        {"a realm grid of the wrong size",
         [this] { WriteWork("Missions/Demo/Valley/Valley.type", "short"); },
         1, "Valley.type: 5 bytes is neither the raw grid", 1},
        {"a terrain.ini of a size no terrain has",
         [this] { WriteWork("Missions/Demo/Valley/terrain.ini", "[Size]\nWidth=100000\nHeight=7\n"); },
         1, "terrain.ini: a terrain of 100000 x 7 vertices is not supported", 1},
        {"a user's window size past any device",
         [this] { MakeFile((UserFolder() / "options.ini").string(), "[Engine]\nWidth=100000\nHeight=768\n"); },
         0, "Width=100000 Height=768 is past", 1},
        {"a sound of 65535 channels",
         [this] {
             PatchWork("Data/Sounds/Samples/wind.wav", 22, "\xff\xff");
             // Played on the first frame, once the sound system is up.
             AppendWork("Data/TOK/Global/autorun.lua", "function terminal.OnRender() PlaySound('wind') quit() end\n");
         },
         0, "Sound file Data/Sounds/Samples/wind.wav is missing or holds no sound", 1},
        {"a pathfinding file of negative costs",
         [this] { WriteWork("Data/pathfind.ini", "[basedefs]\nhor=-10\ndiag=-14\n"); },
         0, "pathfind.ini: a negative cost in basedefs", 1},
        {"a precache list that names nothing",
         [this] { WriteWork("Data/precache.ini", "\x01\x02\x03 damaged"); },
         0, "precache.ini names nothing", 1},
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
