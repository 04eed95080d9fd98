// Edit and stamp sequences with any integers on a tiny terrain: nothing
// writes outside the grids, the grids keep their sizes, the dirty boxes stay
// well formed, and a triangle's visible-height and type stamps restored give
// the base grids back.
#include <cstdint>
#include <map>
#include <vector>

#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainEdits.h"
#include "TOK/World/geTerrainStamp.h"

namespace {

// Reads the fuzz bytes front to back without copying them, so the caller's buffer must outlive it.
// Past the end Byte() gives 0 and the offset stays put, so a step cut short still finishes.
class Input {
public:
    Input(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool Empty() const { return m_uOffset >= m_uSize; }
    uint8_t Byte() { return Empty() ? 0 : m_pData[m_uOffset++]; }
    // Builds the value high byte first. With the top bit clear it falls in -1000 to 2999: bytes 00
    // 00 07 D0 are 2000 and give 1000. With the top bit set the raw bits stand, so the result is
    // negative, down to the int32_t minimum. Spent input gives -1000, not 0.
    int32_t Int()
    {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u = u << 8 | Byte();
        // Mostly values near the map, sometimes anything.
        return (u & 0x80000000u) ? int32_t(u) : int32_t(u % 4000) - 1000;
    }
    // Braces evaluate left to right, so the bytes are x, y, the choice of z, then z itself if that
    // choice is odd.
    BAS::Point Point() { return {Int(), Int(), (Byte() & 1) ? Int() : BAS::Point::kNoZ}; }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uOffset = 0;
};

void Check(bool bHolds)
{
    if (!bHolds) __builtin_trap();
}

void CheckBox(const BAS::Box& box)
{
    Check(box.min.x <= box.max.x && box.min.y <= box.max.y);
}

// The shown grids are first made equal to the base ones, since an earlier difference outside the
// triangle would fail the comparison. The calls with false stamp, those with true restore.
void StampAndRestore(TOK::Terrain& terrain, const TOK::StampTriangle& t, uint8_t uType)
{
    const std::vector<uint16_t> visible = terrain.m_pVisibleHeight;
    const std::vector<uint8_t> shown = terrain.m_pTypeShown;
    terrain.m_pVisibleHeight = terrain.m_pHeight;
    terrain.m_pTypeShown = terrain.m_pType;
    TOK::Terrain::StampTrianglesVisibleHeights(1, &t, terrain, false);
    TOK::Terrain::StampTrianglesTiles(1, &t, terrain, &uType, false);
    TOK::Terrain::StampTrianglesVisibleHeights(1, &t, terrain, true);
    TOK::Terrain::StampTrianglesTiles(1, &t, terrain, &uType, true);
    Check(terrain.m_pVisibleHeight == terrain.m_pHeight);
    Check(terrain.m_pTypeShown == terrain.m_pType);
    terrain.m_pVisibleHeight = visible;
    terrain.m_pTypeShown = shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    Input in(pData, uSize);
    TOK::Terrain terrain;
    terrain.Resize(9, 9);
    for (int k = 0; k < 64 && !in.Empty(); ++k) {
        switch (in.Byte() % 10) {
        case 0: {
            const BAS::Point c = in.Point();
            // Argument evaluation order is unspecified in C++, so all reads but one are done
            // before the call, and the same bytes mean the same edit with every compiler.
            const int32_t iOuter = in.Int(), iInner = in.Int();
            terrain.SetHeightCircle(iOuter, c, iInner, in.Int());
            break;
        }
        case 1: {
            const BAS::Point c = in.Point();
            const int32_t iOuter = in.Int(), iInner = in.Int();
            TOK::EditHeightCircle(iOuter, terrain, terrain.m_pWater, terrain.m_nVertsX, c, iInner, in.Int());
            break;
        }
        case 2: {
            const BAS::Point c = in.Point();
            const int32_t r = in.Int();
            terrain.SetTypeCircle(r, c, in.Byte());
            break;
        }
        case 3: {
            const BAS::Point c = in.Point();
            const int32_t r = in.Int();
            const uint8_t uFlat = in.Byte();
            terrain.SetTypeCircleBySlope(r, c, uFlat, in.Byte());
            break;
        }
        case 4: {
            const BAS::Point c = in.Point();
            const int32_t r = in.Int();
            terrain.EditPassCircle(r, c, in.Byte() & 1);
            break;
        }
        case 5: {
            const BAS::Point a = in.Point(), b = in.Point();
            terrain.EditPassBox(BAS::Box(a, b), in.Byte() & 1);
            break;
        }
        case 6: {
            std::map<uint8_t, uint8_t> remap;
            // C++17 evaluates the right side of an assignment first, so the value is read before
            // its key. A repeated key keeps the last value; a count of 0 leaves the map empty.
            for (int n = in.Byte() % 4; n > 0; --n) remap[in.Byte()] = in.Byte();
            terrain.RemapTypes(remap);
            break;
        }
        case 7: {
            const TOK::StampTriangle t{in.Point(), in.Point(), in.Point()};
            StampAndRestore(terrain, t, in.Byte());
            break;
        }
        case 8: {
            const TOK::StampTriangle t{in.Point(), in.Point(), in.Point()};
            const uint8_t uKeep = in.Byte();
            TOK::Terrain::StampTrianglesPassability(1, &t, terrain, uKeep, in.Byte());
            break;
        }
        default: {
            const BAS::Point o = in.Point(), d = in.Point();
            BAS::Vector3f hit;
            // The remainders keep the sign and hold the start's x and y within 19999 of zero and
            // the direction within 999, so its x and y may both be 0.
            TOK::Terrain::IntersectRayByFlags(terrain, {float(o.x % 20000), float(o.y % 20000), float(o.z)}, in.Byte(),
                                              {float(d.x % 1000), float(d.y % 1000), float(d.z % 1000)}, hit);
            break;
        }
        }
        CheckBox(terrain.GetHeightsDirtyBox());
        CheckBox(terrain.GetTypesDirtyBox());
        CheckBox(terrain.GetPassabilityDirtyBox());
    }
    // 9 by 9 vertices make 81 heights, and the 8 by 8 tiles between them 64 types.
    Check(terrain.m_pHeight.size() == 81 && terrain.m_pType.size() == 64 && terrain.m_pPass.size() == 16 * 32);
    return 0;
}
