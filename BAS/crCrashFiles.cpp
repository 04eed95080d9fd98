/*
 * Keeps the log of a crashed run: renames it in place to a free ".crash" name, then copies it into
 * the crash folder, in a subfolder named after the crashing function when one is known. The rename
 * is recorded in the shared debug paths, so the copy reads the file under its new name.
 */
#include "BAS/crCrashFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "BAS/crCrashReport.h"
#include "BAS/crLogFile.h"
#include "BAS/crSystem.h"

namespace BAS {
namespace {

bool Exists(const std::string& strPath)
{
    struct stat info;
    return ::stat(strPath.c_str(), &info) == 0;
}

// An empty folder stays empty, so a name appended to it is relative to the current folder and not
// to the root.
std::string WithSlash(std::string strFolder)
{
    if (!strFolder.empty() && strFolder.back() != '/')
        strFolder += '/';
    return strFolder;
}

bool MakeFolder(const std::string& strFolder)
{
    std::error_code error;
    // The creation error is not looked at; what counts is whether the folder exists afterwards.
    std::filesystem::create_directories(strFolder, error);
    return std::filesystem::is_directory(strFolder, error);
}

// The log file's name without its folder and extension.
std::string BaseName(const std::string& strPath)
{
    size_t uSlash = strPath.find_last_of("/\\");
    std::string strName = uSlash == std::string::npos ? strPath : strPath.substr(uSlash + 1);
    size_t uDot = strName.rfind('.');
    return uDot == std::string::npos ? strName : strName.substr(0, uDot);
}

std::string FolderOf(const std::string& strPath)
{
    size_t uSlash = strPath.find_last_of('/');
    return uSlash == std::string::npos ? std::string() : strPath.substr(0, uSlash + 1);
}

} // namespace

std::string CrashFileName(const std::string& strFolder, const std::string& strBase, const char* szExtension)
{
    std::string strStem = WithSlash(strFolder) + GetUserName() + "-" + strBase;
    std::string strName = strStem + szExtension;
    // The first free name wins: "logs/user-game.crash", then "logs/user-game-1.crash", then
    // "logs/user-game-2.crash", so earlier crash files are kept.
    for (unsigned uCounter = 1; Exists(strName); ++uCounter)
        strName = strStem + "-" + std::to_string(uCounter) + szExtension;
    return strName;
}

std::string CrashFolderName(const std::string& strFunction)
{
    std::string strName = strFunction;
    for (char& c : strName)
        if (std::strchr("\\/:*?\"<>|", c))
            c = '_';
    return strName;
}

std::string StoreCrashFiles()
{
    DebugPaths& paths = GetDebugPaths();
    // Taken before the rename, which would otherwise put the user name into the copy's name twice.
    std::string strBase = BaseName(paths.strLogFileName);
    if (!paths.strLogFileName.empty() && Exists(paths.strLogFileName)) {
        std::string strCrashName = CrashFileName(FolderOf(paths.strLogFileName), strBase, ".crash");
        // If the rename fails, the path still names the old log and the copy below is made from
        // that.
        if (std::rename(paths.strLogFileName.c_str(), strCrashName.c_str()) == 0)
            paths.strLogFileName = strCrashName;
    }
    if (paths.strCrashFolder.empty())
        return {};
    std::string strCrashFolder = WithSlash(paths.strCrashFolder);
    if (!MakeFolder(strCrashFolder))
        return {};

    std::string strTarget = strCrashFolder;
    if (!GetCrashFunctionName().empty()) {
        std::string strSubfolder = strCrashFolder + CrashFolderName(GetCrashFunctionName());
        // When the subfolder cannot be made, the copy goes into the crash folder itself.
        if (MakeFolder(strSubfolder))
            strTarget = strSubfolder;
    }
    if (paths.strLogFileName.empty() || !Exists(paths.strLogFileName))
        return {};
    std::string strCopy = CrashFileName(strTarget, strBase, ".crash");
    std::error_code error;
    std::filesystem::copy_file(paths.strLogFileName, strCopy, std::filesystem::copy_options::overwrite_existing,
                               error);
    return error ? std::string() : strCopy;
}

} // namespace BAS
