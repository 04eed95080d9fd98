/*
 * Rebuilds g_Config by laying ini files over one another, so the order of the merges in
 * LoadStartupIni is the order of priority. "user.ini" is read before "developer.ini", because it
 * decides whether that file takes part, but merged after it, so its own keys win. The command line
 * comes last and overrides both.
 */
#include "TOK/App/appStartupIni.h"

#include <strings.h>

#include <string_view>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appGlobals.h"

namespace {

constexpr std::string_view kIniSwitch = "-ini=";
constexpr std::string_view kIniExtension = ".ini";

// A file that is missing or cannot be opened counts as an empty one, so
// g_Config is always a store.
BAS::RCPtr<BAS::IIni> LoadIniOrEmpty(const char* szPath)
{
    try {
        return BAS::LoadIniFile(szPath);
    } catch (const BAS::FS::Exception&) {
        return BAS::CreateIni();
    }
}

void MergeIfExists(const char* szPath)
{
    if (BAS::FSExists(szPath))
        BAS::MergeIni(g_Config, LoadIniOrEmpty(szPath));
}

} // namespace

bool IsIniTrue(const char* szValue)
{
    if (!szValue)
        return false;
    return ::strcasecmp(szValue, "yes") == 0 || ::strcasecmp(szValue, "1") == 0 ||
           ::strcasecmp(szValue, "true") == 0;
}

std::string StartupIniArgument()
{
    for (int i = 0; i < BAS::GetArgCount(); ++i) {
        std::string_view arg = BAS::GetArg(i);
        if (arg.size() < kIniSwitch.size() || ::strncasecmp(arg.data(), kIniSwitch.data(), kIniSwitch.size()) != 0)
            continue;
        // "-INI=test" gives "test.ini"; a bare "-ini=" gives ".ini", not the empty string that
        // stands for no argument.
        std::string strName(arg.substr(kIniSwitch.size()));
        if (!strName.ends_with(kIniExtension))
            strName += kIniExtension;
        return strName;
    }
    return "";
}

void LoadStartupIni()
{
    // Must come before the merges, which write into the store g_Config holds.
    g_Config = LoadIniOrEmpty("config.ini");

    BAS::RCPtr<BAS::IIni> pUserIni;
    bool bDeveloperFiles = true;
    if (BAS::FSExists("user.ini")) {
        pUserIni = LoadIniOrEmpty("user.ini");
        const char* szDeveloper = pUserIni->Get("System", "Developer");
        // A "user.ini" without the key keeps the developer files on, the same as no "user.ini" at
        // all.
        if (szDeveloper && !IsIniTrue(szDeveloper))
            bDeveloperFiles = false;
    }
    MergeIfExists("AppData/options.ini");
    if (bDeveloperFiles)
        MergeIfExists("developer.ini");
    if (pUserIni)
        BAS::MergeIni(g_Config, pUserIni);
    std::string strArgument = StartupIniArgument();
    if (strArgument.empty())
        return;
    // The user asked for this file by name, so its absence is logged, unlike that of the optional
    // files above.
    if (BAS::FSExists(strArgument.c_str()))
        BAS::MergeIni(g_Config, LoadIniOrEmpty(strArgument.c_str()));
    else
        BAS_LOG(BAS::g_catDebug, "Warning: %s, named by -ini=, does not exist", strArgument.c_str());
}
