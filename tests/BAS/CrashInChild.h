#pragma once
// Runs a body that is meant to crash in a forked child with its own log in
// "logs/" and crash folder "crashes/" below the current folder; answers the
// child's wait status. A body that returns ends the child with status 0.
#include <sys/wait.h>
#include <unistd.h>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"

template <class Body> int CrashInChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        BAS::SetDebuggerOutput(false);
        BAS::OpenLogFile("logs/", "crashes/", "default.dmp");
        body();
        ::_exit(0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return iStatus;
}
