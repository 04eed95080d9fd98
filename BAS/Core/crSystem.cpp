/*
 * Splits and keeps the command line around the game's main function, and answers questions about
 * the executable, the system and the user's folders. Both ProcessEntry forms end in the one that
 * stores the words, so GetArg and GetArgCount have something to report just while the main
 * function runs. Folder queries pass through GetSpecialFolder to the platform layer, and
 * GetGameDocumentsFolder adds the application name from the registry cache.
 */
#include "BAS/Core/crSystem.h"

#include <cstdarg>
#include <cstdio>

#include "BAS/Core/crReg.h"
#include "Platform/Shell/Shell.h"

namespace BAS {
namespace {

constexpr size_t kMessageSize = 4096;

// The words of the command line, kept while the game's main function runs.
std::vector<std::string>& Words()
{
    static std::vector<std::string> s_words;
    return s_words;
}

MessagePresenter s_pfnPresenter = nullptr;

struct ExecutablePath {
    std::string strFilename;
    std::string strDirectory;
};

const ExecutablePath& Executable()
{
    static const ExecutablePath s_path = [] {
        std::string strFull = Platform::Shell::GetExecutablePath();
        if (strFull.empty())
            return ExecutablePath{"GetExecFilename doesnt work in console builds",
                                  "GetExecDirectory doesnt work in console builds"};
        // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole text is the name
        // and the folder is empty. "/opt/game/run" gives "run" and "/opt/game/".
        size_t uSlash = strFull.rfind('/');
        return ExecutablePath{strFull.substr(uSlash + 1), strFull.substr(0, uSlash + 1)};
    }();
    return s_path;
}

} // namespace

std::vector<std::string> SplitCommandLine(const char* szCommandLine)
{
    std::vector<std::string> words;
    const char* p = szCommandLine;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* szStart = p;
        while (*p && *p != ' ')
            ++p;
        // Trailing blanks leave p at szStart, and the test keeps that empty word out: "a  b "
        // gives two words.
        if (p > szStart)
            words.emplace_back(szStart, p);
    }
    return words;
}

int ProcessEntry(const char* szCommandLine, GameMainFunction pfnGameMain)
{
    Words() = SplitCommandLine(szCommandLine);
    int iResult = pfnGameMain();
    // Ends the life of the pointers GetArg handed out.
    Words().clear();
    return iResult;
}

int ProcessEntry(int iArgCount, char** ppArgs, GameMainFunction pfnGameMain)
{
    // Arguments are joined and split again, so a single argument "my save" arrives as two words.
    std::string strCommandLine;
    for (int i = 1; i < iArgCount; ++i) {
        if (i > 1)
            strCommandLine += ' ';
        strCommandLine += ppArgs[i];
    }
    return ProcessEntry(strCommandLine.c_str(), pfnGameMain);
}

int GetArgCount()
{
    return static_cast<int>(Words().size());
}

const char* GetArg(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetArgCount())
        return nullptr;
    return Words()[static_cast<size_t>(iIndex)].c_str();
}

void ErrorBox(const char* szCaption, const char* szFormat, ...)
{
    char szText[kMessageSize];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);
    // The presenter is optional; the line on stderr is written either way.
    if (s_pfnPresenter)
        s_pfnPresenter(szCaption, szText);
    std::fprintf(stderr, "%s: %s\n", szCaption, szText);
}

void SetMessagePresenter(MessagePresenter pfnPresenter)
{
    s_pfnPresenter = pfnPresenter;
}

int OSVersionCode(const OSVersionInfo& version)
{
    // Windows 9x puts the major and minor version in the upper half of the build number, which
    // would spoil the comparison with 2222.
    uint32_t uBuild = version.uBuild & 0xFFFF;
    if (!version.bNT) {
        if (version.uMajor != 4)
            return 0;
        if (version.uMinor < 10)
            return 1;
        if (version.uMinor < 90)
            return uBuild < 2222 ? 2 : 3;
        return 4;
    }
    if (version.uMajor < 4)
        return 5;
    if (version.uMajor == 4)
        return version.uMinor == 0 ? 6 : 0;
    if (version.uMajor == 5)
        return version.uMinor <= 2 ? static_cast<int>(7 + version.uMinor) : 0;
    return version.uMajor == 6 ? 10 : 0;
}

int GetOSVersion()
{
    return 0;
}

bool IsWin9x()
{
    // Codes 1 to 4 are the ones OSVersionCode gives to non-NT systems; with GetOSVersion at 0 the
    // answer is false.
    int iCode = GetOSVersion();
    return iCode >= 1 && iCode <= 4;
}

const char* GetExecFilename()
{
    return Executable().strFilename.c_str();
}

const char* GetExecDirectory()
{
    return Executable().strDirectory.c_str();
}

void ToForwardSlashes(std::string& strPath)
{
    // Pairs are taken from the left: a\b becomes a/b, a\\b stays, and of three in a row the last
    // one turns into '/'.
    for (size_t i = 0; i < strPath.size(); ++i) {
        if (strPath[i] != '\\')
            continue;
        if (i + 1 < strPath.size() && strPath[i + 1] == '\\')
            ++i;
        else
            strPath[i] = '/';
    }
}

std::string GetSpecialFolder(int iCsidl)
{
    switch (iCsidl) {
    case kCsidlPersonal: return Platform::Shell::GetDocumentsFolder();
    case kCsidlAppData: return Platform::Shell::GetDataFolder();
    case kCsidlMyPictures: return Platform::Shell::GetPicturesFolder();
    default: return "";
    }
}

std::string GetAppDataFolder()
{
    return GetSpecialFolder(kCsidlAppData);
}

std::string GetMyDocumentsFolder()
{
    return GetSpecialFolder(kCsidlPersonal);
}

std::string GetMyPicturesFolder()
{
    return GetSpecialFolder(kCsidlMyPictures);
}

std::string GetGameDocumentsFolder()
{
    std::string strFolder = GetMyPicturesFolder();
    if (strFolder.empty())
        strFolder = GetMyDocumentsFolder();
    if (strFolder.empty() || strFolder.back() != '/')
        strFolder += '/';
    return strFolder + GetRegistryAppName() + "/";
}

std::string GetUserName()
{
    std::string strName = Platform::Shell::GetUserName();
    return strName.empty() ? "UNKNOWN" : strName;
}

std::string AnsiToUtf8(const std::string& strText)
{
    return strText;
}

} // namespace BAS
