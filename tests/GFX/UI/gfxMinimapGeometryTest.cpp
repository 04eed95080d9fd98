/*
 * Checks the pure arithmetic behind the minimap: the screen quad, the scissor rectangle for a
 * pending box, the ground corners of a camera's frustum, the limit on its far corners and the
 * outline drawn around them. The inputs are small enough to work out by hand, so no device or
 * fixture is needed. The last three steps form a chain: two planes give one corner, four corners
 * are shortened as a set, and the shortened set becomes the outline's vertices. Table rows carry a
 * name or index that is printed on failure.
 */
#include "GFX/UI/gfxMinimapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace GFX;

namespace {

constexpr float kTol = 1e-5f;

// Compares x and y only; a test that cares about z checks it itself.
void ExpectNear(const D3DXVECTOR3& actual, float x, float y, const char* szWhat)
{
    EXPECT_NEAR(actual.x, x, kTol) << szWhat;
    EXPECT_NEAR(actual.y, y, kTol) << szWhat;
}

TEST(MinimapGeometry, TheScreenQuadIsHalfAPixelOffWithReversedTextureAxes)
{
    // Clip space is 2 wide, so one pixel is 2 / 64 and half a pixel 1 / 64; y uses the height in
    // the same way, 1 / 32. The vertices run top left, top right, bottom left, bottom right, the
    // order of a triangle strip. u falls from 1 to 0 towards the right and v towards the bottom.
    const auto quad = MinimapScreenQuad(64, 32);
    const float expected[4][4] = {
        {-1.0f - 1.0f / 64, 1.0f + 1.0f / 32, 1, 1},
        {1.0f - 1.0f / 64, 1.0f + 1.0f / 32, 0, 1},
        {-1.0f - 1.0f / 64, -1.0f + 1.0f / 32, 1, 0},
        {1.0f - 1.0f / 64, -1.0f + 1.0f / 32, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quad[i].y, expected[i][1]) << i;
        EXPECT_EQ(quad[i].z, 0.0f) << i;
        EXPECT_EQ(quad[i].colour, 0u) << i;
        EXPECT_EQ(quad[i].u, expected[i][2]) << i;
        EXPECT_EQ(quad[i].v, expected[i][3]) << i;
    }
}

TEST(MinimapGeometry, TheScissorRectangleRoundsOutwards)
{
    const struct {
        const char* szName;
        BAS::Box box;
        int32_t iWidth, iHeight;
        RECT expected;
    } cases[] = {
        {"whole map", {{0, 0}, {25600, 25600}}, 25600, 25600, {0, 0, 256, 256}},
        {"inside texels", {{150, 150}, {250, 250}}, 25600, 25600, {1, 1, 3, 3}},
        {"on texel borders", {{100, 200}, {300, 400}}, 25600, 25600, {1, 2, 3, 4}},
        {"not square", {{0, 0}, {1000, 1000}}, 51200, 12800, {0, 0, 5, 20}},
        // 2,000,000 x 256 is past 32 bits.
        {"a large map", {{1000000, 0}, {2000000, 2000000}}, 2000000, 2000000, {128, 0, 256, 256}},
        {"no width", {{0, 0}, {10, 10}}, 0, 25600, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The minimum is rounded down and the maximum up, so a partly covered texel is redrawn
        // too: 150 * 256 / 25600 = 1.5 gives 1 and 250 gives 2.5, so 3. Each axis uses its own map
        // size, which is why the same 1000 units become 5 texels across and 20 down on the map
        // that is not square. A width of zero empties the rectangle on both axes.
        const RECT rc = PendingScissorRect(c.box, c.iWidth, c.iHeight, 256);
        EXPECT_EQ(rc.left, c.expected.left) << c.szName;
        EXPECT_EQ(rc.top, c.expected.top) << c.szName;
        EXPECT_EQ(rc.right, c.expected.right) << c.szName;
        EXPECT_EQ(rc.bottom, c.expected.bottom) << c.szName;
    }
}

// Planes are (a, b, c, d) with a x + b y + c z + d >= 0 inside, in metres;
// the map is 4000 units (40 m) wide, so x' = 1 - x / 20 and y' = y / 20 - 1.
TEST(MinimapGeometry, GroundCornersOfHandWorkedPlanes)
{
    // For the first row, x = 10 m gives 1 - 10 / 20 = 0.5 and y = 20 m gives 20 / 20 - 1 = 0. In
    // the third, the ground height is put into the plane before solving: x + 4 = 10, so x = 6 and
    // x' = 0.7. Plane order and the sign of the normals must not change the result.
    const struct {
        const char* szName;
        FrustumPlane a, b;
        float g;
        float x, y;
    } cases[] = {
        {"upright planes x = 10, y = 20", {1, 0, 0, -10}, {0, 1, 0, -20}, 0.0f, 0.5f, 0.0f},
        {"the same planes the other way round", {0, 1, 0, -20}, {1, 0, 0, -10}, 0.0f, 0.5f, 0.0f},
        {"x + z = 10 at ground height 4: x = 6", {1, 0, 1, -10}, {0, 1, 0, -20}, 4.0f, 0.7f, 0.0f},
        {"y - z = 10 at ground height 2: y = 12", {1, 0, 0, 0}, {0, 1, -1, -10}, 2.0f, 1.0f, -0.4f},
        {"flipped normals meet at the same point", {-1, 0, 0, 10}, {0, -1, 0, 20}, 0.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        // The 9s make sure that all three components, z included, are really written.
        D3DXVECTOR3 out{9, 9, 9};
        ASSERT_TRUE(GroundCorner(c.a, c.b, c.g, 4000, out)) << c.szName;
        ExpectNear(out, c.x, c.y, c.szName);
        EXPECT_EQ(out.z, 0.0f) << c.szName;
    }
}

TEST(MinimapGeometry, PlanesParallelInXAndYHaveNoCorner)
{
    D3DXVECTOR3 out;
    // The determinant a1 * b2 - a2 * b1 is 1 * 0 - 2 * 0 = 0 here, so the two lines on the ground
    // do not cross in one point and false is the only answer.
    EXPECT_FALSE(GroundCorner({1, 0, 0, -1}, {2, 0, 1, 3}, 0.0f, 4000, out));
    EXPECT_FALSE(GroundCorner({0, 0, 1, 0}, {1, 1, 0, 0}, 0.0f, 4000, out)) << "a level plane";
}

TEST(MinimapGeometry, FarCornersAreBroughtInToTheLimitMeasuredFromTheNearOnes)
{
    // Near corners P3 (-0.1, -0.5) and P2 (0.1, -0.5); the far ones vary.
    const struct {
        const char* szName;
        D3DXVECTOR3 p0, p1;
        D3DXVECTOR3 e0, e1;
    } cases[] = {
        {"short and in front: kept", {-0.15f, -0.3f, 0}, {0.15f, -0.3f, 0}, {-0.15f, -0.3f, 0}, {0.15f, -0.3f, 0}},
        // r = (0.2, 1.0), |r| = sqrt(1.04): each far corner keeps its direction at 0.8 / |r| of its distance.
        {"too long: shortened", {-0.3f, 0.5f, 0}, {0.3f, 0.5f, 0}, {-0.1f - 0.2f * 0.8f / std::sqrt(1.04f), -0.5f + 0.8f / std::sqrt(1.04f), 0},
         {0.1f + 0.2f * 0.8f / std::sqrt(1.04f), -0.5f + 0.8f / std::sqrt(1.04f), 0}},
        // Behind the near edge (the horizon above the screen): mirrored through the near corners to the front.
        {"behind: turned forward", {-0.3f, -1.5f, 0}, {0.3f, -1.5f, 0}, {-0.1f + 0.2f * 0.8f / std::sqrt(1.04f), -0.5f + 0.8f / std::sqrt(1.04f), 0},
         {0.1f - 0.2f * 0.8f / std::sqrt(1.04f), -0.5f + 0.8f / std::sqrt(1.04f), 0}},
    };
    for (const auto& c : cases) {
        std::array<D3DXVECTOR3, 4> p = {c.p0, c.p1, D3DXVECTOR3{0.1f, -0.5f, 0}, D3DXVECTOR3{-0.1f, -0.5f, 0}};
        // P0 is measured from P3 and P1 from P2. In the last row the turned corners swap sides: P0
        // ends near x = 0.057 and P1 near -0.057, both at y = 0.284. The near corners must come
        // back unchanged.
        LimitFarCorners(p, 0.8f);
        ExpectNear(p[0], c.e0.x, c.e0.y, c.szName);
        ExpectNear(p[1], c.e1.x, c.e1.y, c.szName);
        ExpectNear(p[2], 0.1f, -0.5f, c.szName);
        ExpectNear(p[3], -0.1f, -0.5f, c.szName);
    }
    // Here each far corner lies on its near one, so the distance is 0 and dividing the limit by it
    // would give no usable number.
    std::array<D3DXVECTOR3, 4> same = {D3DXVECTOR3{0.1f, -0.5f, 0}, D3DXVECTOR3{0.1f, -0.5f, 0},
                                       D3DXVECTOR3{0.1f, -0.5f, 0}, D3DXVECTOR3{0.1f, -0.5f, 0}};
    LimitFarCorners(same, 0.8f);
    EXPECT_FALSE(std::isnan(same[0].x) || std::isnan(same[1].x)) << "corners that coincide";
}

TEST(MinimapGeometry, TheOutlineRingLiesOutsideTheQuadrilateral)
{
    const std::array<D3DXVECTOR3, 4> p = {D3DXVECTOR3{-0.5f, 0.5f, 0}, D3DXVECTOR3{0.5f, 0.5f, 0},
                                          D3DXVECTOR3{0.5f, -0.5f, 0}, D3DXVECTOR3{-0.5f, -0.5f, 0}};
    // Vertices 0 to 3 are the corners themselves. The other eight come in pairs, one pair per
    // edge, moved 0.04 straight out from it, so each corner has two outer vertices. Alpha is 0 on
    // the outside, which fades the line out, and the two top corners are fainter than the bottom
    // ones.
    const auto v = OutlineVertices(p);
    const struct {
        int iVertex;
        float x, y;
        D3DCOLOR colour;
        float u, v;
    } expected[] = {
        {0, -0.5f, 0.5f, 0x0FA3A3A3, 0.05f, 0.95f}, {1, 0.5f, 0.5f, 0x0FA3A3A3, 0.95f, 0.95f},
        {2, 0.5f, -0.5f, 0x1FA3A3A3, 0.95f, 0.05f}, {3, -0.5f, -0.5f, 0x1FA3A3A3, 0.05f, 0.05f},
        {4, -0.5f, 0.54f, 0x007F7F7F, 0, 1},        {5, 0.5f, 0.54f, 0x007F7F7F, 1, 1},
        {6, 0.54f, 0.5f, 0x007F7F7F, 1, 1},         {7, 0.54f, -0.5f, 0x007F7F7F, 1, 0},
        {8, 0.5f, -0.54f, 0x007F7F7F, 1, 0},        {9, -0.5f, -0.54f, 0x007F7F7F, 0, 0},
        {10, -0.54f, -0.5f, 0x007F7F7F, 0, 0},      {11, -0.54f, 0.5f, 0x007F7F7F, 0, 1},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(v[e.iVertex].x, e.x, 1e-3f) << e.iVertex;
        EXPECT_NEAR(v[e.iVertex].y, e.y, 1e-3f) << e.iVertex;
        EXPECT_EQ(v[e.iVertex].z, 0.0f) << e.iVertex;
        EXPECT_EQ(v[e.iVertex].colour, e.colour) << e.iVertex;
        EXPECT_EQ(v[e.iVertex].u, e.u) << e.iVertex;
        EXPECT_EQ(v[e.iVertex].v, e.v) << e.iVertex;
    }
    // Fourteen triangles over all twelve vertices, none folded over.
    std::set<uint16_t> used(kOutlineIndices.begin(), kOutlineIndices.end());
    // Twelve different indices with 11 as the largest can only be 0 to 11, so no vertex is left
    // out and none is out of range.
    EXPECT_EQ(used.size(), kOutlineVertexCount);
    EXPECT_EQ(*used.rbegin(), kOutlineVertexCount - 1);
    for (size_t t = 0; t < kOutlineTriangleCount; ++t) {
        const MinimapVertex &a = v[kOutlineIndices[t * 3]], &b = v[kOutlineIndices[t * 3 + 1]],
                            &c = v[kOutlineIndices[t * 3 + 2]];
        // Twice the signed area; with y upwards a negative value means clockwise. The strict
        // comparison also rejects triangles without area.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_LT(area, 0.0f) << "triangle " << t << " winds like the rest";
    }
}

} // namespace
