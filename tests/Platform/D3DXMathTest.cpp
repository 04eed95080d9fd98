/*
 * Checks the row-vector matrix, vector and plane functions against results that can be worked out
 * by hand. Turned and Perspective build the matrices for the transform, inverse and projection
 * tests, and ExpectNear compares points within a tolerance; the plane, transpose and normalise
 * tests use tables or literals instead. Translation sits in the last row and products read left to
 * right, so the expected numbers hold only in that order. Several tests also pin down the calling
 * rules: a function returns its output pointer, an output may also be an input, and a failed
 * inverse returns null and leaves the output untouched.
 */
#include "Platform/D3DXMath/D3DXMath.h"

#include "Platform/D3D9/D3D9Types.h"

#include <gtest/gtest.h>

namespace {

// The axis need not have length 1: the inverse test passes (1, 2, 3) and still expects a
// determinant of 1. The product is returned by value, because the pointer from D3DXMatrixMultiply
// refers to the local matrix.
D3DXMATRIX Turned(float x, float y, float z, float angle, D3DXVECTOR3 at)
{
    D3DXMATRIX rotation, translation, both;
    const D3DXVECTOR3 axis{x, y, z};
    D3DXMatrixRotationAxis(&rotation, &axis, angle);
    D3DXMatrixTranslation(&translation, at.x, at.y, at.z);
    return *D3DXMatrixMultiply(&both, &rotation, &translation);
}

// The tolerance is absolute, so it suits coordinates up to the low hundreds, where a float still
// resolves about 1e-5.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(D3DXMath, TheProductAppliesTheLeftMatrixFirst)
{
    // A quarter turn about z, then a shift along x: (1, 0, 0) -> (0, 1, 0) -> (10, 1, 0).
    const D3DXMATRIX m = Turned(0, 0, 1, 1.5707964f, {10, 0, 0});
    D3DXVECTOR3 out;
    const D3DXVECTOR3 p{1, 0, 0};
    ExpectNear(*D3DXVec3TransformCoord(&out, &p, &m), {10, 1, 0});
    // A direction is turned but not moved.
    ExpectNear(*D3DXVec3TransformNormal(&out, &p, &m), {0, 1, 0});
    // The point goes in with an implied w of 1, and the last column of a turn and shift is (0, 0,
    // 0, 1), so w comes out as 1.
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, &p, &m);
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(D3DXMath, TheInverseUndoesTheTransform)
{
    const D3DXMATRIX m = Turned(1, 2, 3, 0.7f, {5, -3, 2});
    D3DXMATRIX inv, product;
    float det = 0;
    // ASSERT rather than EXPECT, because the rest of the test multiplies by inv.
    ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
    EXPECT_NEAR(det, 1.0f, 1e-5f);  // a turn and a shift keep volumes
    D3DXMatrixMultiply(&product, &m, &inv);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
    }
    D3DXVECTOR3 there, back;
    const D3DXVECTOR3 p{4, 5, 6};
    D3DXVec3TransformCoord(&there, &p, &m);
    ExpectNear(*D3DXVec3TransformCoord(&back, &there, &inv), p);
}

TEST(D3DXMath, ASingularMatrixHasNoInverseAndLeavesTheOutput)
{
    D3DXMATRIX flat;
    D3DXMatrixIdentity(&flat);
    flat.m[2][2] = 0;  // squashes z
    D3DXMATRIX out;
    // A marker to show that failure writes nothing. The other elements start at zero, which the
    // last check relies on.
    out.m[1][2] = 42;
    // Starts off zero, so the check proves the determinant is written even when no inverse exists.
    float det = -1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out.m[1][2], 42);
    EXPECT_EQ(out.m[0][0], 0);
}

TEST(D3DXMath, TheProductMayWriteOverAnInput)
{
    D3DXMATRIX a = Turned(0, 1, 0, 0.3f, {1, 2, 3});
    const D3DXMATRIX b = Turned(1, 0, 0, -0.4f, {0, 0, 7});
    D3DXMATRIX separate;
    D3DXMatrixMultiply(&separate, &a, &b);
    // Here the output is also the left factor. Storing elements while a is still being read would
    // spoil the later sums of the same row. The comparison is exact because both calls do the same
    // arithmetic.
    D3DXMatrixMultiply(&a, &a, &b);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.Flat()[i], separate.Flat()[i]);
}

