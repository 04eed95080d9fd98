// The [Debug] keys and the [Debug Categories] section of "config.ini". Paths
// stay host paths with '/'.
#include <cstdio>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crLogPaths.h"
#include "BAS/Data/dtIni.h"

namespace BAS {
void ReadDebugSettings()
{
    RCPtr<IIni> pIni = CreateIni();
    try {
        // A missing or unreadable configuration is not an error: the function returns and the
        // settings keep their present values.
        if (!pIni->Load("config.ini"))
            return;
    } catch (const Exception&) {
        return;
    }
    DebugPaths& paths = GetDebugPaths();
    if (const char* szCrashFolder = pIni->Get("Debug", "Crash folder"))
        paths.strCrashFolder = CappedPath(szCrashFolder);
    if (const char* szMiniDump = pIni->Get("Debug", "MiniDump file"))
        paths.strMiniDumpPath = CappedPath(szMiniDump);

    const char* szMapFolder = pIni->Get("Debug", "Map folder");
    const char* szMapFile = pIni->Get("Debug", "Map file");
    // Either key is enough to replace both the map folder and the map file, so a file given alone
    // also resets the folder from an empty text.
    if (szMapFolder || szMapFile) {
        std::string strFolder = WithTrailingSlash(szMapFolder ? szMapFolder : "");
        paths.strMapFolder = CappedPath(strFolder);
        if (szMapFile) {
            paths.strMapFile = CappedPath(szMapFile);
        } else {
            char szName[16];
            // Without a file name the map is found by the executable's stamp: 0x5f3a gives
            // "00005f3a.map". That is 12 characters and a terminator, which fits the buffer.
            std::snprintf(szName, sizeof szName, "%08x.map", GetLogLinkTimestamp());
            paths.strMapFile = CappedPath(strFolder + szName);
        }
    }

    // Tested first, so that an absent key leaves the output as it is instead of counting as 0.
    if (pIni->HasKey("Debug", "OutputDebugString"))
        SetDebuggerOutput(pIni->GetInt("Debug", "OutputDebugString") != 0);

    RCPtr<IIni::IEnum> pKeys = pIni->EnumKeys("Debug Categories");
    while (pKeys && pKeys->Next())
        SetDebugCategoryEnabled(pKeys->Name(), pIni->GetInt("Debug Categories", pKeys->Name()) != 0);
}

} // namespace BAS
