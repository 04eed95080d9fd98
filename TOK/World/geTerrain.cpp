// Sampling, area statistics, the main water level and the dirty boxes. All
// sampling is integer arithmetic on the grids, clamped to the map, with at
// most four grid reads a sample.
#include "TOK/World/geTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BAS/Core/crString.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geTerrainGrass.h"

namespace TOK {

namespace {

// To 0..iMax, and 0 when the map has no extent.
int32_t Clamp(int64_t v, int32_t iMax)
{
    // The minimum is taken first so that an iMax of -1, from a map size of 0, still ends at 0;
    // std::clamp would be undefined with its bounds reversed.
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(v, iMax)));
}

// Brings the 64-bit loop coordinates of the area scans back into a BAS::Point, saturating instead
// of wrapping to the far side of the map.
int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The z part is 1 before scaling, so the length is at least 1 and the division cannot fail; a flat
// slope gives (0, 0, 1).
BAS::Vector3f Normalized(float x, float y)
{
    float fLength = std::sqrt(x * x + y * y + 1.0f);
    return {x / fLength, y / fLength, 1.0f / fLength};
}

// The slope vector of a height function sampled 50 units either side.
template <class Height>
BAS::Vector3f NormalOf(const BAS::Point& p, Height height)
{
    // Low side minus high side, so the vector leans away from rising ground. The samples lie 100
    // units apart, hence the factor 0.01: heights of 200 and 300 along x give -1, and with no
    // slope in y the normal is about (-0.71, 0, 0.71).
    int32_t dx = int32_t(height(BAS::Point(p.x - 50, p.y))) - int32_t(height(BAS::Point(p.x + 50, p.y)));
    int32_t dy = int32_t(height(BAS::Point(p.x, p.y - 50))) - int32_t(height(BAS::Point(p.x, p.y + 50)));
    return Normalized(static_cast<float>(dx) * 0.01f, static_cast<float>(dy) * 0.01f);
}

} // namespace

// Throws on a bad size before changing anything. Otherwise the old contents are lost: the grids
// are allocated anew and zeroed, heights and water per vertex, types per tile, of which there is
// one fewer each way.
void Terrain::Resize(int32_t nVertsX, int32_t nVertsY)
{
    if (!IsValidTerrainSize(nVertsX, nVertsY))
        BAS_THROW(ExTerrain, BAS::FormatString("Invalid terrain size %d x %d", nVertsX, nVertsY));
    m_nVertsX = nVertsX;
    m_nVertsY = nVertsY;
    m_nTilesX = nVertsX - 1;
    m_nTilesY = nVertsY - 1;
    m_nCellsX = m_nTilesX * kTileSize / kPassCellSize;
    m_nCellsY = m_nTilesY * kTileSize / kPassCellSize;
    m_nGrassX = m_nTilesX * kTileSize / kGrassCellSize;
    m_nGrassY = m_nTilesY * kTileSize / kGrassCellSize;
    m_nSizeX = m_nTilesX * kTileSize;
    m_nSizeY = m_nTilesY * kTileSize;
    m_pHeight.assign(VertexCount(), 0);
    m_pVisibleHeight.assign(VertexCount(), 0);
    m_pWater.assign(VertexCount(), 0);
    m_pType.assign(TileCount(), 0);
    m_pTypeShown.assign(TileCount(), 0);
    m_pPass.assign(PassBytes(), 0);
    // Held to the end of the function, so the grass cells are replaced under the lock that guards
    // them.
    BAS::ScopedLock lock(&GetGrassLock());
    m_pGrassCells.assign(static_cast<size_t>(m_nGrassX) * static_cast<size_t>(m_nGrassY), GrassCell{});
}

// Reaches to m_nSizeX and m_nSizeY themselves, one unit beyond the last coordinate that sampling
// clamps to.
BAS::Box Terrain::MapBox() const
{
    return BAS::Box(BAS::Point(0, 0), BAS::Point(m_nSizeX, m_nSizeY));
}

// Two cells share a byte, the even i in the low half and the odd one in the high half: i = 5 in
// row 0 is the high half of byte 2. The indices are not clamped here; GetPassability clamps the
// point first.
uint8_t Terrain::PassBits(int32_t i, int32_t j) const
{
    uint8_t uByte = m_pPass[static_cast<size_t>(j) * static_cast<size_t>(m_nCellsX / 2) + static_cast<size_t>(i / 2)];
    return (i & 1) ? uint8_t(uByte >> 4) : uint8_t(uByte & 0x0F);
}

