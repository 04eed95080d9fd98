/*
 * Keeps a terrain stroke as an undo step: the cells it covered, before and after, ready to be
 * written back either way. The constructors clip the stroke to the map, turn it into a grid
 * rectangle with exclusive ends and copy its rows out of the full grids. Write copies one set back
 * and marks the area dirty, provided the terrain still has the grid size the step was made for. A
 * stroke wholly off the map leaves an empty rectangle, which Write ignores.
 */
#include "TOK/Editor/edTerrainEditOps.h"

#include <algorithm>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kCell = TOK::kTileSize;

TOK::Terrain* TerrainOf(TOK::Realm* pRealm) { return pRealm ? pRealm->GetTerrain() : nullptr; }

// Copies between a full grid with iStride cells a row and a packed block holding just the
// rectangle. For x 2..5, y 1..3 and a stride of 10, packed cells 0..2 match grid cells 12..14 and
// 3..5 match 22..24.
template <typename T>
void CopyRows(const GridRect& rect, int32_t iStride, const T* pFrom, T* pTo, bool bIntoGrid)
{
    const size_t uWidth = static_cast<size_t>(rect.x1 - rect.x0);
    size_t uAt = 0;
    for (int32_t y = rect.y0; y < rect.y1; ++y, uAt += uWidth) {
        const size_t uGrid = static_cast<size_t>(y) * static_cast<size_t>(iStride) + static_cast<size_t>(rect.x0);
        if (bIntoGrid)
            std::memcpy(pTo + uGrid, pFrom + uAt, uWidth * sizeof(T));
        else
            std::memcpy(pTo + uAt, pFrom + uGrid, uWidth * sizeof(T));
    }
}

size_t CellsOf(const GridRect& rect)
{
    return rect.IsEmpty() ? 0 : static_cast<size_t>(rect.x1 - rect.x0) * static_cast<size_t>(rect.y1 - rect.y0);
}

} // namespace

// Once per operation: an undo queue kept across a terrain resize would
// otherwise repeat it at every step.
bool TerrainRectEditOp::GridMatches(int32_t nStoredX, int32_t nStoredY, int32_t nTerrainX, int32_t nTerrainY)
{
    // The stored rows are placed by the old row length, so in a grid of another size they would
    // land on the wrong cells.
    if (nStoredX == nTerrainX && nStoredY == nTerrainY)
        return true;
    if (!m_bSizeReported)
        BAS::Log(BAS::g_catDebug, "Editor: an undo step made for a %d x %d grid is not applied to a %d x %d terrain",
                 nStoredX, nStoredY, nTerrainX, nTerrainY);
    m_bSizeReported = true;
    return false;
}

// Returns false when stroke and map do not meet. A box that merely touches the map's edge still
// counts, as it may cover the vertices there.
bool ClipStrokeBox(const BAS::Box& stroke, int32_t iMapWidth, int32_t iMapHeight, BAS::Box& clipped)
{
    clipped = stroke.Intersection(BAS::Box({0, 0}, {iMapWidth, iMapHeight}));
    clipped.min.z = clipped.max.z = BAS::Point::kNoZ;
    return clipped.min.x <= clipped.max.x && clipped.min.y <= clipped.max.y;
}

// The + 1 makes the ends exclusive while keeping the vertex at or just before the maximum: from
// 2.25 to 4 cells gives 2..5, that is vertices 2, 3 and 4.
GridRect VertexRectOf(const BAS::Box& clipped)
{
    return {clipped.min.x / kCell, clipped.min.y / kCell, clipped.max.x / kCell + 1, clipped.max.y / kCell + 1};
}

// A maximum exactly on a tile border does not reach into the next tile, so 2.25 to 4 cells gives
// tiles 2 and 3 only. A box without width would then be empty, so it gets the tile it stands on.
// The cap at the tile count leaves nothing for a point on the far edge.
GridRect TileRectOf(const BAS::Box& clipped, int32_t iTilesX, int32_t iTilesY)
{
    auto end = [](int32_t iMin, int32_t iMax, int32_t iTiles) {
        const bool bPartial = iMax % kCell != 0 || iMax == iMin;
        return std::min(iMax / kCell + (bPartial ? 1 : 0), iTiles);
    };
    return {std::min(clipped.min.x / kCell, iTilesX), std::min(clipped.min.y / kCell, iTilesY),
            end(clipped.min.x, clipped.max.x, iTilesX), end(clipped.min.y, clipped.max.y, iTilesY)};
}

// The pointers lead into the terrain's own arrays, so they hold only until those are resized.
HeightGrids LiveHeightGrids(const TOK::Terrain& terrain)
{
    return {terrain.m_pHeight.data(), terrain.m_pVisibleHeight.data(), terrain.m_pWater.data()};
}

