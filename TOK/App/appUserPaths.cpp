#include "TOK/App/appUserPaths.h"

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crReg.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPathUtil.h"
#include "BAS/Files/fsTranslated.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appStartupIni.h"

namespace {

constexpr const char* kUserMounts[] = {"AppData", "MyDocuments", "Data/TOK", "AppData/CurrentUser", "write",
                                       "Shaders/GFX"};

// The folder two levels above the executable's, where the source tree keeps
// its shaders and engine scripts.
std::string SourceTreeFolder()
{
    std::string strFolder = BAS::GetExecDirectory();
    BAS::RemoveLastPathComponent(strFolder);
    BAS::RemoveLastPathComponent(strFolder);
    return strFolder;
}

void UnmountUserPath(BAS::IDispatchFS& table, const char* szName)
{
    try {
        table.Unmount(szName);
    } catch (const BAS::FS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Can't unregister TransFS: %s (not mounted?)", szName);
    }
}

bool MountShaders()
{
    if (BAS::FSExists("Shaders/GFX"))
        return true;
    return MountPath(SourceTreeFolder() + "GFX/Shaders/", "Shaders/GFX");
}

} // namespace

BAS::RCPtr<BAS::IDispatchFS> FindMountTable()
{
    for (BAS::RCPtr<BAS::IFileSystem> pFS = BAS::GetGlobalFS(); pFS; pFS = pFS->GetWrappedFS()) {
        if (auto* pTable = dynamic_cast<BAS::IDispatchFS*>(pFS.Get()))
            return pTable;
    }
    return nullptr;
}

std::string WithPathSeparator(std::string strPath)
{
    if (strPath.empty() || (strPath.back() != '/' && strPath.back() != '\\'))
        strPath += '/';
    return strPath;
}

bool MountPath(const std::string& strTarget, const char* szName)
{
    BAS::RCPtr<BAS::IDispatchFS> pTable = FindMountTable();
    if (pTable) {
        try {
            BAS::MountTranslated(pTable, szName, strTarget.c_str());
            return true;
        } catch (const BAS::FS::Exception&) {
        }
    }
    BAS_LOG_ERROR(BAS::g_catDebug, "Can't create path: %s", strTarget.c_str());
    return false;
}

bool SetupUserPaths(bool bAppDataToExeFolder)
{
    std::string strBase = bAppDataToExeFolder ? std::string(BAS::GetExecDirectory())
                                              : WithPathSeparator(BAS::GetAppDataFolder()) + BAS::GetRegistryAppName();
    if (!MountPath("write/" + WithPathSeparator(strBase), "AppData"))
        return false;
    std::string strDocuments = BAS::GetMyPicturesFolder();
    if (strDocuments.empty())
        strDocuments = BAS::GetMyDocumentsFolder();
    strDocuments = WithPathSeparator(WithPathSeparator(strDocuments) + BAS::GetRegistryAppName());
    if (!MountPath("write/" + strDocuments, "MyDocuments"))
        return false;
    return MountShaders();
}

bool SetupUserPathsDeveloper(bool bAppDataToExeFolder)
{
    std::string strBase = WithPathSeparator(bAppDataToExeFolder ? std::string(BAS::GetExecDirectory())
                                                            : BAS::GetAppDataFolder());
    if (!MountPath("write/" + strBase, "AppData"))
        return false;
    if (!MountPath("write/" + strBase + "Pictures/", "MyDocuments"))
        return false;
    return MountShaders();
}

bool SelectUserPaths()
{
    g_bDeveloper = IsIniTrue(g_Config->Get("System", "Developer"));
    bool bAppDataToExeFolder = IsIniTrue(g_Config->Get("System", "AppDataToExeFolder"));
    return g_bDeveloper ? SetupUserPathsDeveloper(bAppDataToExeFolder) : SetupUserPaths(bAppDataToExeFolder);
}

void MountEngineScripts()
{
    if (!BAS::FSExists("Data/TOK"))
        MountPath(SourceTreeFolder() + "TOK/Scripts/", "Data/TOK");
}

void UnmountUserPaths()
{
    BAS::RCPtr<BAS::IDispatchFS> pTable = FindMountTable();
    if (!pTable)
        return;
    for (const char* szName : kUserMounts)
        UnmountUserPath(*pTable, szName);
}
