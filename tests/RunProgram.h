#pragma once
// Runs a program as a child with no shell between, so paths with spaces or
// quotes stay one argument each.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// Standard input from strInput (none: /dev/null), standard output and error
// to the files; answers the exit status, -1 when the program did not exit.
inline int RunProgram(std::vector<std::string> args, const std::string& strInput, const std::string& strOutput,
                      const std::string& strError)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, strInput.empty() ? "/dev/null" : strInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, strError.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& strArg : args)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int iSpawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int iStatus = 0;
    if (iSpawned != 0 || ::waitpid(pid, &iStatus, 0) != pid)
        return -1;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
