/*
 * Draws brush feedback with the immediate renderer, as line batches between GrBegin and GrEnd,
 * plus one debug sphere. Positions are worked out in world units, the ground is sampled under
 * them, and the conversion to metres comes only when a vertex is emitted. Boxes are drawn as quads
 * and quads as four terrain lines, so a change to DrawTerrainLine shows in all three.
 */
#include "TOK/Editor/edBrushVisuals.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BAS/Core/crIntWrap.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxGr.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr float kMetresPerUnit = 0.01f;
constexpr int64_t kFullWeight = 300;
constexpr int32_t kLineLift = 80;
constexpr int32_t kLineSpacing = 200;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kWireGrey = 0x909090u;
constexpr float kCursorSphereRadius = 0.15f;

float Metres(int64_t iUnits) { return static_cast<float>(iUnits) * kMetresPerUnit; }

int64_t GroundAt(const TOK::Terrain& terrain, int64_t x, int64_t y)
{
    const BAS::Point point(static_cast<int32_t>(x), static_cast<int32_t>(y));
    return TOK::SampleHeightGrid(point, terrain, terrain.m_pHeight);
}

void Vertex(int64_t x, int64_t y, int64_t z) { GFX::GrVertex(Metres(x), Metres(y), Metres(z)); }

// The lattice of one axis: from the step at or below c - R (0 when that is
// not positive) while below c + R and on the map.
struct LatticeAxis {
    int64_t iStart, iEnd;
};

// The start is rounded down to a multiple of the step, so marks stay on fixed map positions while
// the cursor moves. With centre 1050, radius 300 and step 200, 750 becomes 600 and the marks are
// 600, 800, 1000 and 1200. The end is exclusive, hence map size + 1 to allow a mark on the far
// edge.
LatticeAxis AxisOf(int64_t iCentre, int64_t iRadius, int64_t iStep, int64_t iMapSize)
{
    const int64_t iLow = iCentre - iRadius;
    return {iLow > 0 ? iLow / iStep * iStep : 0, std::min(iCentre + iRadius, iMapSize + 1)};
}

} // namespace

