// The placement record's conversions and the geometric routines, against
// their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "GFX/Device/gfxTransform.h"

using namespace GFX;

namespace {

// Comparing bit patterns tells -0 from 0 and lets a NaN equal itself, neither of which == on
// floats does.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Walks 13 consecutive floats from R0.x: three rows of 3, the position's 3 and the scale. This
// needs the members to lie in that order without padding, so a member added to Transform changes
// what is compared here.
void ExpectSameBits(const Transform& a, const Transform& b)
{
    const float* pa = &a.R0.x;
    const float* pb = &b.R0.x;
    for (int i = 0; i < 13; ++i) EXPECT_EQ(Bits(pa[i]), Bits(pb[i])) << "float " << i;
}

// A turn about z by 30 degrees, placed at (1, 2, 3).
Transform Turned(float fScale)
{
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {1, 2, 3}, fScale};
}

TEST(gfxTransform, ToMatrixScalesTheRowsOnly)
{
    const Transform t = Turned(1.0f);
    const D3DXMATRIX m = TransformToMatrix(t);
    EXPECT_EQ(Bits(m.m[0][0]), Bits(t.R0.x));
    EXPECT_EQ(Bits(m.m[1][0]), Bits(t.R1.x));
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);

    // With a scale of 2 the third row's z becomes 2, while the translation stays at (1, 2, 3).
    const D3DXMATRIX doubled = TransformToMatrix(Turned(2.0f));
    EXPECT_EQ(doubled.m[0][0], 2.0f * t.R0.x);
    EXPECT_EQ(doubled.m[2][2], 2.0f);
    EXPECT_EQ(doubled.m[3][0], 1.0f);
    EXPECT_EQ(doubled.m[3][2], 3.0f);
}

TEST(gfxTransform, FromMatrixTakesTheFirstRowsLengthAsScale)
{
    // At scale 1 the rows are not divided, so the round trip has to be exact to the bit. At scale
    // 2 they are divided by the measured length, hence the looser comparison below.
    ExpectSameBits(TransformFromMatrix(TransformToMatrix(Turned(1.0f))), Turned(1.0f));
    const Transform back = TransformFromMatrix(TransformToMatrix(Turned(2.0f)));
    EXPECT_FLOAT_EQ(back.S, 2.0f);
    EXPECT_FLOAT_EQ(back.R0.x, Turned(1.0f).R0.x);
    EXPECT_FLOAT_EQ(back.R2.z, 1.0f);

    // Within 0.00001 of 1 the rows stay as they are.
    D3DXMATRIX nearly;
    D3DXMatrixIdentity(&nearly);
    // Row 0 has length 1.000005, which becomes the scale although the row is left undivided. Row 1
    // is shortened to 0.5 to show that its length neither enters the scale nor gets normalized.
    nearly.m[0][0] = 1.000005f;
    nearly.m[1][1] = 0.5f;
    const Transform kept = TransformFromMatrix(nearly);
    EXPECT_EQ(kept.S, 1.000005f);
    EXPECT_EQ(kept.R0.x, 1.000005f);
    EXPECT_EQ(kept.R1.y, 0.5f);
}

TEST(gfxTransform, TheViewMatrixUndoesThePlacement)
{
    // The placement has scale 2, but with true the scale is left out of the view matrix. That is
    // why its product with the world matrix of the same placement at scale 1 is the identity.
    const Transform t = Turned(2.0f);
    const D3DXMATRIX view = TransformToViewMatrix(t, true);
    D3DXMATRIX world = TransformToMatrix(Turned(1.0f)), both;
    D3DXMatrixMultiply(&both, &world, &view);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(both.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f) << r << ", " << c;

    // With the scale the block is divided by it; the translation keeps the unscaled rows.
    const D3DXMATRIX scaled = TransformToViewMatrix(t, false);
    EXPECT_FLOAT_EQ(scaled.m[0][0], t.R0.x / 2.0f);
    EXPECT_EQ(scaled.m[3][1], view.m[3][1]);
    // The view's 3x3 block is the transpose of the placement's rows, so row 1 of column 0 holds
    // R0.y, here sin 30 = 0.5.
    EXPECT_EQ(view.m[1][0], t.R0.y) << "column 0 holds the right row";
}

TEST(gfxTransform, LookAtPointsForward_AndKeepsTheScale)
{
    Transform t;
    // Set before the call because the look-at replaces the rows and the position and has to leave
    // the scale alone.
    t.S = 3.0f;
    TransformLookAt(t, {0, 0, 10}, {10, 0, 10}, {0, 0, 1});
    EXPECT_EQ(t.R2.x, 1.0f);
    // Forward is (1, 0, 0), from (0, 0, 10) towards (10, 0, 10). The right row is (0, 0, 1) x (1,
    // 0, 0) = (0, 1, 0); the opposite order of factors would give -1.
    EXPECT_EQ(t.R0.y, 1.0f);  // up x forward
    EXPECT_EQ(t.R1.z, 1.0f);
    EXPECT_EQ(t.P.z, 10.0f);
    EXPECT_EQ(t.S, 3.0f);
}

