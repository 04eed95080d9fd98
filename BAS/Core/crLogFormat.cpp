// The engine's own formatter. '%' takes the next argument (%q turns an engine
// path into its host path), '#' prints the process's context; any other
// character after either is dropped with it. Output that does not fit is cut.
#include "BAS/Core/crLogFormat.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crTicks.h"
#include "BAS/Files/fsGlobal.h"

namespace BAS {
namespace {

// Bounded writer over the caller's buffer. Characters past the limit are dropped, and m_uLength
// counts only those stored, so it can serve as the index of the terminator.
class Output {
public:
    // One byte is held back for the terminator that the destructor writes. The buffer needs at
    // least that byte, which is why FormatLogTextAt returns before building an Output for a
    // capacity of 0.
    Output(char* szDest, size_t uCapacity) : m_szDest(szDest), m_uLimit(uCapacity ? uCapacity - 1 : 0) {}
    ~Output()
    {
        if (m_szDest)
            m_szDest[m_uLength] = '\0';
    }

    void Put(char c)
    {
        if (m_uLength < m_uLimit)
            m_szDest[m_uLength++] = c;
    }
    void Put(const char* szText)
    {
        while (*szText)
            Put(*szText++);
    }
    template <class... Args>
    void Printf(const char* szFormat, Args... args)
    {
        // A single piece is cut at 63 characters; this matters for %f, where a value like 1e100
        // has 101 digits before the point.
        char szPiece[64];
        std::snprintf(szPiece, sizeof szPiece, szFormat, args...);
        Put(szPiece);
    }
    size_t Length() const { return m_uLength; }

private:
    char* m_szDest;
    size_t m_uLimit;
    size_t m_uLength = 0;
};

// An engine path as the host sees it; a path inside a pack shows as nothing.
void PutPath(Output& out, const char* szPath)
{
    if (!szPath)
        return;
    // Paths that start with ':' and paths the file system does not know are printed unchanged;
    // only an existing file is translated.
    if (szPath[0] == ':' || !FSExists(szPath)) {
        out.Put(szPath);
        return;
    }
    std::string strOSPath;
    if (GetOSPath(szPath, strOSPath))
        out.Put(strOSPath.c_str());
}

// Prints the address, then a fixed 16 bytes in hex without a trailing space, so p must point to at
// least 16 readable bytes.
void PutBytes(Output& out, const void* p)
{
    out.Printf("%p  ", p);
    const auto* pBytes = static_cast<const unsigned char*>(p);
    for (int i = 0; i < 16; ++i)
        out.Printf(i < 15 ? "%02x " : "%02x", pBytes[i]);
}

// Only the year is padded: 5 March 2024 at 07:08:09 prints as "2435 789".
void PutLocalTime(Output& out)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out.Printf("%02d%d%d %d%d%d", (local.tm_year + 1900) % 100, local.tm_mon + 1, local.tm_mday, local.tm_hour,
               local.tm_min, local.tm_sec);
}

// The file name without its folders; sites name their file "BAS/Core/crDebug".
const char* BareFileName(const char* szFile)
{
    // The later of the two separators wins, so mixed paths work: "BAS/Core/crDebug" gives
    // "crDebug". A name without any separator gives an empty string.
    const char* szSlash = std::strrchr(szFile, '/');
    const char* szBackslash = std::strrchr(szFile, '\\');
    const char* szLast = szSlash > szBackslash ? szSlash : szBackslash;
    return szLast ? szLast + 1 : "";
}

// The list is passed by reference so that each va_arg moves the caller's position too. "%%" and
// unknown letters take no argument, and the next directive then reads the one they left.
void PutValue(Output& out, char directive, va_list& args)
{
    switch (directive) {
    case '%': out.Put('%'); break;
    // Variadic calls promote char to int and float to double, so those are the types to fetch here
    // and for %f.
    case 'c': out.Put(static_cast<char>(va_arg(args, int))); break;
    case 's': {
        const char* szText = va_arg(args, const char*);
        out.Put(szText ? szText : "(null)");
        break;
    }
    case 'q': PutPath(out, va_arg(args, const char*)); break;
    case 'd': out.Printf("%d", va_arg(args, int)); break;
    case 'u': out.Printf("%u", va_arg(args, unsigned)); break;
    // The widths of x, w and b are minimums, not masks: %w of 0x12345 prints all five digits.
    case 'x': out.Printf("%08x", va_arg(args, unsigned)); break;
    case 'w': out.Printf("%04x", va_arg(args, unsigned)); break;
    case 'b': out.Printf("%02x", va_arg(args, unsigned)); break;
    case 'p': PutBytes(out, va_arg(args, const void*)); break;
    case 'f': out.Printf("%f", va_arg(args, double)); break;
    default: break;
    }
}

void PutContext(Output& out, char directive, const LogSite& site)
{
    switch (directive) {
    case '#': out.Put('#'); break;
    case 'd': out.Printf("%x", GetLogLinkTimestamp()); break;
    case 's': PutLocalTime(out); break;
    case 'f': out.Put(BareFileName(site.szFile)); break;
    case 'l': out.Printf("%d", site.iLine); break;
    case 't': out.Printf("%u", TickCount() - GetProcessStartTick()); break;
    case 'c': out.Put("\r\n"); break;
    default: break;
    }
}

} // namespace

// The first call fixes the value for good. An initialiser elsewhere may call it before the static
// below does and still gets the same tick.
uint32_t GetProcessStartTick()
{
    static const uint32_t s_uStart = TickCount();
    return s_uStart;
}

// Taken during static initialisation, not at the first #t.
static const uint32_t s_uStartTick = GetProcessStartTick();

size_t FormatLogTextAt(char* szDest, size_t uCapacity, const char* szFormat, va_list args, const LogSite& site)
{
    if (uCapacity == 0)
        return 0;
    Output out(szDest, uCapacity);
    va_list argsCopy;
    // The copy leaves the caller's list where it was. It is also a true va_list object, which
    // PutValue's reference can bind to even where a va_list parameter decays to a pointer.
    va_copy(argsCopy, args);
    for (const char* p = szFormat; *p; ++p) {
        // A '%' or '#' that ends the format has no directive after it and is printed as it is, so
        // "100%" stays "100%".
        if ((*p != '%' && *p != '#') || !p[1]) {
            out.Put(*p);
            continue;
        }
        char directive = *++p;
        if (p[-1] == '%')
            PutValue(out, directive, argsCopy);
        else
            PutContext(out, directive, site);
    }
    va_end(argsCopy);
    // The number of characters stored, without the terminator; unlike snprintf's result, it does
    // not tell how long the uncut text would have been.
    return out.Length();
}

} // namespace BAS