namespace {

// A left-handed perspective of a right angle each way, near 1 and far 101.
D3DXMATRIX Perspective()
{
    // Elements not set here stay at the zero a new matrix starts with. Depth is (z * q - q) / z
    // with q = far / (far - near) = 1.01: 0 at z = 1, and 100 * 1.01 / 101 = 1 at z = 101.
    D3DXMATRIX m;
    const float q = 101.0f / 100.0f;
    m.m[0][0] = m.m[1][1] = 1.0f;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q;
    return m;
}

}  // namespace

TEST(D3DXMath, ProjectAndUnprojectMapPointsAndPixels)
{
    const D3DXMATRIX projection = Perspective();
    D3DXMATRIX view;
    // World z = 11 lands on the near plane at 1 and world z = 111 on the far plane at 101.
    D3DXMatrixTranslation(&view, 0, 0, -10);
    D3DVIEWPORT9 viewport;
    viewport.X = 10;
    viewport.Width = 200;
    viewport.Height = 100;
    viewport.MinZ = 0.5f;
    viewport.MaxZ = 1.5f;
    // For (5, 5, 20) the view depth is 10, so x and y divide to 0.5. Pixels: x = 10 + (1 + 0.5) *
    // 100 = 160 and y = (1 - 0.5) * 50 = 25, as rows count downwards. Depth is 1.01 * 9 / 10,
    // added to MinZ because the depth range is 1 wide.
    struct {
        D3DXVECTOR3 point, screen;
    } cases[] = {
        {{0, 0, 111}, {110, 50, 1.5f}},
        {{0, 0, 11}, {110, 50, 0.5f}},
        {{5, 5, 20}, {160, 25, 0.5f + 1.01f * 0.9f}},
        {{-10, -5, 20}, {10, 75, 0.5f + 1.01f * 0.9f}},
    };
    for (const auto& c : cases) {
        D3DXVECTOR3 screen, back;
        // The null world matrix counts as the identity.
        ExpectNear(*D3DXVec3Project(&screen, &c.point, &viewport, &projection, &view, nullptr), c.screen);
        D3DXVec3Unproject(&back, &screen, &viewport, &projection, &view, nullptr);
        // Far points come back through the inverse less exactly.
        EXPECT_NEAR(back.x, c.point.x, 2e-3f);
        EXPECT_NEAR(back.y, c.point.y, 2e-3f);
        // Near the far plane depth changes by only about 1e-4 per unit of z, so one float step in
        // screen z moves the point by about 1e-3; hence the wider tolerance.
        EXPECT_NEAR(back.z, c.point.z, 2e-2f);
    }
}

TEST(D3DXMath, UnprojectWithoutAnInverseLeavesItsOutput)
{
    const D3DXMATRIX singular;
    D3DVIEWPORT9 viewport;
    // A real size keeps the step from pixels to clip space defined, leaving the all-zero matrix as
    // the only cause of failure.
    viewport.Width = viewport.Height = 10;
    D3DXVECTOR3 out{7, 8, 9};
    const D3DXVECTOR3 screen{1, 2, 0.5f};
    EXPECT_EQ(D3DXVec3Unproject(&out, &screen, &viewport, &singular, nullptr, nullptr), nullptr);
    ExpectNear(out, {7, 8, 9});
}

// fov 90 degrees, aspect 2, near 1, far 11: x scale 1 / (tan 45 * 2), depth
// 0 at the near plane and 1 at the far one.
TEST(D3DXMath, ThePerspectiveIsLeftHandedFromZeroToOne)
{
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, 1.5707964f, 2.0f, 1.0f, 11.0f);
    // 1.1 is 11 / (11 - 1), and -1.1 is that times the near distance. At z = 11 depth is (12.1 -
    // 1.1) / 11 = 1.
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.Flat()[i], expected[i], 1e-6f) << i;
    for (float z : {1.0f, 11.0f}) {
        const D3DXVECTOR3 p{0, 0, z};
        D3DXVECTOR3 q;
        D3DXVec3TransformCoord(&q, &p, &m);
        EXPECT_NEAR(q.z, z == 1.0f ? 0.0f : 1.0f, 1e-6f);
    }
}