void DrawBrushFootprint(const TOK::Terrain& terrain, const BAS::Point& centre, int32_t iRadius,
                        int32_t iInnerRadius, int32_t iStep, const FootprintStyle& style)
{
    const int64_t iR = iRadius;
    int64_t iLatticeStep = std::max<int64_t>(iStep, 1);
    const int64_t iSpan = 2 * std::max<int64_t>(iR, 0);
    // Rounding up keeps the count within the limit. Radius 5000 with step 10 would give 1000 steps
    // a side; the step becomes (10000 + 255) / 256 = 40, which gives 250.
    if (iSpan / iLatticeStep > kMaxFootprintMarks)
        iLatticeStep = (iSpan + kMaxFootprintMarks - 1) / kMaxFootprintMarks;
    const LatticeAxis ax = AxisOf(centre.x, iR, iLatticeStep, terrain.m_nSizeX);
    const LatticeAxis ay = AxisOf(centre.y, iR, iLatticeStep, terrain.m_nSizeY);
    const uint64_t uR2 = static_cast<uint64_t>(iR * iR);
    const uint64_t uInner2 = static_cast<uint64_t>(int64_t{iInnerRadius} * iInnerRadius);
    const int64_t iCross = std::lround(style.fCrossSize * 0.2f / kMetresPerUnit);

    GFX::GrResetState();
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrLineList, true);
    for (int64_t y = ay.iStart; y < ay.iEnd; y += iLatticeStep)
        for (int64_t x = ax.iStart; x < ax.iEnd; x += iLatticeStep) {
            const uint64_t uD2 = static_cast<uint64_t>((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
            if (uD2 > uR2)
                continue;
            // Radius 1000, inner radius 500, a mark 800 away: (1000000 - 640000) x 300 / 1000000 =
            // 108. The weight drops in a step at the inner radius, here from 300 to about 225.
            // Marks beyond the rim are already skipped, so the unsigned subtraction cannot wrap. A
            // radius of 100 or less has no falloff.
            const uint64_t uWeight = uD2 > uInner2 && iR > 100 ? (uR2 - uD2) * kFullWeight / uR2 : kFullWeight;
            const float fWeight = static_cast<float>(uWeight);
            const int64_t h = GroundAt(terrain, x, y);
            GFX::GrColor(style.uColour);
            if (style.bStem) {
                Vertex(x, y, h);
                Vertex(x, y, h + std::lround(fWeight * style.fStemScale));
            }
            if (style.bCross) {
                // The four corners share the height at the mark's centre, so the X lies flat; a
                // line list pairs the vertices into its two diagonals.
                const int64_t z = h + std::lround(fWeight * style.fCrossHeight * style.fStemScale);
                Vertex(x - iCross, y - iCross, z);
                Vertex(x + iCross, y + iCross, z);
                Vertex(x + iCross, y - iCross, z);
                Vertex(x - iCross, y + iCross, z);
            }
        }
    GFX::GrEnd();
}

void DrawTerrainLine(const TOK::Terrain& terrain, const BAS::Point& from, const BAS::Point& to, uint32_t uColour)
{
    BAS::Point a = from, b = to;
    // Ordering the ends gives the same vertices whichever way the line is passed, and makes dx, or
    // dy when dx is 0, non-negative, as the loops below need.
    if (b.x < a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t iLength = static_cast<int64_t>(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
    const int64_t n = std::max<int64_t>(iLength / kLineSpacing, 1);
    auto vertex = [&](int64_t x, int64_t y) { Vertex(x, y, GroundAt(terrain, x, y) + kLineLift); };

    GFX::GrResetState();
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrLineStrip, true);
    GFX::GrColor(uColour);
    vertex(a.x, a.y);
    if (dx != 0) {
        // From (0,0) to (600,800) the length is 1000, so n = 5 and x moves by 120; at x = 120, y
        // is 160, which is 200 units along the line. The 128-bit product is needed because two
        // full int32 spans multiplied exceed a signed 64-bit value. A step of 0 would never end
        // the loop.
        const int64_t iStep = std::max<int64_t>(dx / n, 1);
        for (int64_t x = a.x + iStep; x < b.x; x += iStep)
            vertex(x, a.y + static_cast<int64_t>(static_cast<__int128>(x - a.x) * dy / dx));
    } else {
        // A line with dx = 0 has no slope to divide by, so it walks along y. Two equal points draw
        // just the two end vertices.
        const int64_t iStep = std::max<int64_t>(dy / n, 1);
        for (int64_t y = a.y + iStep; y < b.y; y += iStep) vertex(a.x, y);
    }
    vertex(b.x, b.y);
    GFX::GrEnd();
}

void DrawTerrainQuad(const TOK::Terrain& terrain, const BAS::Point& c0, const BAS::Point& c1, const BAS::Point& c2,
                     const BAS::Point& c3)
{
    DrawTerrainLine(terrain, c0, c1, kWhite);
    DrawTerrainLine(terrain, c1, c2, kWhite);
    DrawTerrainLine(terrain, c2, c3, kWhite);
    DrawTerrainLine(terrain, c3, c0, kWhite);
}

void DrawTerrainBox(const TOK::Terrain& terrain, const BAS::Box& box)
{
    DrawTerrainQuad(terrain, {box.min.x, box.min.y}, {box.min.x, box.max.y}, {box.max.x, box.max.y},
                    {box.max.x, box.min.y});
}

void DrawHeightGridWire(const TOK::Terrain& terrain, const HeightGridWire& wire)
{
    if (wire.iWidth <= 0 || wire.iHeight <= 0 || !wire.pHeights)
        return;
    const float fRadians = wire.fAngle * 3.14159265358979f / 180.0f;
    const float fSin = std::sin(fRadians), fCos = std::cos(fRadians);
    auto node = [&](int32_t iCol, int32_t iRow) {
        // Nodes are centred on the grid's middle: three columns at scale 1 lie at -200, 0 and 200,
        // four at -300, -100, 100 and 300.
        const float u = (static_cast<float>(iCol) - static_cast<float>(wire.iWidth - 1) * 0.5f) * wire.fScale * 200.0f;
        const float v = (static_cast<float>(iRow) - static_cast<float>(wire.iHeight - 1) * 0.5f) * wire.fScale * 200.0f;
        const float fX = u * fCos - v * fSin + static_cast<float>(wire.centre.x);
        const float fY = u * fSin + v * fCos + static_cast<float>(wire.centre.y);
        // The ground is sampled at the same truncated point that is drawn. Heights are read row by
        // row, so pHeights must hold iWidth x iHeight values.
        const int32_t x = BAS::TruncToInt32(fX), y = BAS::TruncToInt32(fY);
        const size_t uAt = static_cast<size_t>(iRow) * static_cast<size_t>(wire.iWidth) + static_cast<size_t>(iCol);
        const float fZ = static_cast<float>(GroundAt(terrain, x, y)) + wire.fOffset +
                         static_cast<float>(wire.pHeights[uAt]) * wire.fFactor;
        GFX::GrVertex(Metres(x), Metres(y), std::max(fZ, 0.0f) * kMetresPerUnit);
    };
    auto segment = [&](int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
        node(c0, r0);
        node(c1, r1);
    };

    GFX::GrResetState();
    GFX::GrBegin(GFX::kGrDiffuse, GFX::kGrLineList, true);
    // Inside the batch, which puts the device's states back as it ends.
    if (GFX::g_pD3DDevice) {
        GFX::g_pD3DDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        GFX::g_pD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    }
    GFX::GrColor(kWireGrey);
    const int32_t iLastCol = wire.iWidth - 1, iLastRow = wire.iHeight - 1;
    // Each cell draws the two edges that leave its first node, and the loops after it close the
    // last row and column, so no edge is drawn twice: 3 x 3 nodes give 8 + 2 + 2 = 12 edges.
    for (int32_t iRow = 0; iRow < iLastRow; ++iRow)
        for (int32_t iCol = 0; iCol < iLastCol; ++iCol) {
            segment(iCol, iRow, iCol + 1, iRow);
            segment(iCol, iRow, iCol, iRow + 1);
        }
    for (int32_t iCol = 0; iCol < iLastCol; ++iCol) segment(iCol, iLastRow, iCol + 1, iLastRow);
    for (int32_t iRow = 0; iRow < iLastRow; ++iRow) segment(iLastCol, iRow, iLastCol, iRow + 1);
    GFX::GrEnd();
}

void DrawCursorSphere(const TOK::Terrain& terrain, const BAS::Point& point)
{
    GFX::GrResetState();
    const float fZ = Metres(TOK::GetSurfaceHeightAt(terrain, point));
    GFX::DrawDebugSphere({Metres(point.x), Metres(point.y), fZ, kCursorSphereRadius}, kWhite);
}

} // namespace EDIT