// Replaces one half of the byte and keeps the neighbouring cell: with 0xA3, an odd i and bits 5
// the byte becomes 0x53. Bits above the low four are dropped. Nothing is marked dirty;
// MarkPassabilityDirty does that.
void Terrain::SetPassBits(int32_t i, int32_t j, uint8_t uBits)
{
    uint8_t& uByte = m_pPass[static_cast<size_t>(j) * static_cast<size_t>(m_nCellsX / 2) + static_cast<size_t>(i / 2)];
    if (i & 1)
        uByte = uint8_t((uByte & 0x0F) | (uBits << 4));
    else
        uByte = uint8_t((uByte & 0xF0) | (uBits & 0x0F));
}

namespace {

// Where a point, clamped to the map, falls: the grid index of its cell's
// first corner and its offsets within the cell.
struct GridSpot {
    size_t i;
    uint32_t fx, fy;
};

GridSpot LocateOnGrid(const BAS::Point& point, const Terrain& terrain)
{
    // Clamping to size - 1 keeps the cell at most the last tile, so the corners one to the right
    // and one row down, which Interpolate reads, still exist.
    uint32_t x = static_cast<uint32_t>(Clamp(point.x, terrain.m_nSizeX - 1));
    uint32_t y = static_cast<uint32_t>(Clamp(point.y, terrain.m_nSizeY - 1));
    uint32_t cx = x / kTileSize, cy = y / kTileSize;
    return {cy * static_cast<size_t>(terrain.m_nVertsX) + cx, x - kTileSize * cx, y - kTileSize * cy};
}

// 0 for a grid not allocated.
uint16_t Interpolate(const std::vector<uint16_t>& grid, const GridSpot& spot, size_t uStride)
{
    if (grid.empty())
        return 0;
    const size_t i = spot.i;
    const uint32_t fx = spot.fx, fy = spot.fy;
    uint32_t h00 = grid[i], h10 = grid[i + 1], h01 = grid[i + uStride], h11 = grid[i + uStride + 1];
    // The cell is split along the diagonal from h00 to h11 and the point is blended within its
    // triangle. The weights are not negative and add up to kTileSize, so the result lies between
    // the corner heights and fits 16 bits. With h00 = 100, h10 = 200, h11 = 300, fx half a tile
    // and fy a quarter, it is 50 + 75 + 50 = 175. On the diagonal both formulas agree, so there is
    // no step.
    uint32_t uSum = fx > fy ? (fx - fy) * h10 + fy * h11 + (kTileSize - fx) * h00
                            : (fy - fx) * h01 + (kTileSize - fy) * h00 + fx * h11;
    return static_cast<uint16_t>(uSum / kTileSize);
}

} // namespace

// The grid must have this terrain's vertex layout, as the height and water grids do; only an empty
// one is caught, and gives 0.
uint16_t SampleHeightGrid(const BAS::Point& point, const Terrain& terrain, const std::vector<uint16_t>& grid)
{
    return Interpolate(grid, LocateOnGrid(point, terrain), static_cast<size_t>(terrain.m_nVertsX));
}

uint16_t GetSurfaceHeightAt(const Terrain& terrain, const BAS::Point& point)
{
    // Both grids share the cell: it is found once.
    const GridSpot spot = LocateOnGrid(point, terrain);
    const size_t uStride = static_cast<size_t>(terrain.m_nVertsX);
    // The higher is chosen after interpolation, at the point itself, so the shoreline runs where
    // the two sheets cross and not along cell edges. Ground 500 under water 800 gives 800; ground
    // 900 there gives 900.
    return std::max(Interpolate(terrain.m_pHeight, spot, uStride), Interpolate(terrain.m_pWater, spot, uStride));
}

BAS::Vector3f GetTerrainNormalAt(const BAS::Point& point, const Terrain& terrain)
{
    return NormalOf(point, [&](const BAS::Point& p) { return SampleHeightGrid(p, terrain, terrain.m_pHeight); });
}

// Over open water of one level this is straight up, whatever the ground below does;
// GetTerrainNormalAt follows the ground.
BAS::Vector3f GetSurfaceNormalAt(const BAS::Point& point, const Terrain& terrain)
{
    return NormalOf(point, [&](const BAS::Point& p) { return GetSurfaceHeightAt(terrain, p); });
}

