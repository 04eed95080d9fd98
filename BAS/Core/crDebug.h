#pragma once
// Logging by named categories, without levels. A logging site tests its
// category's enabled flag, so a disabled category costs one test; BAS_LOG and
// BAS_LOG_ERROR do that and record the site for the #f and #l directives.
// Lines go to the debugger output (stderr here) and, once the log file is
// open, to the file as they are written. Any thread may log.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "BAS/Core/crSourceFile.h"

namespace BAS {

// Lines of a category with this flag are copied to the in-game console.
inline constexpr uint32_t dcfConsole = 0x1;

// One per category, in static storage: its constructor links it into the
// global list, so the list runs from the last initialised to the first.
struct DebugCategory {
    DebugCategory(const char* szName, uint32_t uFlags = 0) noexcept;
    DebugCategory(const DebugCategory&) = delete;
    DebugCategory& operator=(const DebugCategory&) = delete;

    uint32_t m_uFlags;
    bool m_bEnabled = true;
    const char* m_szName;
    DebugCategory* m_pNext;

    // The head of the global list.
    static DebugCategory* First() noexcept;
};

extern DebugCategory g_catAssert;
extern DebugCategory g_catDebug;
extern DebugCategory g_catSystem;

// The log-site record, set under the log lock.
void SetLogSite(const char* szFile, int32_t iLine);

// A format that begins with "%s(%d)" takes the source file and line as its
// first two arguments and puts them before the category.
void Log(DebugCategory& category, const char* szFormat, ...);
void LogError(DebugCategory& category, const char* szFormat, ...);
// As Log and LogError, recording the site in the same step.
void LogAt(const char* szFile, int32_t iLine, DebugCategory& category, const char* szFormat, ...);
void LogErrorAt(const char* szFile, int32_t iLine, DebugCategory& category, const char* szFormat, ...);

// The engine's formatter: % directives for values, # directives for the
// date, the site and the ticks. Cuts what does not fit; always terminates a
// destination of at least one byte. Answers the length written.
size_t FormatLogText(char* szDest, size_t uCapacity, const char* szFormat, va_list args);

void WriteLogText(const char* szText);
// The first category of that exact name; an unknown name is ignored.
void SetDebugCategoryEnabled(const char* szName, bool bEnabled);

// Logs the formatted text as it is and throws it as ExCritical.
[[noreturn]] void FatalError(const char* szFormat, ...);

// The line-output state the log file works on.
// The open log file's descriptor, or -1; each text is on the file when the
// call that logs it returns.
void SetLogFile(int iFile);
void SetDebuggerOutput(bool bOn);
// The executable's stamp shown by #d.
void SetLogLinkTimestamp(uint32_t uStamp);
uint32_t GetLogLinkTimestamp();
// Milliseconds of the steady clock when the process started.
uint32_t GetProcessStartTick();

} // namespace BAS

#define BAS_LOG(category, ...)                                                       \
    do {                                                                             \
        if ((category).m_bEnabled)                                                   \
            ::BAS::LogAt(BAS_SOURCE_FILE, __LINE__, (category), __VA_ARGS__);        \
    } while (0)

#define BAS_LOG_ERROR(category, ...)                                                 \
    do {                                                                             \
        if ((category).m_bEnabled)                                                   \
            ::BAS::LogErrorAt(BAS_SOURCE_FILE, __LINE__, (category), __VA_ARGS__);   \
    } while (0)
