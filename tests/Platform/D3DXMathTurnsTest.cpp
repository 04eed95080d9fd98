// The products, turns and the ray-triangle test of the row-vector math.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/D3DXMath/D3DXMath.h"

namespace {

TEST(D3DXMathTurns, CrossAndDotFollowTheirFormulas)
{
    const D3DXVECTOR3 a{1, 2, 3}, b{-4, 5, 0.5f};
    D3DXVECTOR3 c;
    D3DXVec3Cross(&c, &a, &b);
    // The inputs are small multiples of a half, so the results are exact and can be compared with
    // EXPECT_EQ: c = (-14, -12.5, 13).
    EXPECT_EQ(c.x, 2 * 0.5f - 3 * 5);
    EXPECT_EQ(c.y, 3 * -4 - 1 * 0.5f);
    EXPECT_EQ(c.z, 1 * 5 - 2 * -4);
    EXPECT_EQ(D3DXVec3Dot(&a, &b), 1 * -4 + 2 * 5 + 3 * 0.5f);
    // The output may be an input.
    D3DXVec3Cross(&c, &c, &a);
    // c.y * a.z - c.z * a.y = -37.5 - 26 = -63.5, taken from the old c.
    EXPECT_EQ(c.x, (3 * -4 - 0.5f) * 3 - 13 * 2);
}

TEST(D3DXMathTurns, RotationsTurnLeftHanded)
{
    const float quarter = 1.5707964f;
    D3DXMATRIX y, z;
    D3DXMatrixRotationY(&y, quarter);
    D3DXMatrixRotationZ(&z, quarter);
    D3DXVECTOR4 out;
    const D3DXVECTOR4 x{1, 0, 0, 1};
    // A quarter turn about y takes +x to -z; about z it takes +x to +y.
    D3DXVec4Transform(&out, &x, &y);
    EXPECT_NEAR(out.x, 0, 1e-6f);
    EXPECT_NEAR(out.z, -1, 1e-6f);
    EXPECT_EQ(out.w, 1);
    D3DXVec4Transform(&out, &x, &z);
    EXPECT_NEAR(out.x, 0, 1e-6f);
    EXPECT_NEAR(out.y, 1, 1e-6f);
    // The fourth component takes the translation row.
    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 5, 6, 7);
    // With w = 2 the shift counts twice: x = 1 + 2 * 5 = 11 and z = 1 + 2 * 7 = 15.
    const D3DXVECTOR4 point{1, 1, 1, 2};
    D3DXVec4Transform(&out, &point, &shift);
    EXPECT_EQ(out.x, 11);
    EXPECT_EQ(out.z, 15);
    EXPECT_EQ(out.w, 2);
}

// The hit field is compared only when bHit is true, so the misses leave it empty.
struct RayCase {
    const char* szName;
    D3DXVECTOR3 origin, direction;
    bool bHit;
    D3DXVECTOR3 hit;
};

TEST(D3DXMathTurns, RayTriangleIntersect)
{
    // The triangle lies in z = 0 and covers x >= 0, y >= 0, x + y <= 1, border included: (0.5,
    // 0.5) hits, (0.75, 0.75) misses. The direction may have any length, as the (0, 0, 2) row
    // shows. The parallel ray runs inside the plane and crosses the triangle, yet counts as a
    // miss.
    const D3DXVECTOR3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    const RayCase cases[] = {
        {"through the inside from above", {0.25f, 0.25f, 5}, {0, 0, -1}, true, {0.25f, 0.25f, 0}},
        {"from below, two-sided", {0.25f, 0.25f, -5}, {0, 0, 2}, true, {0.25f, 0.25f, 0}},
        {"through a corner", {1, 0, 1}, {0, 0, -1}, true, {1, 0, 0}},
        {"through an edge", {0.5f, 0.5f, 1}, {0, 0, -1}, true, {0.5f, 0.5f, 0}},
        {"outside", {0.75f, 0.75f, 1}, {0, 0, -1}, false, {}},
        {"beyond it, pointing away", {0.25f, 0.25f, -1}, {0, 0, -1}, false, {}},
        {"parallel to its plane", {-1, 0.25f, 0}, {1, 0, 0}, false, {}},
    };
    for (const RayCase& r : cases) {
        D3DXVECTOR3 hit{9, 9, 9};
        EXPECT_EQ(RayTriangleIntersect(a, b, c, r.origin, r.direction, &hit), r.bHit) << r.szName;
        if (!r.bHit) continue;
        EXPECT_FLOAT_EQ(hit.x, r.hit.x) << r.szName;
        EXPECT_FLOAT_EQ(hit.y, r.hit.y) << r.szName;
        EXPECT_FLOAT_EQ(hit.z, r.hit.z) << r.szName;
    }
    // A caller that only wants the answer may pass null for the hit point.
    EXPECT_TRUE(RayTriangleIntersect(a, b, c, {0.1f, 0.1f, 1}, {0, 0, -1}, nullptr));
}

} // namespace