uint8_t GetPassability(const Terrain& terrain, const BAS::Point& point)
{
    if (terrain.m_pPass.empty())
        return 0;
    int32_t x = Clamp(point.x, terrain.m_nSizeX - 1);
    int32_t y = Clamp(point.y, terrain.m_nSizeY - 1);
    return terrain.PassBits(x / kPassCellSize, y / kPassCellSize);
}

uint8_t GetTerrainTypeCell(const Terrain& terrain, const BAS::Point& point)
{
    if (terrain.m_pType.empty())
        return 0;
    int32_t x = Clamp(point.x, terrain.m_nSizeX - 1);
    int32_t y = Clamp(point.y, terrain.m_nSizeY - 1);
    // Types belong to tiles, so a row is m_nTilesX long, not m_nVertsX, and the tile's value is
    // taken without blending.
    return terrain.m_pType[static_cast<size_t>(y / kTileSize) * static_cast<size_t>(terrain.m_nTilesX) +
                           static_cast<size_t>(x / kTileSize)];
}

bool ClipBoxToMap(const Terrain& terrain, BAS::Box& box)
{
    box.Intersect(terrain.MapBox());
    // Both edges are inclusive: a box that only touches the border shrinks to a line and still
    // counts. On false the box has been clipped all the same and should not be used.
    return box.min.x <= box.max.x && box.min.y <= box.max.y;
}

// The minimum is of the ground alone, even with water included, while maximum and average use the
// higher of ground and water. Points off the map are clamped, so they count the border height
// again. Any of the three outputs may be null, and the average is cut to a whole number.
void HeightStatsInSquare(int32_t iRadius, const BAS::Point& centre, const Terrain& terrain, bool bIncludeWater,
                         uint16_t* pMin, uint16_t* pMax, uint16_t* pAvg)
{
    float fMin = 1.0e8f, fMax = 0.0f, fSum = 0.0f;
    int32_t nCount = 0;
    auto sample = [&](const BAS::Point& p) {
        float h = SampleHeightGrid(p, terrain, terrain.m_pHeight);
        float w = bIncludeWater ? SampleHeightGrid(p, terrain, terrain.m_pWater) : 0.0f;
        fMin = std::min(fMin, h);
        fMax = std::max(fMax, std::max(h, w));
        fSum += std::max(h, w);
        ++nCount;
    };
    // The loops would run zero times for a radius of 0 and leave nothing to divide the sum by, so
    // the centre alone is sampled.
    if (iRadius <= 0) {
        sample(centre);
    } else {
        // 64-bit counters keep centre plus or minus radius from overflowing. The far edge is left
        // out: radius 250 samples offsets -250, -150, -50, 50 and 150, so 25 points.
        for (int64_t y = int64_t(centre.y) - iRadius; y < int64_t(centre.y) + iRadius; y += 100)
            for (int64_t x = int64_t(centre.x) - iRadius; x < int64_t(centre.x) + iRadius; x += 100)
                sample(BAS::Point(ClampToInt32(x), ClampToInt32(y)));
    }
    if (pMin)
        *pMin = static_cast<uint16_t>(static_cast<int32_t>(fMin));
    if (pMax)
        *pMax = static_cast<uint16_t>(static_cast<int32_t>(fMax));
    if (pAvg)
        *pAvg = static_cast<uint16_t>(static_cast<int32_t>(fSum / static_cast<float>(nCount)));
}

// Tests points 100 units apart and stops at the first wet one, so water lying between them goes
// unnoticed. Radius 100 leaves the centre and the points 100 to the left and above; the corner
// fails, since 20000 is more than 10000. A radius of 0 tests nothing and gives false.
bool WaterInCircle(const Terrain& terrain, const BAS::Point& centre, int32_t iRadius)
{
    int64_t iRadius2 = int64_t(iRadius) * iRadius;
    for (int64_t x = int64_t(centre.x) - iRadius; x < int64_t(centre.x) + iRadius; x += 100)
        for (int64_t y = int64_t(centre.y) - iRadius; y < int64_t(centre.y) + iRadius; y += 100) {
            BAS::Point p(ClampToInt32(x), ClampToInt32(y));
            // Signed, because the water grid may lie below the ground, and an unsigned difference
            // would then look like deep water.
            int32_t iDepth = int32_t(SampleHeightGrid(p, terrain, terrain.m_pWater)) -
                             int32_t(SampleHeightGrid(p, terrain, terrain.m_pHeight));
            int64_t dx = x - centre.x, dy = y - centre.y;
            if (iDepth > 0 && dx * dx + dy * dy <= iRadius2)
                return true;
        }
    return false;
}

