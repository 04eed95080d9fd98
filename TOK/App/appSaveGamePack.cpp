/*
 * Builds the layers of a save file and mounts the pack on top, holding one save at a time in
 * s_pack and g_SaveFileBlock. Opening drops the previous save, then stacks file block, content
 * block, pool and pack. A non-empty strTemp marks a save under creation, which ends in
 * CommitSaveGamePack or DiscardSaveGamePack. Plain unmounting takes the discard path while that
 * mark is set.
 */
#include "TOK/App/appSaveGamePack.h"

#include "BAS/Files/blkLZIS.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "TOK/App/appUserPaths.h"
#include "TOK/Script/luaReadOrReport.h"
#include "lua.h"

BAS::RCPtr<BAS::IBlock> g_SaveFileBlock;

namespace {

constexpr uint32_t kOpenMode = 0x33;
constexpr uint32_t kCreateMode = 0x3F;
constexpr uint32_t kPageSize = 0x8000;
constexpr uint32_t kLevel = 2;
constexpr uint32_t kExtents = 8;

// What lies under the mounted pack, kept so that a new save can be written
// out layer by layer before its file is renamed.
struct SaveGamePack {
    // The decompressing block, or the file block itself when the file holds a plain pool.
    BAS::RCPtr<BAS::IBlock> pContent;
    BAS::RCPtr<BAS::IPool> pPool;
    BAS::RCPtr<BAS::IFileSystem> pPack;
    // Set while a save is being created: its final and temporary paths.
    std::string strTarget;
    std::string strTemp;
};

SaveGamePack s_pack;

BAS::IDispatchFS& MountTable()
{
    BAS::RCPtr<BAS::IDispatchFS> pTable = FindMountTable();
    // As an exception, a missing table makes opening a save fail and unmounting log an error, with
    // no test at the callers.
    if (!pTable) BAS_THROW(BAS::FS::Exception);
    return *pTable;
}

// Drops every reference; the layers write back what they hold as they go.
void Release()
{
    // The order runs from the top layer down, because a layer writes back into the one below it,
    // which must still be there.
    s_pack.pPack = nullptr;
    s_pack.pPool = nullptr;
    s_pack.pContent = nullptr;
    g_SaveFileBlock = nullptr;
}

void Unmount()
{
    // A null file block means nothing is mounted, so a repeated call does nothing. A failed
    // unmount is logged and swallowed, so that callers still reach Release.
    if (!g_SaveFileBlock) return;
    try {
        MountTable().Unmount(kSaveMount);
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Unmounting %s failed", kSaveMount);
    }
}

void DeleteQuietly(const std::string& strPath)
{
    try {
        if (BAS::FSExists(strPath.c_str())) BAS::FSDelete(strPath.c_str());
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Could not delete %s", strPath.c_str());
    }
}

void OpenLayers(const char* szPath, bool bCreate)
{
    g_SaveFileBlock = BAS::FSOpen(szPath, bCreate ? kCreateMode : kOpenMode);
    if (bCreate) {
        s_pack.pContent = BAS::CreateLZISBlock(g_SaveFileBlock, kPageSize, kLevel);
        s_pack.pPool = BAS::CreateBlockPool(s_pack.pContent, kExtents);
    } else {
        // A file of 1024 bytes is refused here, one of 1025 goes on to the format checks.
        if (g_SaveFileBlock->GetSize() < kMinSaveFileSize) BAS_THROW(BAS::FS::Exception);
        try {
            // Only the invalid format exception leads to the plain pool; other errors leave the
            // function and fail the opening.
            s_pack.pContent = BAS::OpenLZISBlock(g_SaveFileBlock);
        } catch (const BAS::CPageCompressBlock::ExInvalidFormat&) {
            s_pack.pContent = g_SaveFileBlock;
        }
        s_pack.pPool = BAS::OpenBlockPool(s_pack.pContent);
    }
    s_pack.pPack = BAS::CreatePackFS(s_pack.pPool);
    MountTable().Mount(s_pack.pPack, kSaveMount);
}

} // namespace

bool OpenSaveGamePack(const char* szPath, bool bCreate)
{
    UnmountSaveGamePack();
    const std::string strPath = szPath;
    const std::string strOpened = bCreate ? strPath + kSaveTempSuffix : strPath;
    try {
        OpenLayers(strOpened.c_str(), bCreate);
    } catch (const BAS::Exception&) {
        // Damage shows as any engine exception: the pool's, a codec's, the
        // file system's. The mount is never made before the layers stand.
        Release();
        if (bCreate) DeleteQuietly(strOpened);
        return false;
    }
    if (bCreate) {
        // The paths are recorded only once the layers stand, so a failed creation is never taken
        // for one in progress.
        s_pack.strTarget = strPath;
        s_pack.strTemp = strOpened;
    }
    return true;
}

bool UnmountSaveGamePack()
{
    if (!s_pack.strTemp.empty()) {
        DiscardSaveGamePack();
        return true;
    }
    Unmount();
    Release();
    return true;
}

bool CommitSaveGamePack()
{
    if (s_pack.strTemp.empty()) return false;
    // A copy, because the discard and the clearing below empty the member while the path is still
    // needed.
    const std::string strTarget = s_pack.strTarget;
    try {
        // Flushed from the pack down, since each flush may hand data to the layer below; the file
        // block goes last.
        s_pack.pPack->Flush();
        s_pack.pContent->Flush();
        g_SaveFileBlock->Flush();
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Writing the save %s failed", strTarget.c_str());
        DiscardSaveGamePack();
        return false;
    }
    const std::string strTemp = s_pack.strTemp;
    // The layers let go of the temporary file before it is renamed.
    Unmount();
    Release();
    s_pack.strTarget.clear();
    // Cleared before the reopening at the end: OpenSaveGamePack unmounts first, and with strTemp
    // still set that would discard a save already committed.
    s_pack.strTemp.clear();
    try {
        BAS::ReplaceFileByRename(strTemp.c_str(), strTarget.c_str());
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Replacing the save %s failed", strTarget.c_str());
        DeleteQuietly(strTemp);
        return false;
    }
    return OpenSaveGamePack(strTarget.c_str(), false);
}

void DiscardSaveGamePack()
{
    // The path is copied before it is cleared, and the file is deleted only after the layers,
    // which may still write on release, are gone.
    const std::string strTemp = s_pack.strTemp;
    Unmount();
    Release();
    s_pack.strTarget.clear();
    s_pack.strTemp.clear();
    if (!strTemp.empty()) DeleteQuietly(strTemp);
}

void RemoveStaleSaveTemporaries(const char* szFolder)
{
    for (const char* szPattern : {"*.sav.tmp", "*.save.tmp"}) {
        std::vector<std::string> stale;
        try {
            // The names are collected before the first deletion. A folder that cannot be listed
            // ends the clean-up, as the second pattern would search the same one.
            stale = BAS::EnumFiles(szFolder, szPattern);
        } catch (const BAS::FS::Exception&) {
            return;
        }
        for (const std::string& strPath : stale) {
            BAS_LOG(BAS::g_catDebug, "Removing %s, left by a save that did not finish", strPath.c_str());
            DeleteQuietly(strPath);
        }
    }
}

int LuaOpenAndMountSaveFile(lua_State* L)
{
    const char* szPath = nullptr;
    // Without a readable path the script gets no result at all, not false.
    if (!ReadLuaArgumentsOrReport(L, szPath)) return 0;
    lua_pushboolean(L, OpenSaveGamePack(szPath, false));
    return 1;
}

int LuaUnmountSaveFile(lua_State*)
{
    UnmountSaveGamePack();
    return 0;
}
