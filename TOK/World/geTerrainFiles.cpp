// The grid files of a realm and its terrain.ini. Grid files are opened raw so
// that the size test sees the stored bytes, not what the decompressing file
// system would make of a raw grid that happens to begin with a codec tag.
#include "TOK/World/geTerrainFiles.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkPageCompress.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geTerrainGrass.h"
#include "TOK/World/geTerrainTypes.h"

namespace TOK {

// Reads and writes the terrain's grids, raw or page-compressed, and the ini that describes them.
// Terrain::Load drives the reading: ReadTerrainIni yields the size and the delta flag, Resize
// allocates zero-filled grids, and each file then fills a grid whose byte size its content must
// match. Visible heights stored as a delta need the ground heights first, and the derived
// passability bits come last. Saving goes through SaveRawGridFile, or through its uncompressed
// counterpart, whose output the reader recognises by length.
static_assert(std::endian::native == std::endian::little, "grid files are read straight into the grids");

namespace {

constexpr uint32_t kGridReadMode = BAS::FS::omRead | BAS::FS::omShareRead | BAS::FS::omRaw;
constexpr uint32_t kGridWriteMode = BAS::FS::omRead | BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate |
                                    BAS::FS::omShareRead | BAS::FS::omShareWrite;
constexpr uint32_t kPlainWriteMode = BAS::FS::omRead | BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;
constexpr uint32_t kLZISPageSize = 0x8000;
constexpr uint32_t kLZISLevel = 2;

// Does not return, so callers need no branch after it. Its ExTerrain passes through the catch in
// ReadRawGridBlock, which takes only the page-compression format error.
[[noreturn]] void RefuseGridFile(const char* szPath, uint32_t uStored, uint32_t uExpected)
{
    BAS_THROW(ExTerrain, BAS::FormatString("Terrain file %s: %u bytes is neither the raw grid of %u bytes nor an "
                                           "LZIS file of that content",
                                           szPath, uStored, uExpected));
}

// The grid's current size is the expected content size, so a grid must be resized before it is
// loaded: 513 x 513 heights make 526338 bytes.
uint32_t GridBytes(const std::vector<uint16_t>& grid)
{
    return static_cast<uint32_t>(grid.size() * sizeof(uint16_t));
}

uint32_t GridBytes(const std::vector<uint8_t>& grid)
{
    return static_cast<uint32_t>(grid.size());
}

template <class T>
void LoadGrid(const std::string& strPath, std::vector<T>& grid)
{
    LoadRawGridFile(GridBytes(grid), strPath.c_str(), grid.data());
}

template <class T>
void SaveGrid(const std::string& strPath, const std::vector<T>& grid)
{
    SaveRawGridFile(strPath.c_str(), GridBytes(grid), grid.data());
}

// XOR undoes itself, so this both makes the delta and applies it: 1000 ^ 1003 is 3, and 1000 ^ 3
// is 1003 again. The second grid must be at least as long as the first.
std::vector<uint16_t> XorGrids(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    std::vector<uint16_t> result(a.size());
    for (size_t k = 0; k < a.size(); ++k)
        result[k] = static_cast<uint16_t>(a[k] ^ b[k]);
    return result;
}

// The page-compressed header (tag, content size, page size) before the file
// is opened: a page buffer is allocated at the page size, and no grid needs a
// page larger than itself or than the writers' pages.
bool IsLZISGrid(BAS::IBlock& stored, uint32_t uSize)
{
    uint32_t header[3];
    if (stored.GetSize() < sizeof header)
        return false;
    stored.Read(0, header, sizeof header);
    return header[0] == BAS::kTagLZIS && header[1] == uSize && header[2] <= std::max(uSize, kLZISPageSize);
}

} // namespace

void LoadRawGridFile(uint32_t uSize, const char* szPath, void* pGrid)
{
    // Without a block the grid is left as it was and nothing is thrown; after Terrain::Resize that
    // means zeros.
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, kGridReadMode);
    if (pFile)
        ReadRawGridBlock(pFile, uSize, szPath, pGrid);
}

