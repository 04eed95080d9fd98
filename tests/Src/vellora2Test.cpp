// The program from start to exit, as a child process in a folder of its own.
#include <functional>

#include "Platform/Process/NamedMutex.h"
#include "Platform/Registry/Registry.h"
#include "tests/TOK/PackMaker.h"
#include "Vellora2Run.h"

namespace {

// Runs the built program as a child process against a prepared working folder and judges it from
// outside, by exit status, captured output, logs and what it leaves on the disk. A test edits the
// folder first, then calls Run, or Start and Wait when it has to act while the child is alive.
// Scripts in the child report back by making folders, so a fact or a count found inside it can be
// read from a folder name with InWork. Tests that loop over cases call ResetFolders before each
// one, as markers and logs of an earlier run would satisfy the checks of the next.
TEST_F(Vellora2Run, EveryStartEndsCleanlyWithWhatItCouldDo)
{
    struct Case {
        const char* szName;
        std::function<void()> prepare;
        std::vector<std::string> args;
        const char* szStderr;
        const char* szLog;
        bool bScriptsRan;
    };
    // The lambdas are stored here and run in the loop, after ResetFolders, so their edits are made
    // to the fresh folder.
    const Case cases[] = {
        {"a clean start", [] {}, {}, "", "*** Debug::Done()", true},
        {"a damaged pack among good ones",
         [this] {
             MakePack((m_work / "Packs/a.qpk").string(), {{"Data/a.txt", "a"}});
             // The bad pack stands between two good ones by name. It must cost a log line and no
             // more: the status stays 0 and the scripts run.
             WriteWork("Packs/b.qpk", "BPUL and nothing else");
             MakePack((m_work / "Packs/c.qpk").string(), {{"Data/c.txt", "c"}});
         },
         {}, "", "could not mount pack file: Packs/b.qpk", true},
        {"-safe", [] {}, {"-safe"}, "", "Starting in safe mode", true},
        {"words the program does not know", [] {}, {"-help", "--version", "/?", "-world"}, "", "*** Debug::Done()",
         true},
        {"a pack folder whose scripts override the loose ones",
         [this] {
             // With the loose script gone, autorun.lua can come from a pack only. Both packs hold
             // it under the same path and both make autorun_ran, which the loop checks; the second
             // folder tells which pack won.
             std::filesystem::remove(m_work / "Data/TOK/Global/autorun.lua");
             MakePack((m_work / "Packs/base.qpk").string(),
                      {{"Data/TOK/Global/autorun.lua", QuittingAutorun("lfs.mkdir('autorun_ran') lfs.mkdir('from_packs')")}});
             MakePack((m_work / "mods/m.qpk").string(),
                      {{"Data/TOK/Global/autorun.lua", QuittingAutorun("lfs.mkdir('autorun_ran') lfs.mkdir('from_mods')")}});
         },
         {"-PACKS:mods"}, "", "", true},
    };
    for (const Case& c : cases) {
        ResetFolders();
        c.prepare();
        RunResult result = Run(c.args);
        EXPECT_EQ(result.iExitCode, 0) << c.szName << "\n" << result.strStderr;
        EXPECT_NE(result.strStderr.find(c.szStderr), std::string::npos) << c.szName << "\n" << result.strStderr;
        EXPECT_NE(Logs().find(c.szLog), std::string::npos) << c.szName << "\n" << Logs();
        EXPECT_EQ(InWork("autorun_ran"), c.bScriptsRan) << c.szName;
        EXPECT_EQ(InWork("autodone_ran"), c.bScriptsRan) << c.szName;
        // cvdata._cl exists while the program runs and makes the next start a safe one if it is
        // left behind, so a clean end has to remove it.
        EXPECT_FALSE(InWork("cvdata._cl")) << c.szName;
        EXPECT_FALSE(LeftCrashReport()) << c.szName;
        // The exemption goes by the display name: renaming the "-safe" case in the table would
        // make this check fail for it.
        if (std::string(c.szName) != "-safe") {
            EXPECT_EQ(Logs().find("Starting in safe mode"), std::string::npos) << c.szName;
        }
    }
    // These two read the folder of the last case, which no reset has cleared. A case added behind
    // it would break them.
    EXPECT_TRUE(InWork("from_mods"));
    EXPECT_FALSE(InWork("from_packs"));
}

// Without a display the program draws with OpenGL offscreen; where no GL
// context can be made at all (here: no EGL vendor library to be found) it
// plays drawing nothing, and says so once.
TEST_F(Vellora2Run, WithoutOpenGLTheGamePlaysDrawingNothing)
{
    // The control run: it shows that a context can be made on this machine, so the outcome of the
    // second run is due to the changed environment.
    RunResult drawn = Run();
    EXPECT_EQ(drawn.iExitCode, 0) << drawn.strStderr;
    EXPECT_NE(Logs().find("Video hardware"), std::string::npos) << Logs();
    EXPECT_EQ(Logs().find("Recording device"), std::string::npos) << Logs();
    EXPECT_EQ(Logs().find("No OpenGL context"), std::string::npos) << Logs();

    ResetFolders();
    // The EGL loader takes its vendor list from this variable in place of its default folders. A
    // file that does not exist leaves it with no vendor, whatever drivers are installed.
    m_extraEnv.push_back("__EGL_VENDOR_LIBRARY_FILENAMES=" + (m_root / "no-such-vendor.json").string());
    RunResult headless = Run();
    EXPECT_EQ(headless.iExitCode, 0) << headless.strStderr;
    EXPECT_TRUE(InWork("autodone_ran"));
    const std::string strLogs = Logs();
    const std::string strLine = "[GFX] No OpenGL context (";
    const size_t uLine = strLogs.find(strLine);
    ASSERT_NE(uLine, std::string::npos) << strLogs;
    // The search resumes behind the first match, so a hit here would be a second report of the
    // same failure.
    EXPECT_EQ(strLogs.find(strLine, uLine + strLine.size()), std::string::npos) << strLogs;
    EXPECT_EQ(strLogs.find("Video hardware"), std::string::npos) << strLogs;
}

// A run that cannot play ends with status 1 and says why, in the log and on
// standard error, before the box's own text.
TEST_F(Vellora2Run, ABrokenConfigurationEndsTheRunWithStatusOneAndSaysWhy)
{
    // The explicit length keeps the zero bytes. Built from the pointer alone the string would end
    // at its first byte, be empty and be taken for the case without a config.ini. The ten are nine
    // written bytes and the literal's terminating zero.
    const std::string strBinary("\x00\xff\x13[\x01\n=\xfe\x00", 10);
    // Fills in the two values a case varies and keeps the rest fit for a start, so the run fails
    // for the value under test.
    const auto Config = [](const char* szLuaMemory, const char* szWorld) {
        return std::string("[Engine]\nLuaMemory=") + szLuaMemory + "\n[Game]\nWorld=" + szWorld +
               "\n[HandleManager]\nPoolSize=4096\nAsyncHandles=1024\n";
    };
    // A file without a readable LuaMemory gives 0, which fails the range check from below as 5000
    // does from above. The empty file is written as one line break, because an empty strConfig
    // means that the file is removed.
    const struct {
        const char* szName;
        std::string strConfig; // none: no config.ini
        const char* szWhy;
    } cases[] = {
        {"no config.ini", "", "Wrong Folder: config.ini not found, are you running in the wrong folder?"},
        {"an empty config.ini", "\n", "[Engine] LuaMemory=0 is outside 1..1024"},
        {"a binary config.ini", strBinary, "[Engine] LuaMemory=0 is outside 1..1024"},
        {"no [Game] World", "[Engine]\nLuaMemory=32\n[HandleManager]\nPoolSize=4096\nAsyncHandles=1024\n",
         "Can not start default mission/realm: "},
        {"a missing world", Config("32", "Nowhere"), "Can not start default mission/realm: "},
        {"a world outside the data", Config("32", "../../../../etc"),
         "config.ini: [Game] World \"../../../../etc\" is not a plain name"},
        {"LuaMemory out of range", Config("5000", "Demo"), "[Engine] LuaMemory=5000 is outside 1..1024"},
        {"no [HandleManager]", "[Engine]\nLuaMemory=32\n[Game]\nWorld=Demo\n",
         "BAS::ExCritical thrown at "},
    };
    for (const auto& c : cases) {
        ResetFolders();
        if (c.strConfig.empty())
            std::filesystem::remove(m_work / "config.ini");
        else
            WriteWork("config.ini", c.strConfig);
        RunResult result = Run();
        EXPECT_EQ(result.iExitCode, 1) << c.szName << "\n" << result.strStderr;
        EXPECT_NE(result.strStderr.find(c.szWhy), std::string::npos) << c.szName << "\n" << result.strStderr;
        // Without a config.ini the reason is asked for on standard error alone.
        if (!c.strConfig.empty()) {
            EXPECT_NE(Logs().find(c.szWhy), std::string::npos) << c.szName << "\n" << Logs();
        }
        // Refusing to play is an orderly end, even where the reason is a thrown BAS::ExCritical,
        // so it must not leave a crash report.
        EXPECT_FALSE(LeftCrashReport()) << c.szName << "\n" << Logs();
    }
}

TEST_F(Vellora2Run, AnIniFileNamedOnTheCommandLineThatIsMissingIsAWarning)
{
    // The name is given without an extension and the warning shows it with .ini added. Unlike a
    // missing config.ini, which ends the run with status 1, this one leaves the status at 0.
    RunResult result = Run({"-ini=nothing"});
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_NE(Logs().find("[Debug] Warning: nothing.ini, named by -ini=, does not exist"), std::string::npos) << Logs();
}

TEST_F(Vellora2Run, AStartRemovesWhatUnfinishedSavesLeft)
{
    // The two names differ in the .tmp ending alone, so a clean-up that matched too broadly would
    // take the finished save as well and fail the last check.
    MakeFile((UserFolder() / "save0003.sav.tmp").string(), "cut");
    MakeFile((UserFolder() / "save0003.sav").string(), "kept");
    EXPECT_EQ(Run().iExitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "save0003.sav.tmp"));
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "save0003.sav"));
}

