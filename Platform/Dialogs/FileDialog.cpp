/*
 * Builds a zenity command line from a request, runs it as a child process and turns its output
 * into the chosen path. A provider, if set, answers first and skips the desktop checks; otherwise
 * a display and an executable zenity must be found before anything is spawned. A dialog that
 * cannot start and one that is cancelled both come back as an empty optional, so callers cannot
 * tell them apart.
 */
#include "Platform/Dialogs/FileDialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace Platform::Dialogs {
namespace {

std::atomic<FileDialogProvider> s_pfnProvider{nullptr};

bool HasDisplay()
{
    for (const char* szVariable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* szValue = std::getenv(szVariable);
        if (szValue && *szValue)
            return true;
    }
    return false;
}

bool IsZenityInstalled()
{
    const char* szPath = std::getenv("PATH");
    std::string strPath = szPath ? szPath : "";
    // The last entry ends at size(), so the next start is size() + 1 and ends the loop:
    // "/usr/bin:/bin" gives starts 0 and 9, then 14, past its size of 13. Empty entries are
    // skipped.
    for (size_t uStart = 0; uStart <= strPath.size();) {
        size_t uEnd = strPath.find(':', uStart);
        if (uEnd == std::string::npos)
            uEnd = strPath.size();
        const std::string strFolder = strPath.substr(uStart, uEnd - uStart);
        if (!strFolder.empty() && ::access((strFolder + "/zenity").c_str(), X_OK) == 0)
            return true;
        uStart = uEnd + 1;
    }
    return false;
}

// zenity's filter: "description | pattern pattern".
std::string ZenityFilter(const std::pair<std::string, std::string>& filter)
{
    // ("Images", "*.bmp;*.png") becomes "Images | *.bmp *.png".
    std::string strPatterns = filter.second;
    for (char& c : strPatterns)
        if (c == ';')
            c = ' ';
    return filter.first + " | " + strPatterns;
}

// The child's standard output, its exit status through iStatus.
std::optional<std::string> RunForOutput(const std::vector<std::string>& args, int& iStatus)
{
    int aiPipe[2];
    if (::pipe(aiPipe) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aiPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, aiPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& strArg : args)
        argv.push_back(const_cast<char*>(strArg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int iSpawn = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(aiPipe[1]);
    std::string strOutput;
    if (iSpawn == 0) {
        char buffer[4096];
        // Reading ends when the last write end closes, so the parent had to close its own copy
        // first or this loop would never see the end.
        for (;;) {
            const ssize_t iRead = ::read(aiPipe[0], buffer, sizeof buffer);
            if (iRead > 0)
                strOutput.append(buffer, static_cast<size_t>(iRead));
            else if (iRead == 0 || errno != EINTR)
                break;
        }
        // Waiting comes after the pipe is drained: a child blocked on a full pipe would never
        // exit.
        while (::waitpid(pid, &iStatus, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(aiPipe[0]);
    if (iSpawn != 0)
        return std::nullopt;
    return strOutput;
}

} // namespace

std::vector<std::string> ZenityArguments(const FileDialogRequest& request)
{
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (request.bSave)
        args.emplace_back("--save");
    if (!request.strFolder.empty() || !request.strFileName.empty()) {
        // Joining with an empty file name leaves a trailing slash, so folder "/saves" alone gives
        // "--filename=/saves/", a folder to start in and not a file to select.
        const std::filesystem::path path(request.strFolder.empty() ? std::string(".") : request.strFolder);
        args.push_back("--filename=" + (path / request.strFileName).string());
    }
    for (const auto& filter : request.filters)
        args.push_back("--file-filter=" + ZenityFilter(filter));
    return args;
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request)
{
    if (FileDialogProvider pfnProvider = s_pfnProvider.load())
        return pfnProvider(request);
    if (!HasDisplay() || !IsZenityInstalled())
        return std::nullopt;
    int iStatus = 0;
    std::optional<std::string> output = RunForOutput(ZenityArguments(request), iStatus);
    if (!output || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
        return std::nullopt;
    // zenity ends the path with a newline, which is not part of the name.
    while (!output->empty() && (output->back() == '\n' || output->back() == '\r'))
        output->pop_back();
    if (output->empty())
        return std::nullopt;
    return output;
}

void SetFileDialogProvider(FileDialogProvider pfnProvider)
{
    s_pfnProvider.store(pfnProvider);
}

} // namespace Platform::Dialogs