void ReadRawGridBlock(const BAS::RCPtr<BAS::IBlock>& pStored, uint32_t uSize, const char* szName, void* pGrid)
{
    uint32_t uStored = pStored->GetSize();
    // The length decides before any byte is looked at, so a raw grid whose first values equal the
    // LZIS tag is still read as raw.
    if (uStored == uSize) {
        pStored->Read(0, pGrid, uSize);
        return;
    }
    if (!IsLZISGrid(*pStored, uSize))
        RefuseGridFile(szName, uStored, uSize);
    try {
        BAS::RCPtr<BAS::IBlock> pContent = BAS::OpenLZISBlock(pStored);
        if (pContent->GetSize() != uSize)
            RefuseGridFile(szName, uStored, uSize);
        pContent->Read(0, pGrid, uSize);
    } catch (const BAS::CPageCompressBlock::ExInvalidFormat&) {
        RefuseGridFile(szName, uStored, uSize);
    }
}

void SaveRawGridFile(const char* szPath, uint32_t uSize, const void* pGrid)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateLZISBlock(BAS::FSOpen(szPath, kGridWriteMode), kLZISPageSize, kLZISLevel);
    pBlock->SetSize(uSize);
    pBlock->Write(0, pGrid, uSize);
    pBlock->Flush();
}

void SaveRawGridFileUncompressed(uint32_t uSize, const char* szPath, const void* pGrid)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(szPath, kPlainWriteMode);
    // The stored length has to equal the grid's size, since ReadRawGridBlock knows a raw file by
    // that alone.
    pBlock->SetSize(uSize);
    pBlock->Write(0, pGrid, uSize);
    pBlock->Flush();
}

std::string TerrainIniPath(const std::string& strVisiblePath)
{
    size_t uSlash = strVisiblePath.rfind('/');
    std::string strFolder = uSlash == std::string::npos ? std::string() : strVisiblePath.substr(0, uSlash);
    return strFolder + "/terrain.ini";
}

void ReadTerrainIni(const std::string& strVisiblePath, Terrain& terrain, int32_t* pWidth, int32_t* pHeight,
                    bool* pXored)
{
    *pWidth = *pHeight = kDefaultVerts;
    *pXored = false;
    std::string strIniPath = TerrainIniPath(strVisiblePath);
    // Returning here also leaves the terrain's base layer as it was.
    if (!BAS::FSExists(strIniPath.c_str()))
        return;
    BAS::RCPtr<BAS::IIni> pIni = BAS::LoadIniFile(strIniPath.c_str());
    int32_t w = pIni->GetInt("Size", "Width");
    int32_t h = pIni->GetInt("Size", "Height");
    *pXored = pIni->GetInt("VisibleHeight", "XORed") != 0;
    // A missing key or an unlisted name leaves layer 0; the loop has no early exit, so of equal
    // names the last index wins.
    terrain.m_nBaseLayer = 0;
    if (pIni->HasKey("Textures", "BaseLayer")) {
        std::string strBase = pIni->Get("Textures", "BaseLayer");
        for (int32_t p = 0; p < GetTerrainTypeCount(); ++p)
            if (GetTerrainTypeName(p) == strBase)
                terrain.m_nBaseLayer = p;
    }
    // Both values must be positive to count: a width of 1025 with a height of 0 gives 513 x 513.
    if (w > 0 && h > 0) {
        if (!IsValidTerrainSize(w, h))
            BAS_THROW(ExTerrain, BAS::FormatString("%s: a terrain of %d x %d vertices is not supported",
                                                   strIniPath.c_str(), w, h));
        *pWidth = w;
        *pHeight = h;
    }
}