TEST(D3DXMath, NormalisingKeepsTheDirectionAndZeroStaysZero)
{
    // Starts at 7 so that a zero result must have been written. Dividing the zero vector by its
    // length would give NaN instead.
    D3DXVECTOR2 out{7, 7};
    const D3DXVECTOR2 v{3, -4}, zero{};
    D3DXVec2Normalize(&out, &v);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.y, -0.8f);
    EXPECT_EQ(D3DXVec2Normalize(&out, &zero), &out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
}

TEST(D3DXMath, APlaneFromThreePointsHasTheUnitNormalOfTheirWinding)
{
    struct Case {
        D3DXVECTOR3 a, b, c;
        D3DXPLANE plane;
    };
    const float k = 0.57735026f;  // 1 / sqrt(3)
    // The normal is (b - a) x (c - a) at length 1, and d is minus its dot product with a. In the
    // second row (0, 1, 0) x (1, 0, 0) = (0, 0, -1), so d = 5. The last row has its points on one
    // line: the cross product is zero and the whole plane stays zero.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0}},
        {{0, 0, 5}, {0, 1, 5}, {1, 0, 5}, {0, 0, -1, 5}},
        {{2, 0, 0}, {2, 3, 0}, {2, 0, 7}, {1, 0, 0, -2}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {k, k, k, -k}},
        {{1, 1, 1}, {2, 2, 2}, {4, 4, 4}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        D3DXPLANE out{9, 9, 9, 9};
        EXPECT_EQ(D3DXPlaneFromPoints(&out, &c.a, &c.b, &c.c), &out);
        EXPECT_NEAR(out.a, c.plane.a, 1e-6f);
        EXPECT_NEAR(out.b, c.plane.b, 1e-6f);
        EXPECT_NEAR(out.c, c.plane.c, 1e-6f);
        EXPECT_NEAR(out.d, c.plane.d, 1e-6f);
    }
}

TEST(D3DXMath, TheTransposeSwapsRowsAndColumnsAlsoInPlace)
{
    D3DXMATRIX m;
    // Element [r][c] holds 4 * r + c, so t.m[0][3] must be the old [3][0], which is 12.
    for (int i = 0; i < 16; ++i) m.Flat()[i] = static_cast<float>(i);
    D3DXMATRIX t;
    EXPECT_EQ(D3DXMatrixTranspose(&t, &m), &t);
    EXPECT_EQ(t.m[0][3], 12.0f);
    EXPECT_EQ(t.m[3][0], 3.0f);
    EXPECT_EQ(t.m[1][2], 9.0f);
    EXPECT_EQ(t.m[2][2], 10.0f);
    D3DXMatrixTranspose(&m, &m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Flat()[i], t.Flat()[i]) << i;
}

TEST(D3DXMath, APlaneMovesByTheInverseTransposeOfTheTranslation)
{
    struct Case {
        D3DXPLANE plane;
        D3DXVECTOR3 move;
        D3DXPLANE moved;
    };
    // A shift leaves the normal alone and lowers d by its dot product with the move: in the last
    // row 0 - 0.6 * 10 = -6.
    const Case cases[] = {
        {{0, 0, 1, 0}, {3, 4, 5}, {0, 0, 1, -5}},     // z = 0 to z = 5
        {{1, 0, 0, -2}, {3, 4, 5}, {1, 0, 0, -5}},    // x = 2 to x = 5
        {{0, 2, 0, 2}, {0, -1, 0}, {0, 2, 0, 4}},     // y = -1 to y = -2, scale kept
        {{0.6f, 0.8f, 0, 0}, {10, 0, 0}, {0.6f, 0.8f, 0, -6}},
    };
    for (const Case& c : cases) {
        D3DXMATRIX move, inverse, inverseTranspose;
        D3DXMatrixTranslation(&move, c.move.x, c.move.y, c.move.z);
        // The determinant pointer may be null when only the inverse is wanted.
        ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &move), nullptr);
        D3DXMatrixTranspose(&inverseTranspose, &inverse);
        // Copied because the transform then runs in place and the case is const.
        D3DXPLANE out = c.plane;
        EXPECT_EQ(D3DXPlaneTransform(&out, &out, &inverseTranspose), &out);
        EXPECT_NEAR(out.a, c.moved.a, 1e-6f);
        EXPECT_NEAR(out.b, c.moved.b, 1e-6f);
        EXPECT_NEAR(out.c, c.moved.c, 1e-6f);
        EXPECT_NEAR(out.d, c.moved.d, 1e-5f);
    }
}
