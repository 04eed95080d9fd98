#pragma once
// The terrain of one realm: plain grids over the realm's rectangle and the
// dirty boxes that other parts poll. A vertex lies every 200 units, a
// passability cell every 50 (two cells a byte, even x in the low nibble), a
// grass cell every 3200. Water exists at a vertex exactly when its water height
// is above its ground height. Sampling clamps to the map instead of failing.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crPoint.h"

namespace BAS {
class IPersistStream;
}

namespace TOK {

// Passability bits of a cell.
inline constexpr uint8_t kPassBlocked = 8;
inline constexpr uint8_t kPassNotDeepWater = 4;
inline constexpr uint8_t kPassBridge = 2;
inline constexpr uint8_t kPassGate = 1;

inline constexpr int32_t kTileSize = 200;
inline constexpr int32_t kPassCellSize = 50;
inline constexpr int32_t kGrassCellSize = 3200;
inline constexpr int32_t kDefaultVerts = 513;
inline constexpr uint16_t kWaterLevelUnknown = 0xFFFF;
// The stamping tables hold 8192 rows of 50-unit cells, 2048 tiles.
inline constexpr int32_t kMaxVerts = 2049;

constexpr bool IsValidTerrainSize(int32_t nVertsX, int32_t nVertsY)
{
    return nVertsX >= 2 && nVertsY >= 2 && nVertsX <= kMaxVerts && nVertsY <= kMaxVerts;
}

// Packed grass instances of one grass cell.
using GrassCell = std::vector<uint32_t>;

// A world-space triangle of an object surface; a corner's z may be unset.
struct StampTriangle {
    BAS::Point p0, p1, p2;
};

struct GrassCellRef {
    uint32_t x;
    uint32_t y;
    bool operator==(const GrassCellRef&) const = default;
};

class Terrain {
public:
    Terrain() = default;

    // Sets the counts and replaces every grid by a zero-filled one; a size
    // outside IsValidTerrainSize throws ExTerrain.
    void Resize(int32_t nVertsX, int32_t nVertsY);

    // The map rectangle, without z.
    BAS::Box MapBox() const;
    // Valid object positions: 0 <= x < width and 0 <= y < height.
    bool IsInBounds(const BAS::Point& p) const { return p.x >= 0 && p.x < m_nSizeX && p.y >= 0 && p.y < m_nSizeY; }
    uint32_t VertexCount() const { return static_cast<uint32_t>(m_nVertsX) * static_cast<uint32_t>(m_nVertsY); }
    uint32_t TileCount() const { return static_cast<uint32_t>(m_nTilesX) * static_cast<uint32_t>(m_nTilesY); }
    uint32_t PassBytes() const { return static_cast<uint32_t>(m_nCellsX / 2) * static_cast<uint32_t>(m_nCellsY); }

    // The water height that most wet vertices share, cached until the next
    // height or water change; 0 without water.
    uint16_t GetMainWaterLevel();
    // Every height, visible height and water value times mul / div; a divisor
    // of 0 changes nothing.
    void ScaleHeights(int32_t iMul, int32_t iDiv);
    // Recomputes the derived bits of the cells under the box.
    void UpdateSlopePassability(const BAS::Box& box);

    void MarkHeightsDirty(const BAS::Box& box);
    void MarkTypesDirty(const BAS::Box& box);
    void MarkPassabilityDirty(const BAS::Box& box);
    BAS::Box GetHeightsDirtyBox() const { return m_boxHeightDirty; }
    BAS::Box GetTypesDirtyBox() const { return m_boxTypeDirty; }
    BAS::Box GetPassabilityDirtyBox() const { return m_boxPassDirty; }
    Terrain& ResetHeightsDirtyBox();
    Terrain& ResetTypesDirtyBox();
    Terrain& ResetPassabilityDirtyBox();
    // The box and its reset in one step under the marks' lock, so an edit
    // marked on another thread meanwhile lands in the box or in the next one.
    BAS::Box TakeHeightsDirtyBox();
    BAS::Box TakeTypesDirtyBox();
    BAS::Box TakePassabilityDirtyBox();

    // The nibble of a cell, the grid unchecked.
    uint8_t PassBits(int32_t i, int32_t j) const;
    void SetPassBits(int32_t i, int32_t j, uint8_t uBits);

    // Surface stamping (see geTerrainStamp.cpp): restore copies the base grid
    // back under the triangles.
    static void StampTrianglesVisibleHeights(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                             bool bRestore);
    // The type of triangle k is pTypes[k].
    static void StampTrianglesTiles(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                    const uint8_t* pTypes, bool bRestore);
    // Every covered nibble becomes (nibble & keepMask) | value.
    static void StampTrianglesPassability(int32_t nCount, const StampTriangle* pTriangles, Terrain& terrain,
                                          uint8_t uKeepMask, uint8_t uValue);

    // Edits (see geTerrainEdits.cpp). Heights are set inside the inner radius
    // and blend to the old ones at the outer; the last vertex column and row
    // are never edited.
    void SetHeightCircle(int32_t iOuterRadius, const BAS::Point& centre, int32_t iInnerRadius, int32_t iValue);
    void SetTypeCircle(int32_t iRadius, const BAS::Point& centre, uint8_t uType);
    // flatType where the surface normal's z is above 0.3535, steepType elsewhere.
    void SetTypeCircleBySlope(int32_t iRadius, const BAS::Point& centre, uint8_t uFlatType, uint8_t uSteepType);
    // Both type grids and the base layer; unmapped values stay.
    void RemapTypes(const std::map<uint8_t, uint8_t>& remap);
    // Blocking sets the blocked bit; unblocking clears it.
    void EditPassCircle(int32_t iRadius, const BAS::Point& centre, bool bBlock);
    void EditPassBox(const BAS::Box& box, bool bBlock);

