// Fixed-point directions and axis-angle rotations. These run in single
// precision with an approximate inverse root, so they are held to the
// engine's tolerance rather than to exact math, except where the engine
// takes an exact path.
#include <gtest/gtest.h>

#include <cmath>

#include "BAS/Core/crDirection.h"

using namespace BAS;

namespace {

// The tolerance applies to each coordinate on its own, not to the distance between the points, so
// an error may reach it on all three axes at once.
void ExpectNear(const Point& actual, const Point& expected, int32_t tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reference composition in double precision: q = q2 * q1.
AxisAngle ReferenceCompose(double ax, double ay, double az, double a1, double bx, double by, double bz, double a2)
{
    // Both axes are brought to unit length first, so callers may pass any length except zero,
    // which would divide by zero.
    const double la = std::sqrt(ax * ax + ay * ay + az * az), lb = std::sqrt(bx * bx + by * by + bz * bz);
    ax /= la, ay /= la, az /= la, bx /= lb, by /= lb, bz /= lb;
    // Angles count 21600 to a full turn and a quaternion holds half the angle, hence pi / 21600:
    // 5400 is 90 degrees and gives h = pi / 4.
    const double h1 = a1 * M_PI / 21600, h2 = a2 * M_PI / 21600;
    const double w1 = std::cos(h1), s1 = std::sin(h1), w2 = std::cos(h2), s2 = std::sin(h2);
    const double v1[3] = {ax * s1, ay * s1, az * s1}, v2[3] = {bx * s2, by * s2, bz * s2};
    const double w = w2 * w1 - (v2[0] * v1[0] + v2[1] * v1[1] + v2[2] * v1[2]);
    double v[3] = {w2 * v1[0] + w1 * v2[0] + v2[1] * v1[2] - v2[2] * v1[1],
                   w2 * v1[1] + w1 * v2[1] + v2[2] * v1[0] - v2[0] * v1[2],
                   w2 * v1[2] + w1 * v2[2] + v2[0] * v1[1] - v2[1] * v1[0]};
    double half = std::acos(w);
    // An axis and angle both negated describe the same rotation. Flipping half also flips the sign
    // of k below, so the axis comes out with z at or above zero, the form the tests demand of the
    // engine.
    if (v[2] < 0) half = -half;
    // v has length sin(half), so k scales it to 4096. For 5400 about x and then 5400 about z, w is
    // 0.5, half is 60 degrees, each part of v is 0.5 and the result is about (2364, 2364, 2364)
    // with angle 7200.
    const double k = 4096 / std::sin(half);
    return {Point(int32_t(v[0] * k), int32_t(v[1] * k), int32_t(v[2] * k)), int32_t(half * 21600 / M_PI)};
}

} // namespace

TEST(Directions, NormaliseTo4096)
{
    const Point cases[] = {{3000, 4000}, {1, 0}, {-7, 7, 7}, {100000, -3, 20}, {0, 0, 5}};
    for (const Point& p : cases) {
        const Point n = p.Normalize4096();
        // A point built from two coordinates must stay two-dimensional after scaling, and one with
        // z must keep it.
        EXPECT_EQ(n.HasZ(), p.HasZ());
        EXPECT_NEAR(std::sqrt(double(n.Len2())), 4096, 12);
        // Same direction: the cross product stays within the rounding.
        EXPECT_NEAR(double(n.x) * p.y - double(n.y) * p.x, 0, std::abs(double(p.x)) + std::abs(double(p.y)) + 1);
    }
    // A zero vector has no direction to scale and comes back unchanged.
    EXPECT_EQ(Point(0, 0).Normalize4096(), Point(0, 0));
}

TEST(Directions, AngleBetween)
{
    const struct {
        Point a, b;
        int32_t degrees;
    } cases[] = {
        {{4096, 0}, {0, 4096}, 90},
        {{4096, 0}, {-4096, 0}, 180},
        {{4096, 0}, {4096, 0}, 0},
        {{1000, 0}, {1000, 1000}, 44},        // integer lengths: 1414, so a hair under 45
        {{0, 0, 4096}, {4096, 0, 0}, 90},
        {{0, 0, 4096}, {4096, 0}, 90},        // 2-D dot product, 3-D length
        {{0, 0}, {4096, 0}, 0},               // no direction
    };
    for (const auto& c : cases) EXPECT_EQ(Point::AngleBetween(c.a, c.b), c.degrees) << c.a.x << "," << c.b.x;
}

TEST(Directions, RotateAboutAnAxis)
{
    // The last two arguments are the sine and cosine, here those of 90 degrees. Turning x about z
    // gives y, so rotations are right-handed.
    ExpectNear(Point::RotateAxis({4096, 0, 0}, {0, 0, 1}, 1, 0), {0, 4096, 0}, 8);
    // The axis has length 50 and the result is the same, so axes need not be normalised by the
    // caller.
    ExpectNear(Point::RotateAxisDegrees({4096, 0, 0}, {0, 0, 50}, 90), {0, 4096, 0}, 8);
    ExpectNear(Point::RotateAxisDegrees({0, 4096, 0}, {1, 0, 0}, 90), {0, 0, 4096}, 8);
    // A half turn about the diagonal swaps x and y.
    ExpectNear(Point::RotateAxisDegrees({1000, 0, 0}, {1, 1, 0}, 180), {0, 1000, 0}, 4);
    ExpectNear(Point::RotateAxisDegrees({123, 456, 789}, {3, -2, 5}, 0), {123, 456, 789}, 2);
}

TEST(Directions, Slerp)
{
    const Point a(4096, 0, 0), b(0, 4096, 0);
    // The weight belongs to the first direction: 4096 gives a, 0 gives b, and 2048 gives 4096 /
    // sqrt(2), about 2896, on both axes.
    ExpectNear(SlerpDirection(a, b, 0), b, 2);
    ExpectNear(SlerpDirection(a, b, 4096), a, 2);
    ExpectNear(SlerpDirection(a, b, 2048), {2896, 2896, 0}, 8);
    EXPECT_EQ(SlerpDirection({0, 0, 0}, b, 1000), b);
}

TEST(Rotations, VerticalAxesAddExactly)
{
    // An opposite second axis subtracts its angle, 600 - 300 = 300. The first axis is returned at
    // its own length, as with (0, 0, 7), and two zero angles give the upright axis whatever axes
    // were passed.
    const struct {
        Point a;
        int32_t angle1;
        Point b;
        int32_t angle2;
        AxisAngle result;
    } cases[] = {
        {{0, 0, 4096}, 600, {0, 0, 4096}, 300, {{0, 0, 4096}, 900}},
        {{0, 0, 4096}, 600, {0, 0, -4096}, 300, {{0, 0, 4096}, 300}},
        {{0, 0, 7}, 100, {0, 0, 1}, 50, {{0, 0, 7}, 150}},
        {{4096, 0, 0}, 0, {0, 4096, 0}, 0, {{0, 0, 4096}, 0}},
    };
    for (const auto& c : cases) {
        const AxisAngle r = ComposeAxisAngles(c.a, c.angle1, c.b, c.angle2);
        EXPECT_EQ(r.axis, c.result.axis);
        EXPECT_EQ(r.angle, c.result.angle);
    }
    EXPECT_EQ(ComposeAxisAnglesDegrees({0, 0, 4096}, 10, {0, 0, 4096}, 20).angle, 30);
}

TEST(Rotations, GeneralCompositionFollowsQuaternions)
{
    const struct {
        Point a;
        int32_t angle1;
        Point b;
        int32_t angle2;
    } cases[] = {
        {{4096, 0, 0}, 5400, {0, 0, 4096}, 5400},
        {{0, 4096, 0}, 1200, {4096, 0, 0}, -3000},
        {{1000, 2000, 3000}, 7000, {-500, 100, 2000}, 2500},
        {{4096, 0, 0}, 5400, {4096, 0, 0}, 3600},
    };
    for (const auto& c : cases) {
        const AxisAngle r = ComposeAxisAngles(c.a, c.angle1, c.b, c.angle2);
        const AxisAngle ref = ReferenceCompose(c.a.x, c.a.y, c.a.z, c.angle1, c.b.x, c.b.y, c.b.z, c.angle2);
        ExpectNear(r.axis, ref.axis, 24);
        // Twenty units are a third of a degree.
        EXPECT_NEAR(r.angle, ref.angle, 20);
        EXPECT_GE(r.axis.z, 0);
    }
    const AxisAngle twice = ComposeAxisAnglesDegrees({4096, 0, 0}, 90, {4096, 0, 0}, 90);
    EXPECT_NEAR(twice.angle, 180, 1);
}