// A majority vote in one pass without a table of levels: equal levels add a vote, others cancel
// one, and a level met at zero votes takes over. Levels 300, 500, 500 end with 500. A level held
// by more than half of the wet vertices is sure to win; without one, the result depends on the
// order. The answer is cached until MarkHeightsDirty, and is 0 when nothing is wet.
uint16_t Terrain::GetMainWaterLevel()
{
    if (m_nWaterLevel != kWaterLevelUnknown)
        return m_nWaterLevel;
    uint16_t uCandidate = 0;
    int32_t iVotes = 0;
    for (size_t k = 0; k < m_pWater.size(); ++k) {
        uint16_t uWater = m_pWater[k];
        // Dry vertices have no vote. What passes is above 0, so it cannot match the initial
        // candidate by accident.
        if (uWater <= m_pHeight[k])
            continue;
        if (uWater == uCandidate)
            ++iVotes;
        else if (iVotes <= 0) {
            uCandidate = uWater;
            iVotes = 1;
        } else
            --iVotes;
    }
    m_nWaterLevel = uCandidate;
    return uCandidate;
}

// Multiplies in 64 bits before dividing, so 50000 * 100000 / 200000 gives 25000 although the
// product exceeds 32 bits; fractions are cut off. Marking the whole map also discards the cached
// water level, which has been scaled too. A divisor of 0 changes nothing.
void Terrain::ScaleHeights(int32_t iMul, int32_t iDiv)
{
    if (iDiv == 0)
        return;
    for (std::vector<uint16_t>* pGrid : {&m_pHeight, &m_pVisibleHeight, &m_pWater})
        for (uint16_t& uValue : *pGrid)
            uValue = static_cast<uint16_t>(int64_t(uValue) * iMul / iDiv);
    MarkHeightsDirty(MapBox());
}

// A box wholly off the map adds nothing: clipping it would turn the dirty
// box inside out.
void Terrain::GrowDirtyBox(BAS::Box& dirty, const BAS::Box& box)
{
    BAS::Box clipped = box;
    if (!ClipBoxToMap(*this, clipped)) return;
    // Covers reading and writing the box together, so a concurrent take cannot fall between them.
    std::lock_guard lock(m_dirtyLock.mutex);
    dirty.AddBox(clipped);
    // The new part is already clipped; this cuts back what the box may still hold from a larger
    // map, since Resize leaves the dirty boxes alone.
    ClipBoxToMap(*this, dirty);
}

// Must follow a direct change to the ground or water grid, or GetMainWaterLevel goes on answering
// its cached value. The level is forgotten even when the box lies off the map.
void Terrain::MarkHeightsDirty(const BAS::Box& box)
{
    GrowDirtyBox(m_boxHeightDirty, box);
    m_nWaterLevel = kWaterLevelUnknown;
}

void Terrain::MarkTypesDirty(const BAS::Box& box)
{
    GrowDirtyBox(m_boxTypeDirty, box);
}

void Terrain::MarkPassabilityDirty(const BAS::Box& box)
{
    GrowDirtyBox(m_boxPassDirty, box);
}

// Takes the box and discards it, so clearing goes through the same lock as marking; the terrain is
// returned for chaining.
Terrain& Terrain::ResetHeightsDirtyBox()
{
    TakeDirtyBox(m_boxHeightDirty);
    return *this;
}

Terrain& Terrain::ResetTypesDirtyBox()
{
    TakeDirtyBox(m_boxTypeDirty);
    return *this;
}

Terrain& Terrain::ResetPassabilityDirtyBox()
{
    TakeDirtyBox(m_boxPassDirty);
    return *this;
}

BAS::Box Terrain::TakeHeightsDirtyBox() { return TakeDirtyBox(m_boxHeightDirty); }

BAS::Box Terrain::TakeTypesDirtyBox() { return TakeDirtyBox(m_boxTypeDirty); }

BAS::Box Terrain::TakePassabilityDirtyBox() { return TakeDirtyBox(m_boxPassDirty); }

// Copies and empties the box under one lock, so a change marked meanwhile lands either in this
// result or in the next one and is not lost. A second take with no marking between gets a default
// box.
BAS::Box Terrain::TakeDirtyBox(BAS::Box& dirty)
{
    std::lock_guard lock(m_dirtyLock.mutex);
    const BAS::Box taken = dirty;
    dirty = BAS::Box();
    return taken;
}

} // namespace TOK
