#include "Platform/D3DXMath/D3DXMath.h"

#include <gtest/gtest.h>

namespace {

D3DXMATRIX Turned(float x, float y, float z, float angle, D3DXVECTOR3 at)
{
    D3DXMATRIX rotation, translation, both;
    const D3DXVECTOR3 axis{x, y, z};
    D3DXMatrixRotationAxis(&rotation, &axis, angle);
    D3DXMatrixTranslation(&translation, at.x, at.y, at.z);
    return *D3DXMatrixMultiply(&both, &rotation, &translation);
}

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
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, &p, &m);
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(D3DXMath, TheInverseUndoesTheTransform)
{
    const D3DXMATRIX m = Turned(1, 2, 3, 0.7f, {5, -3, 2});
    D3DXMATRIX inv, product;
    float det = 0;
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
    out.m[1][2] = 42;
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
    D3DXMatrixMultiply(&a, &a, &b);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.Flat()[i], separate.Flat()[i]);
}

// fov 90 degrees, aspect 2, near 1, far 11: x scale 1 / (tan 45 * 2), depth
// 0 at the near plane and 1 at the far one.
TEST(D3DXMath, ThePerspectiveIsLeftHandedFromZeroToOne)
{
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, 1.5707964f, 2.0f, 1.0f, 11.0f);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.Flat()[i], expected[i], 1e-6f) << i;
    for (float z : {1.0f, 11.0f}) {
        const D3DXVECTOR3 p{0, 0, z};
        D3DXVECTOR3 q;
        D3DXVec3TransformCoord(&q, &p, &m);
        EXPECT_NEAR(q.z, z == 1.0f ? 0.0f : 1.0f, 1e-6f);
    }
}
