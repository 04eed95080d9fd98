// The two ray primitives against hits worked out in single precision from
// their formulas: origins inside, touching, parallel slabs, rays pointing
// away, and the tangent band of the sphere test up to 0.001 itself.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "TOK/World/geRayPrimitives.h"

using BAS::Vector3f;
using TOK::FloatBox;
using TOK::FloatSphere;

namespace {

void ExpectPoint(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

struct BoxCase {
    Vector3f origin;
    Vector3f direction;
    int iAnswer;
    Vector3f hit;
};

struct SphereCase {
    Vector3f origin;
    Vector3f direction;
    int iAnswer;
    Vector3f hit;
};

} // namespace

TEST(RayPrimitivesTest, BoxSlabs)
{
    const FloatBox box{{1, 1, 1}, {3, 3, 3}};
    const BoxCase cases[] = {
        {{0, 2, 2}, {1, 0, 0}, 0, {1, 2, 2}},           // through the near face
        {{2, 2, 2}, {1, 0, 0}, 0, {3, 2, 2}},           // inside: the exit point
        {{0, 3, 2}, {1, 0, 0}, 0, {1, 3, 2}},           // along a face: equality is inside
        {{0, 5, 2}, {1, 0, 0}, -1, {}},                 // parallel and outside
        {{5, 2, 2}, {1, 0, 0}, -1, {}},                 // pointing away
        {{0, 2, 2}, {1, 0.0005f, 0}, 0, {1, 2.0005f, 2}},  // a component under 0.001 is parallel
        {{0, 0, 0}, {2, 2, 2}, 0, {1, 1, 1}},           // a long direction: t is in its units
        {{2, 2, 5}, {0, 0, -1}, 0, {2, 2, 3}},
        {{0, 0, 9}, {1, 1, -1}, -1, {}},                // slabs that do not overlap
    };
    for (const BoxCase& c : cases) {
        Vector3f hit{-7, -7, -7};
        EXPECT_EQ(TOK::IntersectRayAABB(box, c.origin, c.direction, hit), c.iAnswer) << c.origin.x << " " << c.origin.y;
        ExpectPoint(hit, c.iAnswer == 0 ? c.hit : Vector3f{-7, -7, -7});
    }
}

TEST(RayPrimitivesTest, SphereRoots)
{
    const FloatSphere sphere{{0, 0, 0}, 1};
    const SphereCase cases[] = {
        {{-3, 0, 0}, {1, 0, 0}, 0, {-1, 0, 0}},  // the nearer root
        {{0, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}},    // inside: the exit point
        {{-1, 0, 0}, {1, 0, 0}, 1, {-1, 0, 0}},  // on the sphere: inside, and the root 0 counts
        {{-3, 1, 0}, {1, 0, 0}, 2, {0, 1, 0}},   // tangent ahead
        {{3, 1, 0}, {1, 0, 0}, -1, {}},          // tangent behind
        {{-3, 2, 0}, {1, 0, 0}, -1, {}},         // passing by
        {{3, 0, 0}, {1, 0, 0}, -1, {}},          // both roots behind
        {{-6, 0, 0}, {2, 0, 0}, 0, {-1, 0, 0}},  // t in the direction's units
    };
    for (const SphereCase& c : cases) {
        Vector3f hit{-7, -7, -7};
        EXPECT_EQ(TOK::IntersectRaySphere(sphere, c.origin, c.direction, hit), c.iAnswer) << c.origin.x << " " << c.origin.y;
        ExpectPoint(hit, c.iAnswer == -1 ? Vector3f{-7, -7, -7} : c.hit);
    }
}

TEST(RayPrimitivesTest, ADiscriminantOfExactly0Point001IsStillTangent)
{
    // With the origin at the centre and direction (0.5, 0.5, 0): a = 0.5,
    // b = 0, disc = 4 a r^2, which is 0.001f exactly for this radius.
    const float fRadius = std::bit_cast<float>(0x3CB72DBFu);
    ASSERT_EQ(4 * 0.5f * (fRadius * fRadius), 0.001f);
    const Vector3f origin{0, 0, 0}, direction{0.5f, 0.5f, 0};
    Vector3f hit{-7, -7, -7};
    EXPECT_EQ(TOK::IntersectRaySphere({{0, 0, 0}, fRadius}, origin, direction, hit), 2);
    ExpectPoint(hit, origin);
    // The next radius up is past the band: a root, from inside.
    const float fLarger = std::bit_cast<float>(0x3CB72DC0u);
    ASSERT_GT(4 * 0.5f * (fLarger * fLarger), 0.001f);
    EXPECT_EQ(TOK::IntersectRaySphere({{0, 0, 0}, fLarger}, origin, direction, hit), 1);
    EXPECT_GT(hit.x, 0);
    EXPECT_EQ(hit.x, hit.y);
}
