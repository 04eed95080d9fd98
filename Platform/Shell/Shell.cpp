/*
 * Finds the user's folders, login name and the program's path from the environment, the password
 * database and /proc. The data and config folders come straight from BaseFolder, while the
 * documents and pictures folders are looked up in a file inside the config folder. An empty string
 * means that nothing was found.
 */
#include "Platform/Shell/Shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace Platform::Shell {
namespace {

// An unset variable and an empty one look the same to callers.
std::string Environment(const char* szName)
{
    const char* szValue = std::getenv(szName);
    return szValue ? szValue : "";
}

std::string HomeFolder()
{
    std::string strHome = Environment("HOME");
    if (!strHome.empty())
        return strHome;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* pEntry = nullptr;
    // The call can succeed without finding a record, hence the check of pEntry. The strings lie in
    // buffer, so the result is copied out before it goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 && pEntry && pEntry->pw_dir)
        return pEntry->pw_dir;
    return "";
}

std::string WithoutTrailingSlash(std::string strPath)
{
    // Stops at one character, so the root "/" survives.
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// folder below home.
std::string BaseFolder(const char* szVariable, const char* szBelowHome)
{
    std::string strValue = Environment(szVariable);
    // A relative value is ignored and the default below home is used.
    if (!strValue.empty() && strValue[0] == '/')
        return WithoutTrailingSlash(strValue);
    std::string strHome = HomeFolder();
    return strHome.empty() ? "" : strHome + "/" + szBelowHome;
}

// A line of user-dirs.dirs: NAME="$HOME/Folder" or NAME="/absolute".
std::string UserFolder(const char* szKey, const char* szDefault)
{
    std::string strHome = HomeFolder();
    std::ifstream dirs(GetConfigFolder() + "/user-dirs.dirs");
    std::string strLine;
    std::string strPrefix = std::string(szKey) + "=\"";
    while (std::getline(dirs, strLine)) {
        if (strLine.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        size_t uEnd = strLine.rfind('"');
        // Catches a missing closing quote, where the last quote is the one in the prefix, and an
        // empty value.
        if (uEnd <= strPrefix.size())
            break;
        std::string strValue = strLine.substr(strPrefix.size(), uEnd - strPrefix.size());
        // With a home of /home/u, "$HOME/Docs/" becomes /home/u/Docs/ and is returned as
        // /home/u/Docs.
        if (strValue.compare(0, 5, "$HOME") == 0)
            strValue = strHome + strValue.substr(5);
        if (!strValue.empty() && strValue[0] == '/')
            return WithoutTrailingSlash(strValue);
        // The first line with the key decides; an unusable value leads to the default.
        break;
    }
    return strHome.empty() ? "" : strHome + "/" + szDefault;
}

} // namespace

std::string GetDataFolder()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string GetConfigFolder()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string GetDocumentsFolder()
{
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string GetPicturesFolder()
{
    return UserFolder("XDG_PICTURES_DIR", "Pictures");
}

std::string GetUserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* pEntry = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 && pEntry && pEntry->pw_name)
        return pEntry->pw_name;
    return Environment("USER");
}

std::string GetExecutablePath()
{
    std::vector<char> buffer(4096);
    ssize_t iLength = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts long paths silently and adds no terminator, so a completely filled buffer
    // counts as a failure.
    if (iLength <= 0 || static_cast<size_t>(iLength) >= buffer.size())
        return "";
    return std::string(buffer.data(), static_cast<size_t>(iLength));
}

} // namespace Platform::Shell
