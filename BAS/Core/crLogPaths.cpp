/*
 * Adjusts path strings and tests, creates or copies what they name on the host, reporting a failed
 * folder or copy as false.
 */
#include "BAS/Core/crLogPaths.h"

#include <sys/stat.h>

#include <filesystem>

namespace BAS {

std::string CappedPath(std::string strPath)
{
    if (strPath.size() > kDebugPathCapacity)
        strPath.resize(kDebugPathCapacity);
    return strPath;
}

std::string WithTrailingSlash(std::string strFolder)
{
    if (!strFolder.empty() && strFolder.back() != '/')
        strFolder += '/';
    return strFolder;
}

bool HostPathExists(const std::string& strPath)
{
    // Any stat failure counts as absent, and since stat follows links, so does a dangling link.
    struct stat info;
    return ::stat(strPath.c_str(), &info) == 0;
}

bool MakeHostFolders(const std::string& strFolder)
{
    std::error_code error;
    // create_directories also returns false for a folder that already existed, so its result is
    // ignored and is_directory decides.
    std::filesystem::create_directories(strFolder, error);
    return std::filesystem::is_directory(strFolder, error);
}

bool CopyHostFile(const std::string& strSource, const std::string& strTarget)
{
    std::error_code error;
    std::filesystem::copy_file(strSource, strTarget, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

std::string FirstFreeName(const std::string& strStem, const char* szExtension)
{
    std::string strName = strStem + szExtension;
    for (unsigned uCounter = 1; HostPathExists(strName); ++uCounter)
        strName = strStem + "-" + std::to_string(uCounter) + szExtension;
    return strName;
}

} // namespace BAS
