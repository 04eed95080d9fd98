#pragma once
// The undo steps of the terrain brushes: plain copies of the touched
// rectangle before and after a stroke. Heights cover vertices (both ends
// inclusive), types cover tiles (end exclusive). An operation keeps the grid
// size it was made for: on a terrain of another size Do and Undo change
// nothing, and say so once.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditOp.h"

namespace TOK {
class Terrain;
}

namespace EDIT {

// A rectangle of grid cells, x0 <= x < x1 and y0 <= y < y1.
struct GridRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const GridRect&) const = default;
};

// The stroke box cut to the map rectangle (0, 0)-(width, height); false when
// nothing is left.
bool ClipStrokeBox(const BAS::Box& stroke, int32_t iMapWidth, int32_t iMapHeight, BAS::Box& clipped);
// The vertices of a clipped box: min / 200 .. max / 200, both inclusive.
GridRect VertexRectOf(const BAS::Box& clipped);
// The tiles of a clipped box: the last takes one more column when max x is
// not on a tile edge or the box has no width (rows likewise); never past
// the map's tiles.
GridRect TileRectOf(const BAS::Box& clipped, int32_t iTilesX, int32_t iTilesY);

struct HeightGrids {
    const uint16_t* pHeight;
    const uint16_t* pVisibleHeight;
    const uint16_t* pWater;
};

// The clipped stroke box and its rectangle, shared by both operations.
class TerrainRectEditOp : public IEditOp, public BAS::CRefCounted {
public:
    const BAS::Box& GetBox() const { return m_box; }
    const GridRect& GetRect() const { return m_rect; }

protected:
    // False, said once, when the terrain's grid is not the one stored.
    bool GridMatches(int32_t nStoredX, int32_t nStoredY, int32_t nTerrainX, int32_t nTerrainY);

    BAS::Box m_box;
    GridRect m_rect;

private:
    bool m_bSizeReported = false;
};

class HeightEditOp final : public TerrainRectEditOp {
public:
    // Full grids of the map's vertices; the map size in world units.
    HeightEditOp(const HeightGrids& before, const HeightGrids& after, const BAS::Box& stroke, int32_t iMapWidth,
                 int32_t iMapHeight);

    void Do(TOK::Realm* pRealm) override { Write(pRealm, m_after); }
    void Undo(TOK::Realm* pRealm) override { Write(pRealm, m_before); }

private:
    struct Rows {
        std::vector<uint16_t> height, visibleHeight, water;
    };
    void Copy(const HeightGrids& grids, Rows& rows) const;
    void Write(TOK::Realm* pRealm, const Rows& rows);

    int32_t m_nVertsX = 0, m_nVertsY = 0;
    Rows m_before, m_after;
};

class TypeEditOp final : public TerrainRectEditOp {
public:
    TypeEditOp(const uint8_t* pBefore, const uint8_t* pAfter, const BAS::Box& stroke, int32_t iMapWidth,
               int32_t iMapHeight);

    void Do(TOK::Realm* pRealm) override { Write(pRealm, m_after); }
    void Undo(TOK::Realm* pRealm) override { Write(pRealm, m_before); }

private:
    void Write(TOK::Realm* pRealm, const std::vector<uint8_t>& rows);

    int32_t m_nTilesX = 0, m_nTilesY = 0;
    std::vector<uint8_t> m_before, m_after;
};

EditOpPtr CreateHeightEditOp(const HeightGrids& before, const HeightGrids& after, const BAS::Box& stroke,
                             int32_t iMapWidth, int32_t iMapHeight);
EditOpPtr CreateTypeEditOp(const uint8_t* pBefore, const uint8_t* pAfter, const BAS::Box& stroke, int32_t iMapWidth,
                           int32_t iMapHeight);

// The live grids of a terrain, as a height operation's "after".
HeightGrids LiveHeightGrids(const TOK::Terrain& terrain);

} // namespace EDIT
