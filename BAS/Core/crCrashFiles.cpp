/*
 * Works on the shared debug paths: StoreCrashFiles renames the log within its own folder, writes
 * the new name back to those paths and copies from there, so the copy finds its source whether or
 * not the rename worked. The crash report has to be written first, because it sets the function
 * name that picks the subfolder.
 */
#include "BAS/Core/crCrashFiles.h"

#include <cstdio>
#include <cstring>

#include "BAS/Core/crCrashReport.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crLogPaths.h"
#include "BAS/Core/crSystem.h"

namespace BAS {
namespace {

// The log file's name without its folder and extension.
std::string BaseName(const std::string& strPath)
{
    size_t uSlash = strPath.find_last_of("/\\");
    std::string strName = uSlash == std::string::npos ? strPath : strPath.substr(uSlash + 1);
    // Only the last dot counts: "logs/run.1.txt" gives "run.1".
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
    return FirstFreeName(WithTrailingSlash(strFolder) + GetUserName() + "-" + strBase, szExtension);
}

std::string CrashFolderName(const std::string& strFunction)
{
    std::string strName = strFunction;
    // strchr also finds the terminating zero of its set, hence the separate test for '\0'. "A::B"
    // becomes "A__B".
    for (char& c : strName)
        if (c != '\0' && std::strchr("\\/:*?\"<>|", c))
            c = '_';
    return strName;
}

std::string StoreCrashFiles()
{
    DebugPaths& paths = GetDebugPaths();
    // Taken before the rename, so the copy's name does not carry the user name twice.
    std::string strBase = BaseName(paths.strLogFileName);
    if (!paths.strLogFileName.empty() && HostPathExists(paths.strLogFileName)) {
        std::string strCrashName = CrashFileName(FolderOf(paths.strLogFileName), strBase, ".crash");
        if (std::rename(paths.strLogFileName.c_str(), strCrashName.c_str()) == 0)
            paths.strLogFileName = strCrashName;
    }
    if (paths.strCrashFolder.empty())
        return {};
    std::string strCrashFolder = WithTrailingSlash(paths.strCrashFolder);
    if (!MakeHostFolders(strCrashFolder))
        return {};

    std::string strTarget = strCrashFolder;
    // Without a known function, or when its subfolder cannot be made, the copy goes into the crash
    // folder itself.
    if (!GetCrashFunctionName().empty()) {
        std::string strSubfolder = strCrashFolder + CrashFolderName(GetCrashFunctionName());
        if (MakeHostFolders(strSubfolder))
            strTarget = strSubfolder;
    }
    if (paths.strLogFileName.empty() || !HostPathExists(paths.strLogFileName))
        return {};
    std::string strCopy = CrashFileName(strTarget, strBase, ".crash");
    return CopyHostFile(paths.strLogFileName, strCopy) ? strCopy : std::string();
}

} // namespace BAS