TEST_F(Vellora2Run, TheLastRunIsRecorded)
{
    ASSERT_EQ(Run().iExitCode, 0);
    // Points the registry of the test process at the file the child wrote under its own home, so
    // the values can be read back here.
    Platform::Registry::SetStoreFile((m_home / ".config/Corvane Games/registry.ini").string());
    // A missing value comes back as a text of its own, which fails the comparison and shows in the
    // message what was wrong.
    auto value = [](const char* szKey, const char* szName) {
        for (const auto& [strName, strData] : Platform::Registry::GetValues(szKey)) {
            if (strName == szName)
                return strData;
        }
        return std::string("(missing)");
    };
    // The program records resolved paths, so a temporary folder reached through a symbolic link
    // has to be resolved before comparing. The folder is recorded with a trailing slash.
    std::string strWork = std::filesystem::canonical(m_work).string() + "/";
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Games\\Vellora2", "Path"), strWork);
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Games\\Vellora2", "Version"), "1.02.124");
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Games", "LastRunPath"), strWork);
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Games", "LastRun"),
              std::filesystem::canonical(VL_VELLORA2_PROGRAM).string());
    // The store file is a setting of the whole test process, while the file set above belongs to
    // this test's home folder, so it must not stay set for later tests.
    Platform::Registry::SetStoreFile("");
}