// A grid has one vertex more than tiles each way. Both sets of grids must have this size, since
// Copy steps through them by m_nVertsX.
HeightEditOp::HeightEditOp(const HeightGrids& before, const HeightGrids& after, const BAS::Box& stroke,
                           int32_t iMapWidth, int32_t iMapHeight)
    : m_nVertsX(iMapWidth / kCell + 1), m_nVertsY(iMapHeight / kCell + 1)
{
    if (!ClipStrokeBox(stroke, iMapWidth, iMapHeight, m_box)) {
        m_box = {};
        return;
    }
    m_rect = VertexRectOf(m_box);
    Copy(before, m_before);
    Copy(after, m_after);
}

void HeightEditOp::Copy(const HeightGrids& grids, Rows& rows) const
{
    const size_t n = CellsOf(m_rect);
    for (auto [pGrid, pRows] : {std::pair{grids.pHeight, &rows.height}, std::pair{grids.pVisibleHeight, &rows.visibleHeight},
                                std::pair{grids.pWater, &rows.water}}) {
        pRows->resize(n);
        CopyRows(m_rect, m_nVertsX, pGrid, pRows->data(), false);
    }
}

void HeightEditOp::Write(TOK::Realm* pRealm, const Rows& rows)
{
    TOK::Terrain* pTerrain = TerrainOf(pRealm);
    if (!pTerrain || m_rect.IsEmpty() ||
        !GridMatches(m_nVertsX, m_nVertsY, pTerrain->m_nVertsX, pTerrain->m_nVertsY))
        return;
    CopyRows(m_rect, m_nVertsX, rows.height.data(), pTerrain->m_pHeight.data(), true);
    CopyRows(m_rect, m_nVertsX, rows.visibleHeight.data(), pTerrain->m_pVisibleHeight.data(), true);
    CopyRows(m_rect, m_nVertsX, rows.water.data(), pTerrain->m_pWater.data(), true);
    // Follows the copying, so that whatever refreshes from the marked area finds the new heights.
    // Cached ground heights there are dropped because they were taken from the old ones.
    pTerrain->MarkHeightsDirty(m_box);
    TOK::DropGroundHeightCaches(m_box);
}

TypeEditOp::TypeEditOp(const uint8_t* pBefore, const uint8_t* pAfter, const BAS::Box& stroke, int32_t iMapWidth,
                       int32_t iMapHeight)
    : m_nTilesX(iMapWidth / kCell), m_nTilesY(iMapHeight / kCell)
{
    if (!ClipStrokeBox(stroke, iMapWidth, iMapHeight, m_box)) {
        m_box = {};
        return;
    }
    // Tiles rather than vertices here, so the rectangle can be empty for a stroke on the far edge;
    // the copies then hold nothing.
    m_rect = TileRectOf(m_box, m_nTilesX, m_nTilesY);
    const size_t n = CellsOf(m_rect);
    m_before.resize(n);
    m_after.resize(n);
    CopyRows(m_rect, m_nTilesX, pBefore, m_before.data(), false);
    CopyRows(m_rect, m_nTilesX, pAfter, m_after.data(), false);
}

void TypeEditOp::Write(TOK::Realm* pRealm, const std::vector<uint8_t>& rows)
{
    TOK::Terrain* pTerrain = TerrainOf(pRealm);
    if (!pTerrain || m_rect.IsEmpty() ||
        !GridMatches(m_nTilesX, m_nTilesY, pTerrain->m_nTilesX, pTerrain->m_nTilesY))
        return;
    // One set of rows goes into both type arrays, so the shown and the actual types agree within
    // the rectangle afterwards.
    CopyRows(m_rect, m_nTilesX, rows.data(), pTerrain->m_pTypeShown.data(), true);
    CopyRows(m_rect, m_nTilesX, rows.data(), pTerrain->m_pType.data(), true);
    pTerrain->MarkTypesDirty(m_box);
}

EditOpPtr CreateHeightEditOp(const HeightGrids& before, const HeightGrids& after, const BAS::Box& stroke,
                             int32_t iMapWidth, int32_t iMapHeight)
{
    return EditOpPtr(new HeightEditOp(before, after, stroke, iMapWidth, iMapHeight));
}

EditOpPtr CreateTypeEditOp(const uint8_t* pBefore, const uint8_t* pAfter, const BAS::Box& stroke, int32_t iMapWidth,
                           int32_t iMapHeight)
{
    return EditOpPtr(new TypeEditOp(pBefore, pAfter, stroke, iMapWidth, iMapHeight));
}

} // namespace EDIT
