#pragma once
// The dated log file that the log lines of crDebug.h are written to, its
// header and closing lines, the pruning of old logs, and the debug settings
// of "config.ini" that place the crash files and the symbol file of the crash
// report. Paths here are host paths.
#include <cstdint>
#include <string>

#include "BAS/Core/crDateTime.h"

namespace BAS {

// At most this many logs are kept in the log folder.
inline constexpr uint32_t kKeptLogFiles = 20;

// Opens the log file and writes its header: prunes old logs, then creates
// "<folder>YYYYMMDD-hh.mm.ss-<build time>.log", or the first free name with
// "-1", "-2", ... before ".log". A log folder that cannot be created is
// looked for in the temporary folder; failing that there is no log file.
void OpenLogFile(const char* szLogFolder, const char* szCrashFolder, const char* szMiniDumpPath);

// Applies [Debug] and [Debug Categories] of "config.ini", read through the
// global file system; nothing changes when it cannot be loaded.
void ReadDebugSettings();

// From now on, a call of a pure virtual function throws a plain
// BAS::Exception instead of ending the process.
void InstallPureCallHandler();

namespace Debug {
void Init(const char* szExecutablePath);
// Writes the closing lines and closes the file.
void Done();
} // namespace Debug

// The places the log file and the crash report work with.
struct DebugPaths {
    std::string strLogFolder;
    std::string strCrashFolder;
    std::string strMiniDumpPath;
    std::string strMapFolder;
    // The file whose symbol table names the crash report's functions; by
    // default the executable itself.
    std::string strMapFile;
    // The open log file; renamed when a crash stores it.
    std::string strLogFileName;
};
DebugPaths& GetDebugPaths();

// The executable's build time (its file's modification time, in seconds),
// standing in for a link timestamp.
uint32_t GetExecutableBuildTime();

// The source of the local time in log names; null restores the real clock.
using LocalClock = DateTime (*)();
void SetLogClock(LocalClock pfnClock);

} // namespace BAS
