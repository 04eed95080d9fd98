#include "TOK/App/appUserPaths.h"

#include <filesystem>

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

// What start-up may have mounted below and beside the user folders, the
// later mounts first, so a mount inside another goes before it.
constexpr const char* kUserMounts[] = {"Shaders/GFX", "write", "AppData/CurrentUser", "Data/TOK", "MyDocuments",
                                       "AppData"};

// The folder of the source tree (its shaders, its engine scripts) in the
// nearest folder above the program's real one that has it; empty when none
// does, as for an installed game.
std::string FindSourceTreeFolder(const char* szFolder)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::canonical(BAS::GetExecDirectory(), error);
    if (error)
        return "";
    for (;; folder = folder.parent_path()) {
        std::error_code missing;
        if (std::filesystem::is_directory(folder / szFolder, missing))
            return WithPathSeparator((folder / szFolder).string());
        if (folder == folder.parent_path())
            return "";
    }
}

// The data's own folder of that name, else the source tree's.
bool MountFromSourceTree(const char* szName, const char* szFolder)
{
    if (BAS::FSExists(szName))
        return true;
    const std::string strFolder = FindSourceTreeFolder(szFolder);
    if (strFolder.empty()) {
        BAS_LOG(BAS::g_catDebug, "No %s in the data or the source tree", szName);
        return true;
    }
    return MountPath(strFolder, szName);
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
    if (!MountPath("write/" + BAS::GetGameDocumentsFolder(), "MyDocuments"))
        return false;
    return MountFromSourceTree("Shaders/GFX", "GFX/Shaders");
}

bool SetupUserPathsDeveloper(bool bAppDataToExeFolder)
{
    std::string strBase = WithPathSeparator(bAppDataToExeFolder ? std::string(BAS::GetExecDirectory())
                                                            : BAS::GetAppDataFolder());
    if (!MountPath("write/" + strBase, "AppData"))
        return false;
    if (!MountPath("write/" + strBase + "Pictures/", "MyDocuments"))
        return false;
    // The log's start names the player's folder; a developer's is this one.
    BAS_LOG(BAS::g_catDebug, "MyDocs folder (developer): %sPictures/", strBase.c_str());
    return MountFromSourceTree("Shaders/GFX", "GFX/Shaders");
}

bool SelectUserPaths()
{
    g_bDeveloper = IsIniTrue(g_Config->Get("System", "Developer"));
    bool bAppDataToExeFolder = IsIniTrue(g_Config->Get("System", "AppDataToExeFolder"));
    return g_bDeveloper ? SetupUserPathsDeveloper(bAppDataToExeFolder) : SetupUserPaths(bAppDataToExeFolder);
}

void MountEngineScripts()
{
    MountFromSourceTree("Data/TOK", "TOK/Scripts");
}

void UnmountUserPaths()
{
    BAS::RCPtr<BAS::IDispatchFS> pTable = FindMountTable();
    if (!pTable)
        return;
    for (const char* szName : kUserMounts) {
        try {
            pTable->Unmount(szName);
        } catch (const BAS::FS::ExPathNotFound&) {
            // An optional mount that this run did not make, or made no more.
        } catch (const BAS::FS::Exception&) {
            BAS_LOG_ERROR(BAS::g_catDebug, "Can't unregister TransFS: %s", szName);
        }
    }
}