TEST_F(Vellora2Run, ASecondInstanceEndsAtOnceWhileTheFirstRunsOn)
{
    ::setenv("XDG_RUNTIME_DIR", m_home.c_str(), 1);
    // The test process itself plays the first instance. The runtime folder is set around this
    // constructor alone, which puts the mutex where the child will look for it.
    Platform::NamedMutex first("Vellora2Mutex");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Without ownership the child would be the first instance and the checks below would say
    // nothing.
    ASSERT_TRUE(first.IsOwned());
    RunResult result = Run();
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.strStderr, "");
    // No user folder means that the second instance left before it made files of its own.
    EXPECT_FALSE(std::filesystem::exists(UserFolder()));
    EXPECT_FALSE(InWork("autorun_ran"));
    EXPECT_TRUE(first.IsOwned());

    // The counter-check: with the mutex released the same folder starts normally, so it was the
    // mutex that stopped the run before.
    first.Close();
    EXPECT_EQ(Run().iExitCode, 0);
    EXPECT_TRUE(InWork("autorun_ran"));
}

TEST_F(Vellora2Run, ARunThatWasKilledMakesTheNextStartSafe)
{
    // The script leaves a sign and then spins, so the child is sure to be alive inside it when the
    // signal comes.
    WriteWork("Data/TOK/Global/autorun.lua", "lfs.mkdir('started') while true do end\n");
    pid_t pid = Start({});
    // Waits for at most 6000 times 10 ms, about a minute.
    for (int i = 0; i < 6000 && !InWork("started"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(InWork("started"));
    EXPECT_TRUE(InWork("cvdata._cl"));
    ::kill(pid, SIGKILL);
    // Reaps the child, so the folder is looked at once the process is gone. SIGKILL can not be
    // caught, so the program had no chance to remove its file.
    Wait(pid);
    EXPECT_TRUE(InWork("cvdata._cl"));
    // What the run logged before it was killed is on the disk.
    const std::string strKilledLog = Logs();
    EXPECT_NE(strKilledLog.find("*** Debug::Init()"), std::string::npos) << strKilledLog;
    EXPECT_NE(strKilledLog.find("[Version] "), std::string::npos)
        << strKilledLog;

    // The spinning script has to be replaced first, or the next run would not end.
    WriteWork("Data/TOK/Global/autorun.lua", QuittingAutorun("lfs.mkdir('autorun_ran')"));
    EXPECT_EQ(Run().iExitCode, 0);
    EXPECT_TRUE(InWork("autorun_ran"));
    EXPECT_NE(Logs().find("Starting in safe mode"), std::string::npos);
    EXPECT_FALSE(InWork("cvdata._cl"));

    // The safe run logged the line searched for below. Its logs are removed so that the search
    // sees those of the third run alone.
    std::filesystem::remove_all(UserFolder() / "logs");
    EXPECT_EQ(Run().iExitCode, 0);
    EXPECT_EQ(Logs().find("Starting in safe mode"), std::string::npos);
}

// Script output reaches a file as each line is printed, not at exit.
TEST_F(Vellora2Run, ScriptOutputIsWrittenLineByLine)
{
    // After printing, the script spins until the file "release" appears. Output that was held back
    // until exit could therefore not be seen by the loop below.
    WriteWork("Data/TOK/Global/autorun.lua",
              QuittingAutorun("print('first line')\nwhile not lfs.attributes('release') do end"));
    const pid_t pid = Start({});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string strOut;
    // Each round reads the file anew. If the minute passes, strOut stays empty, the child is still
    // released, and the last check fails instead of the test hanging.
    while ((strOut = ReadHostFile((m_root / "stdout.txt").string())).empty() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Has to come before Wait, as the child does not quit without it.
    WriteWork("release", "");
    EXPECT_EQ(Wait(pid).iExitCode, 0);
    EXPECT_EQ(strOut, "first line\n");
}

TEST_F(Vellora2Run, WithoutDataTokTheEngineScriptsComeFromTheSourceTree)
{
    std::filesystem::path tree = m_root / "tree";
    std::filesystem::create_directories(tree / "bin/Release");
    // The program is copied, not started from its own place, so that its path lies inside the tree
    // and leads to the scripts there.
    std::filesystem::copy_file(VL_VELLORA2_PROGRAM, tree / "bin/Release/vellora2");
    std::filesystem::create_directories(tree / "TOK");
    // A move, not a copy: the working folder must have no Data/TOK left for the program to find.
    std::filesystem::rename(m_work / "Data/TOK", tree / "TOK/Scripts");
    MakeFile((tree / "TOK/Scripts/Global/autorun.lua").string(), QuittingAutorun("lfs.mkdir('from_the_tree')"));
    EXPECT_EQ(Wait(Start({}, (tree / "bin/Release/vellora2").string())).iExitCode, 0);
    EXPECT_TRUE(InWork("from_the_tree"));
}

} // namespace

namespace {

// The render core's script functions and the table "gfx", which the game
// hands in for their registration rows; a screenshot a script ends is
// written through the engine's file system.
TEST_F(Vellora2Run, TheRenderScriptFunctionsAreThereAfterStartUp)
{
    // ipairs stops at the first nil, so one missing function cuts the count short: without
    // gfx.Reload, the sixth, the folder would be render_functions_5. The screenshot is left to
    // terminal.OnRender, which also quits.
    WriteWork("Data/TOK/Global/autorun.lua",
              m_strSampleAutorun + "\nlocal n = 0\n"
                                   "for _, f in ipairs({GetRenderStatistics, BeginUpsampledScreenshot,\n"
                                   "    AddUpsampledScreenshotSample, EndUpsampledScreenshot, CancelUpsampledScreenshot,\n"
                                   "    gfx.Reload, gfx.RecalcShaderVersion, gfx.ReloadShaders, gfx.ReloadTextures,\n"
                                   "    game.ReloadShadowBias}) do\n"
                                   "  if type(f) == 'function' then n = n + 1 end\n"
                                   "end\n"
                                   "lfs.mkdir('render_functions_' .. n)\n"
                                   "terminal = terminal or {}\n"
                                   "function terminal.OnRender()\n"
                                   "  BeginUpsampledScreenshot(2) EndUpsampledScreenshot('AppData/shot.tga', 4) quit()\n"
                                   "end\n");
    RunResult result = Run();
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_TRUE(InWork("render_functions_10")) << Logs();
    EXPECT_EQ(Logs().find("Script registration 23 skipped"), std::string::npos) << Logs();
    // The script named AppData/shot.tga, and the engine's file system puts AppData in the user
    // folder.
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "shot.tga")) << Logs();
}

// Row 7 opens the table "UIL" before the engine exists, with all its
// functions.
TEST_F(Vellora2Run, TheUilTableIsThereAfterStartUp)
{
    WriteWork("Data/TOK/Global/autorun.lua",
              QuittingAutorun("local n = 0\n"
                              "for _, f in pairs(UIL) do if type(f) == 'function' then n = n + 1 end end\n"
                              "lfs.mkdir('uil_' .. n)"));
    RunResult result = Run();
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    // pairs counts all functions in the table, so one added or removed changes the folder's name,
    // and the 38 has to follow.
    EXPECT_TRUE(InWork("uil_38")) << Logs();
    EXPECT_EQ(Logs().find("Script registration 7 skipped"), std::string::npos) << Logs();
}

// The bundled working folder starts and ends cleanly, its engine scripts
// finding every engine variable they set.
TEST_F(Vellora2Run, TheSampleFolderStartsWithoutScriptErrors)
{
    const char* szData = std::getenv("VL_TEST_DATA");
    // A null pointer must not reach the path constructor below.
    ASSERT_NE(szData, nullptr);
    // A recursive copy without an overwrite option fails on files that exist already, so the
    // fixture's folder goes first.
    std::filesystem::remove_all(m_work);
    std::filesystem::copy(std::filesystem::path(szData) / "../../data", m_work,
                          std::filesystem::copy_options::recursive);
    // The sample plays until told to quit: the first frame tells it.
    const std::string strAutorun = ReadHostFile((m_work / "Data/TOK/Global/autorun.lua").string());
    // The game's own enum flags are in "const" by then.
    WriteWork("Data/TOK/Global/autorun.lua",
              strAutorun + "\nlfs.mkdir('marker_' .. tostring(const.efMarker))\n"
                           "local n = 0\n"
                           "for _, name in ipairs({'IsIntersect', 'GetIntersections', 'GetPlaceZMinMax',\n"
                           "    'GetCompositeIntersections', 'GetSnapPositions', 'GetCompositeSurfaceIntersections',\n"
                           "    'ArePoliesIntersect', 'AreHullsIntersect', 'CheckStateSurfaces'}) do\n"
                           "  if type(game[name]) == 'function' then n = n + 1 end\n"
                           "end\n"
                           "lfs.mkdir('construction_' .. n)\n"
                           // Each input handler the engine calls lets the event go on.
                           "local handlers = 0\n"
                           "for _, name in ipairs({'OnKbdChar', 'OnKbdKeyUp', 'OnKbdKeyDown', 'OnMouseMove',\n"
                           "    'OnMousePos', 'OnMouseWheelForward', 'OnMouseWheelBack', 'OnLButtonDown',\n"
                           "    'OnLButtonUp', 'OnLButtonDoubleClick', 'OnRButtonDown', 'OnRButtonUp',\n"
                           "    'OnRButtonDoubleClick', 'OnMButtonDown', 'OnMButtonUp', 'OnMButtonDoubleClick',\n"
                           "    'OnSystemSize', 'OnSystemActivate', 'OnSystemInactivate'}) do\n"
                           "  if terminal[name] and terminal[name]() == const.eContinueProcessing then\n"
                           "    handlers = handlers + 1\n"
                           "  end\n"
                           "end\n"
                           "lfs.mkdir('handlers_' .. handlers)\n"
                           "function terminal.OnRender() quit() end\n");
    RunResult result = Run();
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_EQ(result.strStderr.find("[Console Error]"), std::string::npos) << result.strStderr;
    // The leading space and the bracket let this match tags such as "[Console Error] " whatever
    // word comes first.
    EXPECT_EQ(Logs().find(" Error] "), std::string::npos) << Logs();
    EXPECT_TRUE(InWork("handlers_19"));
    // The strategy camera finds its key bindings.
    EXPECT_EQ(Logs().find("userconfig"), std::string::npos) << Logs();
    // Compared as a whole, so a stray print in one of the bundled scripts fails here.
    EXPECT_EQ(result.strStdout, "Playing world Demo, realm Valley\n");
    EXPECT_NE(Logs().find("*** Debug::Done()"), std::string::npos);
    EXPECT_FALSE(InWork("cvdata._cl"));
    // A flag that was not registered would give marker_nil.
    EXPECT_TRUE(InWork("marker_67108864"));
    EXPECT_TRUE(InWork("construction_9"));
    EXPECT_EQ(Logs().find("not built yet: library game: construction geometry"), std::string::npos) << Logs();
}

} // namespace
