// A realm folder made in memory from the input, loaded as a realm: loading
// ends in an engine exception or in a realm whose grids and maps agree with
// its terrain.ini. The input is a list of files, each a name byte (an index
// into the names below), a 16-bit little-endian length and the content.
#include <cstdint>
#include <cstring>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "TOK/World/geRealm.h"

namespace {

const char* const kNames[] = {"R/v.terrain", "R/v.visible.terrain", "R/v.type", "R/v.road",
                              "R/v.water",   "R/terrain.ini",       "R/b.terrain", "R/notes",
                              "R/v.terrain.bak", "R/sub/x.type"};

void Check(bool b)
{
    if (!b) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bQuiet = (BAS::SetDebuggerOutput(false), true);
    (void)s_bQuiet;
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    pPack->CreateDir("R/sub");
    for (size_t i = 0; i + 3 <= uSize;) {
        const char* szName = kNames[pData[i] % std::size(kNames)];
        const size_t uLength = std::min<size_t>(pData[i + 1] | size_t(pData[i + 2]) << 8, uSize - i - 3);
        BAS::RCPtr<BAS::IBlock> pFile = pPack->Open(szName, 0x4E);
        pFile->SetSize(uint32_t(uLength));
        pFile->Write(0, pData + i + 3, uint32_t(uLength));
        i += 3 + uLength;
    }
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(pPack, "");
    BAS::SetGlobalFS(pTable);
    try {
        TOK::Realm realm("R");
        const TOK::Terrain& terrain = *realm.m_pTerrain;
        Check(TOK::IsValidTerrainSize(terrain.m_nVertsX, terrain.m_nVertsY));
        Check(terrain.m_pHeight.size() == terrain.VertexCount() && terrain.m_pVisibleHeight.size() == terrain.VertexCount());
        Check(terrain.m_pType.size() == terrain.TileCount() && terrain.m_pPass.size() == terrain.PassBytes());
        Check(realm.m_pMap->GetSize().EqualXY(BAS::Point(terrain.m_nSizeX, terrain.m_nSizeY)));
        Check(realm.m_strFolder == "R/");
    } catch (const BAS::Exception&) {
    }
    BAS::ShutdownGlobalFS();
    return 0;
}