    // Ray tests (see geTerrainRay.cpp): the first ground point along the ray
    // from an origin at or above the ground; out is written only on a hit.
    // Nearest-vertex heights, for callers that cast many rays.
    static bool IntersectRay(const Terrain& terrain, const BAS::Vector3f& origin, const BAS::Vector3f& direction,
                             BAS::Vector3f& out);
    // Interpolated ground, water ignored.
    static bool IntersectRayInterpolated(const Terrain& terrain, const BAS::Vector3f& origin,
                                         const BAS::Vector3f& direction, BAS::Vector3f& out);
    // Interpolated ground or water, whichever is higher.
    static bool IntersectRayWithSurface(const Terrain& terrain, const BAS::Vector3f& origin,
                                        const BAS::Vector3f& direction, BAS::Vector3f& out);
    // 0x4: nearest vertex; else 0x1 and 0x2 together: surface; else ground.
    static bool IntersectRayByFlags(const Terrain& terrain, const BAS::Vector3f& origin, uint32_t uFlags,
                                    const BAS::Vector3f& direction, BAS::Vector3f& out);

    // Grid files and terrain.ini (see geTerrainFiles.cpp).
    void Load(const std::string& strHeightPath, const std::string& strVisiblePath, const std::string& strWaterPath,
              const std::string& strTypePath, const std::string& strRoadPath);
    void LoadVisibleHeights(const std::string& strPath, bool bXored, bool bVisible);
    void LoadWater(const std::string& strPath);
    void LoadTypes(const std::string& strPath);
    void LoadRoads(const std::string& strPath);
    void SaveWater(const std::string& strPath) const;
    void SaveTypes(const std::string& strPath) const;
    void SaveRoads(const std::string& strPath) const;
    void SaveHeightsUncompressed(const std::string& strPath, bool bVisible) const;
    // The visible-height file (plain or as a delta of the heights) and
    // terrain.ini beside it.
    void WriteTerrainIni(const std::string& strPath, bool bXored) const;
    void ImportRawHeightMap(const std::string& strPath, uint16_t uMinHeight, uint16_t uMaxHeight);

    // The save-game form, in the form of the save's format version.
    void Persist(BAS::IPersistStream& stream);

private:
    void GrowDirtyBox(BAS::Box& dirty, const BAS::Box& box);
    BAS::Box TakeDirtyBox(BAS::Box& dirty);

    // A copy of a terrain gets a lock of its own.
    struct DirtyLock {
        DirtyLock() = default;
        DirtyLock(const DirtyLock&) {}
        DirtyLock& operator=(const DirtyLock&) { return *this; }
        std::mutex mutex;
    };
    DirtyLock m_dirtyLock;

public:
    int32_t m_nVertsX = 0, m_nVertsY = 0;
    int32_t m_nTilesX = 0, m_nTilesY = 0;
    int32_t m_nCellsX = 0, m_nCellsY = 0;
    int32_t m_nGrassX = 0, m_nGrassY = 0;
    int32_t m_nSizeX = 0, m_nSizeY = 0;
    std::vector<uint16_t> m_pHeight;
    std::vector<uint16_t> m_pVisibleHeight;
    std::vector<uint16_t> m_pWater;
    std::vector<uint8_t> m_pType;
    std::vector<uint8_t> m_pTypeShown;
    // Guarded by the grass lock, as is m_vecGrassChanged.
    std::vector<GrassCell> m_pGrassCells;
    std::vector<uint8_t> m_pPass;
    BAS::Box m_boxHeightDirty;
    BAS::Box m_boxTypeDirty;
    BAS::Box m_boxPassDirty;
    uint16_t m_nWaterLevel = kWaterLevelUnknown;
    int32_t m_nBaseLayer = 0;
    std::vector<GrassCellRef> m_vecGrassChanged;
};

// One vertex grid (heights, visible heights or water) at a point, on the
// triangle of its tile.
uint16_t SampleHeightGrid(const BAS::Point& point, const Terrain& terrain, const std::vector<uint16_t>& grid);
uint16_t GetSurfaceHeightAt(const Terrain& terrain, const BAS::Point& point);
BAS::Vector3f GetTerrainNormalAt(const BAS::Point& point, const Terrain& terrain);
BAS::Vector3f GetSurfaceNormalAt(const BAS::Point& point, const Terrain& terrain);
uint8_t GetPassability(const Terrain& terrain, const BAS::Point& point);
uint8_t GetTerrainTypeCell(const Terrain& terrain, const BAS::Point& point);
// Intersects with the map rectangle; false when nothing is left.
bool ClipBoxToMap(const Terrain& terrain, BAS::Box& box);

// Minimum ground, maximum of ground and water, mean surface over a 100-unit
// lattice; a radius of 0 or less samples the centre alone. Null outputs are
// not written.
void HeightStatsInSquare(int32_t iRadius, const BAS::Point& centre, const Terrain& terrain, bool bIncludeWater,
                         uint16_t* pMin, uint16_t* pMax, uint16_t* pAvg);
bool WaterInCircle(const Terrain& terrain, const BAS::Point& centre, int32_t iRadius);

} // namespace TOK
