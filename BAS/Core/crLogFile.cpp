// The log file's life: opened once at start-up (before the file systems are
// mounted, so it works on host paths directly), closed by the application's
// shutdown or by the crash guard.
#include "BAS/Core/crLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crLogPaths.h"
#include "BAS/Core/crProcessor.h"
#include "BAS/Core/crSystem.h"

namespace BAS {
namespace {

// Null selects GetLocalDateTime; LogFileName tests it on each call, so a change takes effect with
// the next log that is opened.
LocalClock s_pfnClock = nullptr;
// The descriptor owned and closed here, -1 while no log is open. SetLogFile is handed the same
// number, so both places that close it first pass -1 there; otherwise log lines could go to a
// closed or reused descriptor.
int s_iLogFile = -1;
bool s_bPureCallThrows = false;

// Null becomes an empty string, since std::string cannot be built from a null pointer.
std::string Capped(const char* szText)
{
    return CappedPath(szText ? szText : "");
}

// Compares without regard to case, so "OLD.LOG" counts too. The length test comes first because
// size() - 4 would wrap for a shorter name.
bool EndsWithLog(const std::string& strName)
{
    if (strName.size() < 4)
        return false;
    std::string strEnd = strName.substr(strName.size() - 4);
    std::transform(strEnd.begin(), strEnd.end(), strEnd.begin(), [](unsigned char c) { return std::tolower(c); });
    return strEnd == ".log";
}

// Creation time where the file system records it, else modification time.
int64_t CreationTimeNs(const std::string& strPath)
{
    struct statx info;
    if (::statx(AT_FDCWD, strPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return 0;
    // stx_mask reports which fields the kernel really filled in; the creation time is used only
    // when its bit is set.
    const struct statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return stamp.tv_sec * 1000000000LL + stamp.tv_nsec;
}

// Deletes the oldest logs until kKeptLogFiles remain. It looks at the extension alone, so a ".log"
// file from another source in this folder is counted and can be deleted as well.
void PruneLogs(const std::string& strFolder)
{
    struct LogFile {
        int64_t iCreated;
        std::string strPath;
    };
    std::vector<LogFile> logs;
    std::error_code error;
    // With the error argument, a folder that cannot be opened yields an end iterator: the loop
    // runs zero times and nothing is pruned.
    for (const auto& entry : std::filesystem::directory_iterator(strFolder, error)) {
        std::string strName = entry.path().filename().string();
        if (EndsWithLog(strName) && entry.is_regular_file(error))
            logs.push_back({CreationTimeNs(entry.path().string()), entry.path().string()});
    }
    if (logs.size() <= kKeptLogFiles)
        return;
    // Oldest first. Equal times fall back to the path, which keeps the order well defined. A file
    // whose statx failed carries time 0 and is therefore among the first to go.
    std::sort(logs.begin(), logs.end(), [](const LogFile& a, const LogFile& b) {
        return a.iCreated != b.iCreated ? a.iCreated < b.iCreated : a.strPath < b.strPath;
    });
    // With 23 logs this unlinks indices 0, 1 and 2 and stops at 3, because 3 + 20 is no longer
    // below 23.
    for (size_t i = 0; i + kKeptLogFiles < logs.size(); ++i)
        ::unlink(logs[i].strPath.c_str());
}

// The result ends in a slash, so a folder can be appended directly. An empty TMPDIR is treated
// like an unset one, which also means back() has a character to read.
std::string TemporaryFolder()
{
    const char* szTemp = std::getenv("TMPDIR");
    std::string strTemp = szTemp && *szTemp ? szTemp : "/tmp";
    if (strTemp.back() != '/')
        strTemp += '/';
    return strTemp;
}

// A start on 5 March 2024 at 07:08:09 gives "20240305-07.08.09-" and eight hex digits of the build
// time. Two starts within the same second produce the same stem, and FirstFreeName then adds a
// counter.
std::string LogFileName(const std::string& strFolder, uint32_t uBuildTime)
{
    DateTime now = s_pfnClock ? s_pfnClock() : GetLocalDateTime();
    char szName[64];
    std::snprintf(szName, sizeof szName, "%d%02d%02d-%02d.%02d.%02d-%08x", now.m_wYear, now.m_wMonth, now.m_wDay,
                  now.m_wHour, now.m_wMinute, now.m_wSecond, uBuildTime);
    return FirstFreeName(strFolder + szName, ".log");
}

// Adding one byte less than a megabyte before the shift rounds up: 1048576 bytes give 1, 1048577
// give 2.
uint32_t RoundUpMegabytes(uint64_t uBytes)
{
    return static_cast<uint32_t>((uBytes + (1u << 20) - 1) >> 20);
}

void WriteHardwareInfo()
{
    ProcessorInfo processor = GetProcessorRegistryInfo();
    // The Windows processor type of an x86-64 machine.
    int iProcessorType = sizeof(void*) == 8 ? 8664 : 586;
    BAS_LOG(g_catDebug, "*** hardware info\r\n");
    BAS_LOG(g_catDebug, "Processor:   \t%d, count: %d\r\n", iProcessorType,
            static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    BAS_LOG(g_catDebug, "CPU IdStr:   \t%s\r\n", GetProcessorDescription(processor).c_str());
    // Family is taken from bits 8 to 11 and model from bits 4 to 7, so a signature of 0x906EA
    // prints as 06 and 0e.
    BAS_LOG(g_catDebug, "CPU Info:    \tVendor: %s, Family: %b, Model: %b\r\n", processor.m_strVendor.c_str(),
            (processor.m_uSignature >> 8) & 0xF, (processor.m_uSignature >> 4) & 0xF);
    BAS_LOG(g_catDebug, "MMX Present: \t%s\r\n", (processor.m_uFeatures & kFeatureMMX) ? "Yes" : "No");
    BAS_LOG(g_catDebug, "MyDocs folder: \t%s\r\n", GetGameDocumentsFolder().c_str());
    BAS_LOG(g_catDebug, "AppData folder: \t%s\r\n", GetAppDataFolder().c_str());

    // Zeroed first, so a failing sysinfo call prints zeros instead of stack contents; the unit and
    // the total are both tested for zero below.
    struct sysinfo memory {};
    ::sysinfo(&memory);
    uint64_t uUnit = memory.mem_unit ? memory.mem_unit : 1;
    uint64_t uTotal = memory.totalram * uUnit;
    uint64_t uFree = (memory.freeram + memory.bufferram) * uUnit;
    // The min keeps the unsigned subtraction from wrapping. A total of 8000 with 2000 free gives
    // 6000 * 100 / 8000 = 75 percent.
    int iLoad = uTotal ? static_cast<int>((uTotal - std::min(uFree, uTotal)) * 100 / uTotal) : 0;
    BAS_LOG(g_catDebug, "Phys. Memory  \t%d MBytes\r\n", RoundUpMegabytes(uTotal));
    BAS_LOG(g_catDebug, "Memory In Use \t%d %%\r\n", iLoad);
    BAS_LOG(g_catDebug, "Max Swap File \t%d MBytes\r\n", RoundUpMegabytes(memory.totalswap * uUnit));
    BAS_LOG(g_catDebug, "Free Swap File\t%d MBytes\r\n", RoundUpMegabytes(memory.freeswap * uUnit));

    struct statvfs disk {};
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. The sum is for
    // the file system of the current directory and is rounded down below, unlike the memory
    // figures.
    uint64_t uDiskFree = ::statvfs(".", &disk) == 0 ? uint64_t(disk.f_bavail) * disk.f_frsize : 0;
    BAS_LOG(g_catDebug, "Disk Free     \t%d MBytes\r\n", static_cast<uint32_t>(uDiskFree >> 20));
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "\r\n");
}

void WriteSystemInfo()
{
    struct utsname system {};
    ::uname(&system);
    int iMajor = 0, iMinor = 0, iPatch = 0;
    // Parsing stops at the first mismatch and leaves the remaining numbers at 0;
    // "6.8.0-45-generic" gives 6, 8 and 0.
    std::sscanf(system.release, "%d.%d.%d", &iMajor, &iMinor, &iPatch);
    BAS_LOG(g_catDebug, "*** OS info\r\n");
    BAS_LOG(g_catDebug, "OS\t");
    BAS_LOG(g_catDebug, "%s\r\n", system.sysname);
    BAS_LOG(g_catDebug, "Version\t%d.%d.%d %s\r\n", iMajor, iMinor, iPatch & 0xFFFF, system.version);
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "\r\n");
}

} // namespace

// One shared object, built on the first call, so it can be used from any start-up code. Callers
// get a reference, and a change made through it is seen by all the others.
DebugPaths& GetDebugPaths()
{
    static DebugPaths s_paths;
    return s_paths;
}

void SetLogClock(LocalClock pfnClock)
{
    s_pfnClock = pfnClock;
}

uint32_t GetExecutableBuildTime()
{
    struct stat info;
    if (::stat("/proc/self/exe", &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_mtime);
}

void InstallPureCallHandler()
{
    s_bPureCallThrows = true;
}

// May be called again: the previous log is detached and closed before a new one is opened. Each
// failure returns quietly with strLogFileName empty and no descriptor set, and that is how a
// missing log can be recognised.
void OpenLogFile(const char* szLogFolder, const char* szCrashFolder, const char* szMiniDumpPath)
{
    DebugPaths& paths = GetDebugPaths();
    paths.strLogFolder = Capped(szLogFolder);
    paths.strCrashFolder = Capped(szCrashFolder);
    paths.strMiniDumpPath = Capped(szMiniDumpPath);
    // Done ahead of the early returns, so pure virtual calls throw even when no log file could be
    // opened.
    InstallPureCallHandler();
    paths.strLogFileName.clear();
    SetLogFile(-1);
    if (s_iLogFile >= 0)
        ::close(s_iLogFile);
    s_iLogFile = -1;

    if (!MakeHostFolders(paths.strLogFolder)) {
        // The whole configured path is appended to the temporary folder: "logs" becomes
        // "/tmp/logs" when TMPDIR is unset. An empty path cannot be created either and so ends up
        // as the temporary folder itself.
        paths.strLogFolder = Capped((TemporaryFolder() + paths.strLogFolder).c_str());
        if (!MakeHostFolders(paths.strLogFolder))
            return;
    }
    paths.strLogFolder = WithTrailingSlash(paths.strLogFolder);
    // Must follow the slash and precede the open, so the log about to be written is not among the
    // candidates for deletion.
    PruneLogs(paths.strLogFolder);

    std::string strExecutable = std::string(GetExecDirectory()) + GetExecFilename();
    uint32_t uBuildTime = GetExecutableBuildTime();
    // Debug::Init reads this stamp back for its "Timestamp" and "Date" lines, so it has to be set
    // before that call.
    SetLogLinkTimestamp(uBuildTime);
    // The executable's own symbol table stands in for a linker map.
    paths.strMapFolder = GetExecDirectory();
    paths.strMapFile = Capped(strExecutable.c_str());

    paths.strLogFileName = LogFileName(paths.strLogFolder, uBuildTime);
    // O_CLOEXEC keeps the descriptor from leaking into programs the process executes.
    int iFile = ::open(paths.strLogFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iFile < 0) {
        paths.strLogFileName.clear();
        return;
    }
    s_iLogFile = iFile;
    // The header goes out through BAS_LOG, so the file must be registered before Init runs.
    SetLogFile(iFile);
    Debug::Init(strExecutable.c_str());
}

namespace Debug {

void Init(const char* szExecutablePath)
{
    uint32_t uStamp = GetLogLinkTimestamp();
    std::time_t stamp = uStamp;
    char szDate[64] = "";
    // ctime_r ends its text with a newline, which is cut off below because the log line brings its
    // own ending.
    ctime_r(&stamp, szDate);
    if (char* szEnd = std::strchr(szDate, '\n'))
        *szEnd = '\0';
    BAS_LOG(g_catDebug, "*** executable info\r\n");
    BAS_LOG(g_catDebug, "Name: %s\r\n", szExecutablePath);
    BAS_LOG(g_catDebug, "Timestamp: %x\r\n", uStamp);
    BAS_LOG(g_catDebug, "Date: %s\r\n", szDate);
    BAS_LOG(g_catDebug, "\r\n");
    WriteHardwareInfo();
    WriteSystemInfo();
    BAS_LOG(g_catDebug, "*** Debug::Init()\r\n");
    BAS_LOG(g_catDebug, "Time (ms)\t %u\r\n", GetProcessStartTick());
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "\r\n");
}

// A second call closes nothing, as the descriptor is already -1. strLogFileName is left in place,
// so the finished log can still be found.
void Done()
{
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "*** Debug::Done()\r\n");
    // #t: milliseconds since the process started.
    BAS_LOG(g_catDebug, "Time (ms)\t#t\r\n");
    BAS_LOG(g_catDebug, "\r\n");
    BAS_LOG(g_catDebug, "\r\n");
    SetLogFile(-1);
    if (s_iLogFile >= 0)
        ::close(s_iLogFile);
    s_iLogFile = -1;
}

} // namespace Debug

} // namespace BAS

// The runtime calls this for a pure virtual call; once the log file is set up
// it becomes an engine exception the crash guard reports.
extern "C" void __cxa_pure_virtual()
{
    if (BAS::s_bPureCallThrows) {
        BAS::SetThrowSite("BAS/Core/crDebug", 737);
        throw BAS::Exception();
    }
    // Written straight to the standard error descriptor, without stdio buffers that abort would
    // leave unflushed; the - 1 leaves out the terminating null.
    static const char s_szMessage[] = "pure virtual method called\n";
    (void)!::write(2, s_szMessage, sizeof s_szMessage - 1);
    std::abort();
}
