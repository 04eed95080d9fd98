// Categories, line building and the line output. One lock guards the log-site
// record and the file; formatting runs outside it, because %q calls the
// global file system, whose lock may be held by a thread that is logging.
#include "BAS/Core/crDebug.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crLogFormat.h"

namespace BAS {
namespace {

constexpr size_t kInfoLineSize = 16384;
constexpr size_t kErrorLineSize = 2048;

// Set to null before any constructor runs, so categories defined in other source files can link
// themselves in whatever the order of initialisation.
DebugCategory* s_pFirstCategory = nullptr;

struct LineOutput {
    std::recursive_mutex mutex;
    LogSite site;
    int iFile = -1;
    bool bDebuggerOutput = true;
    uint32_t uLinkTimestamp = 0;
};

LineOutput& Output()
{
    // Built on first use, so a line logged during static initialisation already finds its lock and
    // state.
    static LineOutput s_output;
    return s_output;
}

// Written through, so a run that is killed or hangs leaves every line it
// logged; a failed write is ignored.
void WriteToFile(int iFile, const char* szText, size_t uLength)
{
    size_t uDone = 0;
    while (uDone < uLength) {
        ssize_t iWritten = ::write(iFile, szText + uDone, uLength - uDone);
        if (iWritten <= 0)
            break;
        uDone += static_cast<size_t>(iWritten);
    }
}

// Runs an access to the line-output state under its lock.
template <class Access>
auto WithOutput(Access&& access)
{
    LineOutput& output = Output();
    std::lock_guard lock(output.mutex);
    // The result is returned by value, so it is copied out while the lock is still held.
    return access(output);
}

LogSite CurrentSite()
{
    return WithOutput([](LineOutput& output) { return output.site; });
}

// Puts the category before the format and makes sure it ends a line.
std::string LineFormat(const DebugCategory& category, const char* szFormat, bool bError)
{
    // Builds a format, not the finished text: for the category Debug, "loaded %d" becomes "[Debug]
    // loaded %d" and a newline. A leading "%s(%d)" becomes "%q(%d): [", which takes the same two
    // arguments in the same order, so the caller's argument list still matches.
    std::string strFormat;
    const char* szRest = szFormat;
    if (std::strncmp(szFormat, "%s(%d)", 6) == 0) {
        strFormat = "%q(%d): [";
        szRest += 6;
    } else {
        strFormat = "[";
    }
    strFormat += category.m_szName;
    strFormat += bError ? " Error] " : "] ";
    strFormat += szRest;
    // The prefix has already been added, so back() has a character to look at even for an empty
    // format.
    if (strFormat.back() != '\n')
        strFormat += '\n';
    return strFormat;
}

void WriteLine(DebugCategory& category, const char* szFormat, va_list args, const LogSite& site, bool bError)
{
    std::string strFormat = LineFormat(category, szFormat, bError);
    std::string strLine(bError ? kErrorLineSize : kInfoLineSize, '\0');
    // The string is first a buffer of full capacity, then shrinks to the length the formatter
    // reports. The argument list is consumed here and must not be used again.
    strLine.resize(FormatLogTextAt(strLine.data(), strLine.size(), strFormat.c_str(), args, site));
    // Takes the lock only for the output itself. The console copy below runs after it has been
    // released.
    WriteLogText(strLine.c_str());
    if (category.m_uFlags & dcfConsole) {
        if (bError)
            ConsolePrintLogLine(strLine.c_str());
        else
            PrintToConsole(strLine.c_str());
    }
}

// Hands back the caller's own values instead of reading the record again, so a site stored by
// another thread in between cannot end up in this line.
LogSite StoreSite(const char* szFile, int32_t iLine)
{
    SetLogSite(szFile, iLine);
    return {szFile, iLine};
}

} // namespace

DebugCategory::DebugCategory(const char* szName, uint32_t uFlags) noexcept
    : m_uFlags(uFlags), m_szName(szName), m_pNext(s_pFirstCategory)
{
    // New categories go to the front without a lock, which relies on them being constructed as
    // statics and not while other threads walk the list.
    s_pFirstCategory = this;
}

DebugCategory* DebugCategory::First() noexcept
{
    return s_pFirstCategory;
}

DebugCategory g_catAssert("Assert");
DebugCategory g_catDebug("Debug");
DebugCategory g_catSystem("System");

void SetLogSite(const char* szFile, int32_t iLine)
{
    WithOutput([&](LineOutput& output) { output.site = {szFile, iLine}; });
}

void Log(DebugCategory& category, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // Uses whatever site was stored last, by any thread; LogAt is the form that ties a line to its
    // own site.
    WriteLine(category, szFormat, args, CurrentSite(), false);
    va_end(args);
}

void LogError(DebugCategory& category, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    WriteLine(category, szFormat, args, CurrentSite(), true);
    va_end(args);
}

void LogAt(const char* szFile, int32_t iLine, DebugCategory& category, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    WriteLine(category, szFormat, args, StoreSite(szFile, iLine), false);
    va_end(args);
}

void LogErrorAt(const char* szFile, int32_t iLine, DebugCategory& category, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    WriteLine(category, szFormat, args, StoreSite(szFile, iLine), true);
    va_end(args);
}

size_t FormatLogText(char* szDest, size_t uCapacity, const char* szFormat, va_list args)
{
    return FormatLogTextAt(szDest, uCapacity, szFormat, args, CurrentSite());
}

void WriteLogText(const char* szText)
{
    LineOutput& output = Output();
    size_t uLength = std::strlen(szText);
    // One lock spans both outputs, so lines from different threads keep the same order on stderr
    // and in the file.
    std::lock_guard lock(output.mutex);
    if (output.bDebuggerOutput)
        std::fputs(szText, stderr);
    if (output.iFile >= 0)
        WriteToFile(output.iFile, szText, uLength);
}

void SetDebugCategoryEnabled(const char* szName, bool bEnabled)
{
    // Stops at the first match, so of two categories with one name only the later constructed,
    // which stands nearer the head, is switched.
    for (DebugCategory* pCategory = DebugCategory::First(); pCategory; pCategory = pCategory->m_pNext) {
        if (std::strcmp(pCategory->m_szName, szName) == 0) {
            pCategory->m_bEnabled = bEnabled;
            return;
        }
    }
}

void FatalError(const char* szFormat, ...)
{
    char szText[kErrorLineSize];
    va_list args;
    va_start(args, szFormat);
    // The text gets no category and no added newline, and is cut to the buffer of 2048 bytes. It
    // is logged before the throw, so the message is in the log even if a caller swallows the
    // exception.
    FormatLogText(szText, sizeof szText, szFormat, args);
    va_end(args);
    WriteLogText(szText);
    SetThrowSite("BAS/Core/crDebug", 394);
    throw ExCritical(szText);
}

void SetLogFile(int iFile)
{
    // The descriptor being replaced is not closed here; that stays with whoever opened it.
    WithOutput([&](LineOutput& output) { output.iFile = iFile; });
}

void SetDebuggerOutput(bool bOn)
{
    WithOutput([&](LineOutput& output) { output.bDebuggerOutput = bOn; });
}

void SetLogLinkTimestamp(uint32_t uStamp)
{
    WithOutput([&](LineOutput& output) { output.uLinkTimestamp = uStamp; });
}

uint32_t GetLogLinkTimestamp()
{
    return WithOutput([](LineOutput& output) { return output.uLinkTimestamp; });
}

} // namespace BAS
