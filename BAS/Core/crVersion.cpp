/*
 * Builds the version object in two passes: the built-in default is parsed first, then the version
 * file, if there is one, overwrites the numbers it reaches. Each parse ends by deriving the
 * combined number and the display texts again, so these match the numbers held. An Exception while
 * reading is logged and leaves the default standing.
 */
#include "BAS/Core/crVersion.h"

#include <charconv>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"

namespace BAS {
namespace {

DebugCategory g_catVersion("Version");

constexpr const char* kDefaultVersion = "1.02.124.40358";
constexpr const char* kVersionFile = "Version.txt";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

RCPtr<IVersion> Version::Load()
{
    RCPtr<Version> pVersion = new Version;
    pVersion->Parse(kDefaultVersion);
    if (FSExists(kVersionFile)) {
        try {
            RCPtr<IBlock> pFile = FSOpen(kVersionFile, FS::omRead);
            std::string strText(pFile->GetSize(), '\0');
            pFile->Read(0, strText.data(), static_cast<uint32_t>(strText.size()));
            // Parsed only after the whole read succeeded, so a failed read changes no number. A
            // file holding just "1.03" gives 1, 3, 124 and 40358.
            pVersion->Parse(strText);
        } catch (const Exception&) {
            BAS_LOG(g_catVersion, "Failed loading of version file %s\r\n", kVersionFile);
        }
    }
    BAS_LOG(g_catVersion, "%s\r\n", pVersion->GetVersionText());
    return pVersion;
}

void Version::Parse(std::string_view text)
{
    int32_t* const apNumbers[] = {&m_iMajor, &m_iMinor, &m_iBuild, &m_iRevision};
    size_t uPos = 0;
    for (int32_t* pNumber : apNumbers) {
        size_t uEnd = uPos;
        while (uEnd < text.size() && IsDigit(text[uEnd]))
            ++uEnd;
        // An empty run, or one too long for 32 bits, reads as 0.
        int32_t iValue = 0;
        if (std::from_chars(text.data() + uPos, text.data() + uEnd, iValue).ec != std::errc())
            iValue = 0;
        *pNumber = iValue;
        // The end of the text stops the loop, but a trailing separator does not: "1.03." goes on
        // to an empty run and sets the build to 0.
        if (uEnd >= text.size())
            break;
        uPos = uEnd + 1;
    }
    // Also after a short text: the texts always show the numbers held.
    Recompute();
}

void Version::Recompute()
{
    // Unsigned arithmetic keeps huge numbers from overflowing a signed int; 1.02 gives 102.
    m_iCombined = static_cast<int32_t>(static_cast<uint32_t>(m_iMajor) * 100u + static_cast<uint32_t>(m_iMinor));
    m_strShort = FormatString("%d.%02d", m_iMajor, m_iMinor);
    m_strVersion = FormatString("%d.%02d.%03d", m_iMajor, m_iMinor, m_iBuild);
    m_strBuild = FormatString("Build %d (%s)", m_iBuild, m_strShort.c_str());
}

} // namespace BAS