void Terrain::Load(const std::string& strHeightPath, const std::string& strVisiblePath, const std::string& strWaterPath,
                   const std::string& strTypePath, const std::string& strRoadPath)
{
    int32_t w, h;
    bool bXored;
    ReadTerrainIni(strVisiblePath, *this, &w, &h, &bXored);
    Resize(w, h);
    RebuildGrassClasses();
    LoadGrid(strHeightPath, m_pHeight);
    MarkHeightsDirty(MapBox());
    // With one file for both grids the content is the heights themselves; treating it as a delta
    // would XOR them with themselves and give all zeros.
    bXored = bXored && strHeightPath != strVisiblePath;
    LoadVisibleHeights(strVisiblePath, bXored, true);
    LoadWater(strWaterPath);
    LoadTypes(strTypePath);
    LoadRoads(strRoadPath);
    // LoadRoads replaces the whole passability grid, derived bits included, so they are recomputed
    // after it, with heights and water already in place.
    UpdateSlopePassability(MapBox());
    MarkPassabilityDirty(MapBox());
}

void Terrain::LoadVisibleHeights(const std::string& strPath, bool bXored, bool bVisible)
{
    if (!bVisible) {
        LoadGrid(strPath, m_pHeight);
    } else if (!bXored) {
        LoadGrid(strPath, m_pVisibleHeight);
    } else {
        // The delta starts as zeros, so when no file opens the visible heights become equal to the
        // ground heights, which must be loaded already.
        std::vector<uint16_t> delta(m_pHeight.size());
        LoadGrid(strPath, delta);
        m_pVisibleHeight = XorGrids(m_pHeight, delta);
    }
    MarkHeightsDirty(MapBox());
}

void Terrain::LoadWater(const std::string& strPath)
{
    LoadGrid(strPath, m_pWater);
    // Water has no dirty box of its own and shares the one of the heights.
    MarkHeightsDirty(MapBox());
}

void Terrain::LoadTypes(const std::string& strPath)
{
    LoadGrid(strPath, m_pType);
    // The file holds one type grid; the shown one restarts as its copy, and SaveTypes writes only
    // the former.
    m_pTypeShown = m_pType;
    MarkTypesDirty(MapBox());
}

void Terrain::LoadRoads(const std::string& strPath)
{
    LoadGrid(strPath, m_pPass);
    MarkPassabilityDirty(MapBox());
}

void Terrain::SaveWater(const std::string& strPath) const
{
    SaveGrid(strPath, m_pWater);
}

void Terrain::SaveTypes(const std::string& strPath) const
{
    SaveGrid(strPath, m_pType);
}

void Terrain::SaveRoads(const std::string& strPath) const
{
    SaveGrid(strPath, m_pPass);
}

void Terrain::SaveHeightsUncompressed(const std::string& strPath, bool bVisible) const
{
    const std::vector<uint16_t>& grid = bVisible ? m_pVisibleHeight : m_pHeight;
    SaveRawGridFileUncompressed(GridBytes(grid), strPath.c_str(), grid.data());
}

void Terrain::WriteTerrainIni(const std::string& strPath, bool bXored) const
{
    if (bXored)
        SaveGrid(strPath, XorGrids(m_pHeight, m_pVisibleHeight));
    else
        SaveGrid(strPath, m_pHeight);
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->Set("Size", "Width", BAS::FormatString("%d", m_nVertsX).c_str());
    pIni->Set("Size", "Height", BAS::FormatString("%d", m_nVertsY).c_str());
    pIni->Set("VisibleHeight", "XORed", BAS::FormatString("%d", bXored ? 1 : 0).c_str());
    // Stored by name, so ReadTerrainIni finds the layer again even when its index in the type list
    // has changed.
    pIni->Set("Textures", "BaseLayer", GetTerrainTypeName(m_nBaseLayer).c_str());
    // A failed ini save is logged, not thrown; the grid file written above stays.
    if (!pIni->Save(TerrainIniPath(strPath).c_str()))
        BAS_LOG(BAS::g_catDebug, "Failed to save terrain.ini");
}

} // namespace TOK
