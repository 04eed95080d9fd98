/*
 * Keeps the one open terrain pack in a function-local static, together with the file block it
 * lives in. Opening closes the previous pack first, then opens or creates the file, puts a block
 * pool on it and a pack file system on the pool. TerrainPackScope ties the close to a scope.
 */
#include "GFX/Terrain/trTerrainPack.h"

#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"

namespace GFX {

namespace {

constexpr uint32_t kPackExtents = 8;

struct OpenPack {
    BAS::RCPtr<BAS::IBlock> pFile;
    BAS::RCPtr<BAS::IFileSystem> pPack;
};

OpenPack& Current()
{
    static OpenPack s_pack;
    return s_pack;
}

} // namespace

BAS::RCPtr<BAS::IFileSystem> OpenTerrainPack(const std::string& strFolder)
{
    CloseTerrainPack();
    const std::string strPath = strFolder + "terrain.qpk";
    const bool bExists = BAS::FSExists(strPath.c_str());
    BAS::RCPtr<BAS::IBlock> pFile =
        BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omWrite | (bExists ? 0u : BAS::FS::omCreate));
    BAS::RCPtr<BAS::IPool> pPool = bExists ? BAS::OpenBlockPool(pFile) : BAS::CreateBlockPool(pFile, kPackExtents);
    // Stored only after the calls above have succeeded, so an exception from them leaves no pack
    // recorded as open.
    OpenPack& pack = Current();
    pack.pPack = BAS::CreatePackFS(pPool);
    pack.pFile = pFile;
    return pack.pPack;
}

void CloseTerrainPack()
{
    OpenPack& pack = Current();
    if (!pack.pPack) return;
    // Released even when the flush fails: the next open starts afresh.
    BAS::RCPtr<BAS::IFileSystem> pPack = std::move(pack.pPack);
    BAS::RCPtr<BAS::IBlock> pFile = std::move(pack.pFile);
    // Cleared before the flush, which may throw.
    pack = {};
    pPack->Flush();
    pPack = nullptr;
    pFile = nullptr;
}

TerrainPackScope::~TerrainPackScope()
{
    try {
        Close();
    } catch (const BAS::Exception&) {
        // The way out is already an error; the pack is released all the same.
    }
}

void TerrainPackScope::Close()
{
    if (!m_pPack) return;
    // Drops the scope's own reference first, so that it does not outlast the close; a second Close
    // then does nothing.
    m_pPack = nullptr;
    CloseTerrainPack();
}

} // namespace GFX