TEST(gfxTransform, SmallMatricesComplete)
{
    const float rows[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const D3DXMATRIX m3 = Matrix3x3ToMatrix(rows);
    EXPECT_EQ(m3.m[1][2], 6.0f);
    EXPECT_EQ(m3.m[1][3], 0.0f);
    EXPECT_EQ(m3.m[3][3], 1.0f);
    // The input is three rows of four and the result is its transpose, m[r][c] = q[4 * c + r]:
    // q[4] = 5 lands in m[0][1], q[3] = 4 in m[3][0] and q[11] = 12 in m[3][2]. The last column is
    // filled in as (0, 0, 0, 1).
    const float q[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const D3DXMATRIX m4 = Matrix3x4ToMatrix(q);
    EXPECT_EQ(m4.m[0][1], 5.0f);
    EXPECT_EQ(m4.m[3][0], 4.0f) << "the translation is the fourth column of the rows";
    EXPECT_EQ(m4.m[3][2], 12.0f);
    EXPECT_EQ(m4.m[3][3], 1.0f);
    EXPECT_EQ(m4.m[2][3], 0.0f);
    Transform t;
    MatrixToTransformRows(m4, t);
    EXPECT_EQ(t.R1.x, 2.0f);
}

TEST(gfxTransform, CameraStateTravelsAs13Words)
{
    Transform t = Turned(1.5f);
    // Placed as raw bits, so the round trip also proves that the stream moves the word unchanged
    // and does not treat it as a number.
    std::memcpy(&t.P.x, &kUnsetPosition, 4);
    BAS::RCPtr<BAS::IBlock> block = BAS::CreateMemBlock(256);
    // Mode 1 writes and mode 0 reads. 13 words of 4 bytes make the 52 expected as the block's
    // size.
    SerializeCameraState(t, *BAS::CreatePersistStream(1, block));
    EXPECT_EQ(block->GetSize(), 52u);
    Transform read{};
    SerializeCameraState(read, *BAS::CreatePersistStream(0, block));
    ExpectSameBits(read, t);
}

struct PlaneCase {
    const char* szName;
    float a, b, c, d;
    int32_t iSide;
};

TEST(gfxTransform, ClassifyBoxPlane)
{
    const Box box{{0, 0, 0}, {1, 1, 1}};
    // The side is 1 or -1 when the whole box lies on that side, and 0 when the plane cuts it. For
    // x + 0.0005 the corners give 0.0005 to 1.0005, so 1; for y - 1.0005 they give -1.0005 to
    // -0.0005, so -1; x + y - 1 runs from -1 to 1, so 0.
    const PlaneCase cases[] = {
        {"touching from the positive side", 1, 0, 0, 0.0005f, 1},
        {"well on the positive side", 0, 0, -1, 5, 1},
        {"on the negative side", 0, 1, 0, -1.0005f, -1},
        {"across", 1, 1, 0, -1, 0},
    };
    for (const PlaneCase& p : cases) EXPECT_EQ(ClassifyBoxPlane(box, p.a, p.b, p.c, p.d), p.iSide) << p.szName;
}

TEST(gfxTransform, LevelViewRotationLaysTheDirectionFlat)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // The direction has length sqrt(2) and rises by 45 degrees. Levelling is a pure turn, so the
    // length survives in x while z drops to 0, and q turns the result back to z = 1.
    const D3DXVECTOR3 v{1, 0, 1};
    D3DXMATRIX level, q;
    LevelViewRotation(v, m, level, q);
    D3DXVECTOR3 seen;
    D3DXVec3TransformNormal(&seen, &v, &level);
    EXPECT_NEAR(seen.z, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.x, std::sqrt(2.0f), 1e-5f);
    D3DXVECTOR3 back;
    D3DXVec3TransformNormal(&back, &seen, &q);
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
    // A level direction stays where it is, with no turn of no value.
    LevelViewRotation({0, 1, 0}, m, level, q);
    EXPECT_FALSE(std::isnan(level.m[0][0]));
}

TEST(gfxTransform, SunDirectionFromClampedAngles)
{
    // w turns about z and h tips the direction downwards. At h = 90 the cosine is 0 and w no
    // longer matters; at h = 180 the direction has tipped right over to -x, so h is not held to
    // 90.
    const struct {
        float w, h;
        D3DXVECTOR4 expected;
    } cases[] = {
        {0, 0, {1, 0, 0, 1}},
        {90, 0, {0, 1, 0, 1}},
        {30, 90, {0, 0, -1, 1}},
        {0, 180, {-1, 0, 0, 1}},
        {400, -10, {1, 0, 0, 1}},  // as (360, 0)
    };
    for (const auto& c : cases) {
        const D3DXVECTOR4 d = SunDirectionFromAngles(c.w, c.h);
        EXPECT_NEAR(d.x, c.expected.x, 1e-6f) << c.w << ", " << c.h;
        EXPECT_NEAR(d.y, c.expected.y, 1e-6f) << c.w << ", " << c.h;
        EXPECT_NEAR(d.z, c.expected.z, 1e-6f) << c.w << ", " << c.h;
        EXPECT_EQ(d.w, 1.0f);
    }
    // The radians are computed in double and narrowed once, h = 0.698 and w = 0.436, giving x =
    // 0.694 and z = -0.643. The routine takes w first, then h.
    const float h = float(40 * 0.017453292519943278), w = float(25 * 0.017453292519943278);
    const D3DXVECTOR4 d = SunDirectionFromAngles(25, 40);
    EXPECT_FLOAT_EQ(d.x, std::cos(h) * std::cos(w));
    EXPECT_FLOAT_EQ(d.z, -std::sin(h));
}

} // namespace
