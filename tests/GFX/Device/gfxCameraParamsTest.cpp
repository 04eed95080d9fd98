// The camera block's matrices and level-of-detail factor against worked
// values, the frustum's planes, and both plane-mask tests either side of
// each tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "GFX/Device/gfxCameraParams.h"

using namespace GFX;

namespace {

// Looking along +y from (10, 0, 5), up +z.
CameraParams LevelCamera()
{
    // The rows of the transform are right, up and forward, and P is the eye. The matrices are
    // stored in the block, so a changed field shows in them after the next UpdateMatrices; tests
    // that alter this camera call it again.
    CameraParams camera;
    camera.transform.R0 = {1, 0, 0};
    camera.transform.R1 = {0, 0, 1};
    camera.transform.R2 = {0, 1, 0};
    camera.transform.P = {10, 0, 5};
    camera.UpdateMatrices();
    return camera;
}

Frustum FrustumOf(const CameraParams& camera)
{
    // The planes come in a fixed order that the masks below rely on: bit 0 is the near plane, bit
    // 1 the far one, bits 2 and 3 a pair of opposite side planes.
    Frustum frustum;
    camera.BuildFrustum(frustum);
    return frustum;
}

TEST(CameraParams, TheDefaultsAndTheirMatrices)
{
    const CameraParams camera;
    EXPECT_FLOAT_EQ(camera.fFovY, 1.287f);
    EXPECT_FLOAT_EQ(camera.fFovX, 1.5707964f);
    EXPECT_TRUE(std::isnan(camera.transform.P.x));
    // The unset position leaves the view's translation unknown, not its turn.
    EXPECT_FLOAT_EQ(camera.view.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(camera.viewRotation.m[3][0], 0.0f);
    // The tangent of half of 1.287 is about 0.75, so the scale is about 1.333. Both diagonal
    // entries use it, so fFovX takes no part in them.
    const float yScale = 1.0f / std::tan(1.287f / 2.0f);
    EXPECT_FLOAT_EQ(camera.projection.m[0][0], yScale);
    EXPECT_FLOAT_EQ(camera.projection.m[1][1], yScale);
    // With near 1 and far 2047 these two entries take depth 1 to 2047/2046 - 2047/2046 = 0, and
    // depth 2047 to 2047/2046 - 1/2046 = 1, after the divide by depth.
    EXPECT_FLOAT_EQ(camera.projection.m[2][2], 2047.0f / 2046.0f);
    EXPECT_FLOAT_EQ(camera.projection.m[3][2], -2047.0f / 2046.0f);
    EXPECT_FLOAT_EQ(camera.projection.m[2][3], 1.0f);
}

TEST(CameraParams, TheViewTakesTheEyeToTheOriginAndTheForwardRowToZ)
{
    const CameraParams camera = LevelCamera();
    // The point lies 7 in front of the eye at (10, 0, 5), so it must land on the view's z axis at
    // 7.
    const D3DXVECTOR3 ahead{10, 7, 5};
    D3DXVECTOR3 seen;
    D3DXVec3TransformCoord(&seen, &ahead, &camera.view);
    EXPECT_NEAR(seen.x, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.z, 7.0f, 1e-6f);
    // The eye is away from the origin, yet the last row of viewRotation carries no translation.
    EXPECT_FLOAT_EQ(camera.viewRotation.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(camera.viewRotation.m[3][3], 1.0f);
}

// A jitter of half the device range moves the picture by a quarter of the screen width.
TEST(CameraParams, JitterShiftsTheProjectedPicture)
{
    CameraParams camera = LevelCamera();
    // On the view axis, 20 ahead, so it projects to (0, 0) without jitter and the whole difference
    // is the shift.
    const D3DXVECTOR3 p{10, 20, 5};
    D3DXMATRIX viewProjection;
    D3DXVECTOR3 before, after;
    D3DXMatrixMultiply(&viewProjection, &camera.view, &camera.projection);
    D3DXVec3TransformCoord(&before, &p, &viewProjection);
    camera.fJitterX = 0.5f;
    camera.UpdateMatrices();
    D3DXMatrixMultiply(&viewProjection, &camera.view, &camera.projection);
    D3DXVec3TransformCoord(&after, &p, &viewProjection);
    EXPECT_NEAR(after.x - before.x, 0.5f, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-6f);
}

TEST(CameraParams, TheLodFactorGrowsAsTheViewTiltsDown)
{
    CameraParams camera;
    camera.transform.R2 = {0, 1, 0};
    // The expected values follow scale * 1.1 / (h + 0.1), where h is the horizontal length of the
    // normalised forward row. Level, h = 1 gives 2 * 1.1 / 1.1 = 2; straight down, h = 0 gives 2 *
    // 1.1 / 0.1 = 22. The added 0.1 keeps the quotient finite there.
    camera.UpdateLodFactor(2.0f);
    EXPECT_FLOAT_EQ(camera.fLodFactor, 2.0f);
    camera.transform.R2 = {0, 0, -3};
    camera.UpdateLodFactor(2.0f);
    EXPECT_FLOAT_EQ(camera.fLodFactor, 22.0f);
    // This row has length sqrt(2), so h is about 0.707 and the factor about 1.363; without
    // normalising, h would be 1 and the factor 1.
    camera.transform.R2 = {0, 1, -1};
    camera.UpdateLodFactor(1.0f);
    EXPECT_FLOAT_EQ(camera.fLodFactor, 1.1f / (std::sqrt(0.5f) + 0.1f));
}

TEST(Frustum, TheSixPlanesOfTheDefaultCameraInWorldSpace)
{
    CameraParams camera = LevelCamera();
    camera.fNear = 2.0f;
    camera.fFar = 100.0f;
    camera.UpdateMatrices();
    const Frustum frustum = FrustumOf(camera);
    EXPECT_TRUE(frustum.bValid);
    EXPECT_EQ(frustum.uPlaneCount, 6u);
    // Near faces forward (+y) at distance 2 from the eye, far faces back at 100.
    const FrustumPlane& nearPlane = frustum.planes[0];
    // A point is on the inner side where a*x + b*y + c*z + d is positive. Here the near plane
    // gives y - 2 and the far plane 100 - y, so y = 50 gives 48 and 50.
    EXPECT_NEAR(nearPlane.b, 1.0f, 1e-6f);
    EXPECT_NEAR(nearPlane.d, -2.0f, 1e-5f);
    const FrustumPlane& farPlane = frustum.planes[1];
    EXPECT_NEAR(farPlane.b, -1.0f, 1e-6f);
    EXPECT_NEAR(farPlane.d, 100.0f, 1e-4f);
    // The side planes follow the horizontal field of view: 90 degrees apart.
    const FrustumPlane& left = frustum.planes[2];
    const FrustumPlane& right = frustum.planes[3];
    EXPECT_NEAR(left.a * right.a + left.b * right.b + left.c * right.c, 0.0f, 1e-6f);
    // Unit normals make the plane's value a distance, which can be compared directly with a radius
    // and with the 0.001 tolerance.
    for (uint32_t i = 0; i < frustum.uPlaneCount; ++i) {
        const FrustumPlane& p = frustum.planes[i];
        EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1.0f, 1e-5f) << i;
    }
}

// Bit i of uMask asks for planes[i]. The answer holds the bits of the tested planes that the shape
// crosses, 0 when it crosses none, or kFrustumOutside.
struct SphereCase {
    const char* szWhat;
    Sphere sphere;
    uint32_t uMask;
    uint32_t uExpected;
};

// The camera at (10, 0, 5) looking along +y; the near plane at y = 1.
TEST(Frustum, SpheresAgainstTheNearPlaneAndTheMasks)
{
    const Frustum frustum = FrustumOf(LevelCamera());
    // The near plane gives y - 1, compared with the radius 1 plus 0.001. y = 2.0011 gives 1.0011
    // and is inside; 2.0009 gives 1.0009 and crosses; -0.0011 gives -1.0011 and is outside. With
    // NaN both comparisons are false, so the sphere neither crosses nor lies outside.
    const SphereCase cases[] = {
        {"well inside", {10, 50, 5, 1}, kFrustumAllPlanes, 0},
        {"just inside the tolerance", {10, 2.0f + 0.0011f, 5, 1}, kFrustumAllPlanes, 0},
        {"touching from inside within the tolerance", {10, 2.0f + 0.0009f, 5, 1}, kFrustumAllPlanes, 0x1},
        {"just outside the tolerance", {10, 0.0f - 0.0011f, 5, 1}, kFrustumAllPlanes, kFrustumOutside},
        {"behind, outside", {10, -5, 5, 1}, kFrustumAllPlanes, kFrustumOutside},
        {"behind, tested against the far plane only", {10, -5, 5, 1}, 0x2, 0},
        {"no planes", {10, -5, 5, 1}, 0, 0},
        {"a centre of NaN is never outside", {std::nanf(""), 50, 5, 1}, kFrustumAllPlanes, 0},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(FrustumTestSphere(frustum, c.sphere, c.uMask), c.uExpected) << c.szWhat;
}

// A seventh plane, x >= 20, that only the mask's own bits reach.
TEST(Frustum, PlanesPastTheCamerasSix)
{
    Frustum frustum = FrustumOf(LevelCamera());
    // The plane and the count are set together, since planes at or past uPlaneCount are not
    // tested.
    frustum.planes[6] = {1, 0, 0, -20};
    frustum.uPlaneCount = 7;
    const Sphere sphere{10, 50, 5, 1};
    const Box box{{9, 40, 4}, {11, 42, 6}};
    // The sphere's value on the new plane is 10 - 20 = -10 and the box's best corner gives 11 - 20
    // = -9, so both are outside it. 0x3F ends at the sixth plane and lets them pass; 0x40 asks for
    // the seventh alone.
    const struct {
        uint32_t uMask;
        uint32_t uExpected;
    } cases[] = {{kFrustumAllPlanes, kFrustumOutside}, {0x3F, 0}, {0x40, kFrustumOutside}, {0x1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrustumTestSphere(frustum, sphere, c.uMask), c.uExpected) << c.uMask;
        EXPECT_EQ(FrustumTestBox(frustum, box, c.uMask), c.uExpected) << c.uMask;
    }
}

struct BoxCase {
    const char* szWhat;
    Box box;
    uint32_t uMask;
    uint32_t uExpected;
};

TEST(Frustum, BoxesAgainstThePlanesAndTheMasks)
{
    const Frustum frustum = FrustumOf(LevelCamera());
    // The near plane gives y - 1 at each corner. A nearest corner above -0.001 means inside;
    // failing that, a farthest corner below 0.001 means outside. So a farthest y of 1.0009 is
    // outside and 1.0011 crosses. The box from 0.9996 to 1.0004 meets both conditions and answers
    // 0, because inside is asked first.
    const BoxCase cases[] = {
        {"inside", {{9, 40, 4}, {11, 42, 6}}, kFrustumAllPlanes, 0},
        {"its nearest corner just inside", {{9, 1.0f + 0.0009f, 4}, {11, 3, 6}}, 0x1, 0},
        {"its nearest corner on the near plane's tolerance", {{9, 1.0f - 0.0011f, 4}, {11, 3, 6}}, 0x1, 0x1},
        {"across the near plane", {{9, 0, 4}, {11, 3, 6}}, 0x1, 0x1},
        {"across the near and a side plane", {{9, 0, 4}, {11, 3, 6}}, 0x5, 0x5},
        {"its farthest corner short of the tolerance", {{9, -3, 4}, {11, 1.0f + 0.0009f, 6}}, 0x1, kFrustumOutside},
        {"its farthest corner past the tolerance", {{9, -3, 4}, {11, 1.0f + 0.0011f, 6}}, 0x1, 0x1},
        {"thinner than the tolerance, just inside", {{9, 1.0f - 0.0004f, 4}, {11, 1.0f + 0.0004f, 6}}, 0x1, 0},
        {"behind, mask without the near plane", {{9, -3, 4}, {11, -2, 6}}, 0x2, 0},
        {"no planes", {{9, -3, 4}, {11, -2, 6}}, 0, 0},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(FrustumTestBox(frustum, c.box, c.uMask), c.uExpected) << c.szWhat;
}

// Every plane of the mask tested in turn, as the tests must answer; side
// tells of one plane whether the shape lies outside it and whether it
// crosses it.
template <typename Side>
uint32_t EachPlaneInTurn(const Frustum& frustum, uint32_t uMask, Side side)
{
    uint32_t uCrossed = 0;
    for (uint32_t i = 0; i < frustum.uPlaneCount; ++i) {
        // Mask bits at or past uPlaneCount are never looked at, so a mask of such bits alone
        // answers 0.
        if (!(uMask >> i & 1)) continue;
        const auto [bOutside, bCrossed] = side(frustum.planes[i]);
        // One outside plane decides the answer and drops the crossings noted so far. It comes
        // before bCrossed because a sphere far outside meets both of its conditions.
        if (bOutside) return kFrustumOutside;
        if (bCrossed) uCrossed |= 1u << i;
    }
    return uCrossed;
}

// Random shapes about a tilted camera's frustum with two planes of its own,
// under every mask of its eight planes and masks past the plane count. An
// infinite coordinate gives NaN levels on the planes square to it, which
// must not hide another plane's answer.
TEST(Frustum, BothTestsAnswerAsEachPlaneInTurnUnderEveryMask)
{
    CameraParams camera = LevelCamera();
    // The tilted rows stay unit length and square to each other: 0.6 * 0.8 - 0.8 * 0.6 = 0.
    camera.transform.R1 = {0, 0.6f, 0.8f};
    camera.transform.R2 = {0, 0.8f, -0.6f};
    camera.fFar = 80.0f;
    camera.UpdateMatrices();
    Frustum frustum = FrustumOf(camera);
    // These keep x >= 12 and 0.6x - 0.8y + 30 >= 0; both normals have length 1, as the tolerance
    // requires.
    frustum.planes[6] = {1, 0, 0, -12};
    frustum.planes[7] = {0.6f, -0.8f, 0, 30};
    frustum.uPlaneCount = 8;

    std::mt19937 random(11);
    std::uniform_real_distribution<float> offset(-60.0f, 60.0f), radius(0.0f, 15.0f);
    std::vector<Sphere> spheres(2000);
    for (Sphere& s : spheres) s = {10 + offset(random), 60 + offset(random), offset(random), radius(random)};
    const float fInfinity = std::numeric_limits<float>::infinity();
    // On a plane with a = 0 the product 0 * infinity is NaN, so that plane's comparisons are all
    // false.
    spheres[0].x = fInfinity;
    spheres[1].y = -fInfinity;
    // The NaN radius gives a sphere that no plane crosses, but the box made from it has NaN
    // corners, which are neither inside nor outside and so cross every plane tested.
    spheres[2].radius = std::nanf("");

    // 0x100 asks for no existing plane and 0x80000003 comes down to near and far. The loop adds
    // the 256 combinations of the eight planes.
    std::vector<uint32_t> masks = {kFrustumAllPlanes, 0x100, 0x80000003, 0xFFFFFFFF};
    for (uint32_t uMask = 0; uMask < 0x100; ++uMask) masks.push_back(uMask);
    for (const uint32_t uMask : masks) {
        for (const Sphere& s : spheres) {
            const uint32_t uSphere = EachPlaneInTurn(frustum, uMask, [&](const FrustumPlane& p) {
                const float d = p.a * s.x + p.b * s.y + p.c * s.z + p.d;
                return std::pair{d < -(s.radius + 0.001f), d <= s.radius + 0.001f};
            });
            // ASSERT ends the test at the first mismatch, which matters with 260 masks times 2000
            // shapes.
            ASSERT_EQ(FrustumTestSphere(frustum, s, uMask), uSphere)
                << "mask " << uMask << ", sphere " << s.x << " " << s.y << " " << s.z << " " << s.radius;

            const Box b{{s.x - s.radius, s.y - s.radius, s.z - s.radius}, {s.x + s.radius, s.y + s.radius, s.z + s.radius}};
            const uint32_t uBox = EachPlaneInTurn(frustum, uMask, [&](const FrustumPlane& p) {
                // The corner with the lowest value takes vMin where the normal's component is
                // positive and vMax where it is negative; fFar takes the opposite corner. For the
                // normal (0.6, -0.8, 0) that is the least x and the greatest y.
                const float fNear = p.a * (p.a >= 0 ? b.vMin.x : b.vMax.x) + p.b * (p.b >= 0 ? b.vMin.y : b.vMax.y) +
                                    p.c * (p.c >= 0 ? b.vMin.z : b.vMax.z) + p.d;
                const float fFar = p.a * (p.a >= 0 ? b.vMax.x : b.vMin.x) + p.b * (p.b >= 0 ? b.vMax.y : b.vMin.y) +
                                   p.c * (p.c >= 0 ? b.vMax.z : b.vMin.z) + p.d;
                // Inside a plane first, then outside, else crossed.
                const bool bInside = fNear > -0.001f;
                return std::pair{!bInside && fFar < 0.001f, !bInside};
            });
            ASSERT_EQ(FrustumTestBox(frustum, b, uMask), uBox)
                << "mask " << uMask << ", box about " << s.x << " " << s.y << " " << s.z << " " << s.radius;
        }
    }
}

} // namespace
