// The terrain's save-game form: the ten counts, the grids as byte blocks and
// the grass section. The counts are checked against each other before any grid
// is allocated, so a damaged save cannot size the terrain beyond what it holds.
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainGrass.h"

namespace TOK {

namespace {

bool CountsAgree(const int32_t (&counts)[10])
{
    if (!IsValidTerrainSize(counts[0], counts[1]))
        return false;
    int32_t nTilesX = counts[0] - 1, nTilesY = counts[1] - 1;
    const int32_t derived[10] = {counts[0],
                                 counts[1],
                                 nTilesX,
                                 nTilesY,
                                 nTilesX * kTileSize / kPassCellSize,
                                 nTilesY * kTileSize / kPassCellSize,
                                 nTilesX * kTileSize / kGrassCellSize,
                                 nTilesY * kTileSize / kGrassCellSize,
                                 nTilesX * kTileSize,
                                 nTilesY * kTileSize};
    for (int k = 0; k < 10; ++k)
        if (counts[k] != derived[k])
            return false;
    return true;
}

template <class T>
void PersistGrid(BAS::IPersistStream& stream, std::vector<T>& grid)
{
    stream.PersistBytes(grid.data(), static_cast<uint32_t>(grid.size() * sizeof(T)));
}

} // namespace

void Terrain::Persist(BAS::IPersistStream& stream)
{
    stream.Tag("Terrain");
    int32_t counts[10] = {m_nVertsX, m_nVertsY, m_nTilesX, m_nTilesY, m_nCellsX,
                          m_nCellsY, m_nGrassX, m_nGrassY, m_nSizeX,  m_nSizeY};
    for (int32_t& iCount : counts)
        stream.Persist(iCount);
    if (!stream.IsWriting()) {
        if (!CountsAgree(counts))
            BAS_THROW(BAS::Persist::Exception);
        Resize(counts[0], counts[1]);
    }
    PersistGrid(stream, m_pHeight);
    PersistGrid(stream, m_pVisibleHeight);
    PersistGrid(stream, m_pWater);
    PersistGrid(stream, m_pType);
    PersistGrid(stream, m_pTypeShown);
    PersistGrid(stream, m_pPass);
    PersistGrass(stream, *this);
}

} // namespace TOK
