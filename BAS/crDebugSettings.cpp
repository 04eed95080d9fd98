// The [Debug] keys and the [Debug Categories] section of "config.ini". Paths
// stay host paths with '/'.
#include <cstdio>

#include "BAS/crDebug.h"
#include "BAS/crLogFile.h"
#include "BAS/dtIni.h"

namespace BAS {
namespace {

constexpr size_t kPathCapacity = 1023;

std::string Capped(std::string strText)
{
    if (strText.size() > kPathCapacity)
        strText.resize(kPathCapacity);
    return strText;
}

} // namespace

// Settings whose keys are absent stay as they were, and a config file that is missing or fails to
// load changes nothing.
void ReadDebugSettings()
{
    RCPtr<IIni> pIni = CreateIni();
    try {
        if (!pIni->Load("config.ini"))
            return;
    } catch (const Exception&) {
        return;
    }
    DebugPaths& paths = GetDebugPaths();
    if (const char* szCrashFolder = pIni->Get("Debug", "Crash folder"))
        paths.strCrashFolder = Capped(szCrashFolder);
    if (const char* szMiniDump = pIni->Get("Debug", "MiniDump file"))
        paths.strMiniDumpPath = Capped(szMiniDump);

    const char* szMapFolder = pIni->Get("Debug", "Map folder");
    const char* szMapFile = pIni->Get("Debug", "Map file");
    // With neither key both map settings stay untouched. A given map file is stored as written,
    // without the folder in front, while the default name is joined straight onto the folder and
    // so needs the closing slash.
    if (szMapFolder || szMapFile) {
        std::string strFolder = szMapFolder ? szMapFolder : "";
        if (!strFolder.empty() && strFolder.back() != '/')
            strFolder += '/';
        paths.strMapFolder = Capped(strFolder);
        if (szMapFile) {
            paths.strMapFile = Capped(szMapFile);
        } else {
            // Eight hex digits, ".map" and the terminator take 13 of the 16 bytes; 0x1a2b gives
            // "00001a2b.map".
            char szName[16];
            std::snprintf(szName, sizeof szName, "%08x.map", GetLogLinkTimestamp());
            paths.strMapFile = Capped(strFolder + szName);
        }
    }

    // Tested first, so that only a key that is present changes the debugger output.
    if (pIni->HasKey("Debug", "OutputDebugString"))
        SetDebuggerOutput(pIni->GetInt("Debug", "OutputDebugString") != 0);

    RCPtr<IIni::IEnum> pKeys = pIni->EnumKeys("Debug Categories");
    while (pKeys && pKeys->Next())
        SetDebugCategoryEnabled(pKeys->Name(), pIni->GetInt("Debug Categories", pKeys->Name()) != 0);
}

} // namespace BAS
