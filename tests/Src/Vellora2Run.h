#pragma once
// The program vellora2 run as a child in a working folder of a temporary
// folder, with the user's home, XDG folders and runtime folder inside it and
// no display, so boxes go to standard error. The working folder is a copy of
// the sample's whose engine scripts leave folders behind as they run and
// quit at the first frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/BAS/TempFolder.h"

extern char** environ;

struct RunResult {
    int iExitCode = -1;
    std::string strStderr;
    std::string strStdout;
};

class Vellora2Run : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        m_home = m_root / "home";
        m_work = m_root / "work";
        ResetFolders();
    }

    // The home and working folders as a test starts with them.
    void ResetFolders()
    {
        std::filesystem::remove_all(m_home);
        std::filesystem::remove_all(m_work);
        std::filesystem::create_directories(m_home);
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data", m_work,
                              std::filesystem::copy_options::recursive);
        m_strSampleAutorun = ReadHostFile((m_work / "Data/TOK/Global/autorun.lua").string());
        WriteWork("config.ini", kConfig);
        WriteWork("Data/TOK/Global/autorun.lua", QuittingAutorun("lfs.mkdir('autorun_ran')"));
        WriteWork("Data/TOK/Global/autodone.lua", "lfs.mkdir('autodone_ran')\n");
    }

    static constexpr const char* kConfig = "[Engine]\nLuaMemory=32\nXInput=0\n[Game]\nWorld=Demo\n[System]\n"
                                           "RunUnfocused=1\n[HandleManager]\nPoolSize=4096\nAsyncHandles=1024\n";

    // The sample's first engine script, then the lines, then a frame hook
    // that quits.
    std::string QuittingAutorun(const std::string& strLines) const
    {
        return m_strSampleAutorun + "\n" + strLines + "\nterminal = terminal or {}\nfunction terminal.OnRender() quit() end\n";
    }

    // A child still running when the test ends is waited for, and killed
    // once its time is up, before its folder goes.
    void TearDown() override
    {
        while (!m_children.empty())
            Wait(m_children.back().pid);
        TempFolder::TearDown();
    }

    void WriteWork(const std::string& strPath, const std::string& strText) { MakeFile((m_work / strPath).string(), strText); }
    bool InWork(const std::string& strPath) const { return std::filesystem::exists(m_work / strPath); }

    // The user folder of the game, where logs and crash reports go.
    std::filesystem::path UserFolder() const { return m_home / ".local/share/Vellora2"; }

    // Every log file of the user folder, joined.
    std::string Logs() const
    {
        std::string strText;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder() / "logs", error))
            strText += ReadHostFile(entry.path().string());
        return strText;
    }

    bool LeftCrashReport() const
    {
        std::filesystem::path crashes = UserFolder() / "crashes";
        return InWork("autotest.crash") || (std::filesystem::exists(crashes) && !std::filesystem::is_empty(crashes));
    }

    // Starts the program; the caller waits for it.
    pid_t Start(const std::vector<std::string>& args, const std::string& strProgram = VL_VELLORA2_PROGRAM)
    {
        std::vector<std::string> env = {"HOME=" + m_home.string(), "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
                                        "XDG_DATA_HOME=" + (m_home / ".local/share").string(),
                                        "XDG_RUNTIME_DIR=" + m_home.string()};
        env.insert(env.end(), m_extraEnv.begin(), m_extraEnv.end());
        // The sanitizer builds' settings reach the child too.
        for (char** p = environ; *p; ++p) {
            std::string strEntry = *p;
            if (strEntry.find("SAN_OPTIONS=") != std::string::npos || strEntry.starts_with("PATH="))
                env.push_back(strEntry);
        }
        std::vector<std::string> argv = {strProgram};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string strStderr = (m_root / "stderr.txt").string();
        std::string strStdout = (m_root / "stdout.txt").string();
        pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> cargv, cenv;
            for (std::string& s : argv)
                cargv.push_back(s.data());
            cargv.push_back(nullptr);
            for (std::string& s : env)
                cenv.push_back(s.data());
            cenv.push_back(nullptr);
            FILE* pErr = std::freopen(strStderr.c_str(), "w", stderr);
            FILE* pOut = std::freopen(strStdout.c_str(), "w", stdout);
            if (!pErr || !pOut || ::chdir(m_work.c_str()) != 0)
                ::_exit(127);
            ::execve(cargv[0], cargv.data(), cenv.data());
            ::_exit(127);
        }
        if (pid > 0)
            m_children.push_back({pid, std::chrono::steady_clock::now() + std::chrono::seconds(60)});
        return pid;
    }

    // Waits until a minute after the start; a program still running then is killed.
    RunResult Wait(pid_t pid)
    {
        RunResult result;
        int iStatus = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto child = std::find_if(m_children.begin(), m_children.end(), [pid](const Child& c) { return c.pid == pid; });
        if (child != m_children.end()) {
            deadline = child->deadline;
            m_children.erase(child);
        }
        while (::waitpid(pid, &iStatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &iStatus, 0);
                ADD_FAILURE() << "vellora2 did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
        result.strStderr = ReadHostFile((m_root / "stderr.txt").string());
        result.strStdout = ReadHostFile((m_root / "stdout.txt").string());
        return result;
    }

    RunResult Run(const std::vector<std::string>& args = {}) { return Wait(Start(args)); }

    std::filesystem::path m_home;
    std::filesystem::path m_work;
    // Further "NAME=value" entries of the child's environment.
    std::vector<std::string> m_extraEnv;
    std::string m_strSampleAutorun;

private:
    struct Child {
        pid_t pid;
        std::chrono::steady_clock::time_point deadline;
    };
    std::vector<Child> m_children;
};
