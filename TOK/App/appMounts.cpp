/*
 * Finds pack files, opens each as a file system and stacks them as layers under the global file
 * system. MountPacks drives it: MountPackFolder lists a folder, and MountPack opens, checks and
 * adds each pack. Packs are opened through the global file system, so MountPacks installs that
 * over the bare disk first and swaps the layers in at the end. Preloaded packs stay referenced in
 * g_PreloadedPacks until ReleasePreloadedPacks clears it.
 */
#include "TOK/App/appMounts.h"

#include <strings.h>

#include <algorithm>
#include <string_view>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crReg.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"
#include "BAS/Files/blkMemBlock.h"

std::vector<std::string> g_PackFolders;
std::vector<BAS::RCPtr<BAS::IBlock>> g_PreloadedPacks;

namespace {

constexpr std::string_view kPacksSwitch = "-packs:";
constexpr uint32_t kPackOpenMode = BAS::FS::omRead | BAS::FS::omShareRead | BAS::FS::omShareWrite;
constexpr uint32_t kPreloadGrowth = 256;
// More folders than any pack holds: a pack whose folders lead into each
// other never ends its walk.
constexpr size_t kMaxPackFolders = 1 << 16;

// Looks only at the file name, and case-sensitively: "Packs/preload_ui.qpk" matches,
// "preload/ui.qpk" does not.
bool IsPreloadPack(const std::string& strPath)
{
    size_t uSlash = strPath.find_last_of('/');
    size_t uNameStart = uSlash == std::string::npos ? 0 : uSlash + 1;
    return strPath.find("preload", uNameStart) != std::string::npos;
}

// Returns an empty list when the folder cannot be read, so the caller's loop simply does nothing.
std::vector<std::string> ListPacks(const std::string& strFolder, const std::string& strPrefix, bool bOptional)
{
    std::vector<std::string> paths;
    try {
        paths = BAS::EnumFiles(strFolder.c_str(), (strPrefix + "*.qpk").c_str());
    } catch (const BAS::FS::ExNotFound&) {
        if (bOptional)
            BAS_LOG(BAS::g_catDebug, "No pack folder %s", strFolder.c_str());
        else
            BAS_LOG_ERROR(BAS::g_catDebug, "error enumerating packfiles in %s", strFolder.c_str());
    } catch (const BAS::FS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "error enumerating packfiles in %s", strFolder.c_str());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every folder of the pack read once: a pack folder that cannot be read
// would make each later lookup through the layers fail, not only the
// pack's own.
void CheckPackFolders(BAS::IFileSystem& pack)
{
    // An explicit stack replaces recursion, so deep folders cost heap rather than call stack. The
    // walk starts at the root, named "".
    std::vector<std::string> pending{""};
    for (size_t uFolders = 0; !pending.empty(); ++uFolders) {
        // 65536 folders may be read; if one is still pending after that, the pack is refused.
        if (uFolders == kMaxPackFolders)
            BAS_THROW(BAS::FS::Exception);
        std::string strFolder = std::move(pending.back());
        pending.pop_back();
        for (BAS::RCPtr<BAS::FS::IEnum> pEnum = pack.FindFirst(strFolder.c_str()); pEnum->IsValid(); pEnum->Next()) {
            if (pEnum->GetAttributes() & BAS::FS::faFolder)
                pending.emplace_back(pEnum->GetPath());
        }
    }
}

BAS::RCPtr<BAS::IFileSystem> OpenCheckedPack(const BAS::RCPtr<BAS::IBlock>& pContainer)
{
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::OpenBlockPool(pContainer));
    // Checked before it is returned: a throw here leaves MountPack before Add, so a bad pack never
    // becomes a layer.
    CheckPackFolders(*pPack);
    return pPack;
}

void MountPack(BAS::IMultiFS& layers, const std::string& strPath)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), kPackOpenMode);
    if (!IsPreloadPack(strPath)) {
        layers.Add(OpenCheckedPack(pFile));
        return;
    }
    // A preload pack is copied whole into memory and mounted from there. The file reference is
    // dropped once the copy is complete.
    BAS::RCPtr<BAS::IBlock> pMemory = BAS::CreateMemBlock(kPreloadGrowth);
    BAS::CopyBlock(pFile, pMemory);
    pFile = nullptr;
    layers.Add(OpenCheckedPack(pMemory));
    // Reached only when the pack was mounted, so a failed one is not kept in memory.
    g_PreloadedPacks.push_back(pMemory);
}

} // namespace

std::vector<std::string> PackFoldersOfCommandLine()
{
    std::vector<std::string> folders;
    for (int i = 0; i < BAS::GetArgCount(); ++i) {
        std::string_view arg = BAS::GetArg(i);
        // The length test comes first because the comparison takes 7 characters from the
        // argument's data. "-PACKS:Mods/" yields "Mods/"; a bare "-packs:" yields an empty name.
        if (arg.size() >= kPacksSwitch.size() &&
            ::strncasecmp(arg.data(), kPacksSwitch.data(), kPacksSwitch.size()) == 0)
            folders.emplace_back(arg.substr(kPacksSwitch.size()));
    }
    return folders;
}

void MountPackFolder(const BAS::RCPtr<BAS::IMultiFS>& pLayers, const std::string& strFolder,
                     const std::string& strPrefix, bool bOptional)
{
    for (const std::string& strPath : ListPacks(strFolder, strPrefix, bOptional)) {
        // A damaged pack fails in the pool or the pack layer, which throw
        // more than file-system exceptions; the other packs still count.
        try {
            MountPack(*pLayers, strPath);
        } catch (const BAS::Exception&) {
            BAS_LOG_ERROR(BAS::g_catDebug, "could not mount pack file: %s", strPath.c_str());
        }
    }
}

void MountPacks(const std::vector<std::string>& packFolders)
{
    g_PackFolders = packFolders;
    BAS::RCPtr<BAS::IDispatchFS> pMounts = BAS::CreateDispatchFS();
    BAS::RCPtr<BAS::IMultiFS> pLayers = BAS::CreateMultiFS();
    BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::CreateWinFS();
    BAS::RCPtr<BAS::IBlockDecompressFS> pDecompress = BAS::CreateBlockDecompressFS(pMounts);
    BAS::RegisterPageCodecs(*pDecompress);

    // The packs themselves are read through the global file system, which
    // sees only the disk while they are mounted.
    pMounts->Mount(pDisk, "");
    BAS::SetGlobalFS(pDecompress);
    MountPackFolder(pLayers, "Packs/", "", true);
    // The language serves as a file name prefix: with "de", only packs matching "de*.qpk" are
    // mounted from here.
    MountPackFolder(pLayers, "Local/", BAS::GetRegistryLanguage(), true);
    MountPackFolder(pLayers, "Patches/", "", true);
    for (const std::string& strFolder : g_PackFolders)
        MountPackFolder(pLayers, strFolder, "", false);

    // The disk is added last so that loose files override every pack. The global file system wraps
    // pMounts, so changing the mounts is enough and it need not be installed again.
    pMounts->Unmount("");
    pLayers->Add(pDisk);
    pMounts->Mount(pLayers, "");
    pMounts->Mount(pDisk, "write");
}

void ReleasePreloadedPacks()
{
    g_PreloadedPacks.clear();
}
