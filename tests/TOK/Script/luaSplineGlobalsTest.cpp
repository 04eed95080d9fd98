// Points on lines and curves worked out in single precision, and the
// scalar Hermite curve in exact fixed point.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/Script/luaSplineScalar.h"

using LuaSplineGlobalsTest = EngineGlobalsFixture;

TEST_F(LuaSplineGlobalsTest, LinearPointsInterpolateAndExtrapolate)
{
    // The last two arguments are step and step count: the result is first + (second - first) *
    // step / count. Step 1 of 3 from 10 to 110 gives 43.33, shown as 43, and from 30 to -70 gives
    // -3.33, shown as -3. A step beyond the count, 3 of 2, runs past the end to 150.
    EXPECT_CASES({"GetLinearInterpolatedPoints(point(0, 0), point(100, 50), 1, 2)", "(50, 25)"},
                 {"GetLinearInterpolatedPoints(point(10, -20, 30), point(110, 80, -70), 1, 3)", "(43, 13, -3)"},
                 {"GetLinearInterpolatedPoints(point(0, 0, 0), point(100, 100, 100), 3, 2)", "(150, 150, 150)"},
                 {"GetLinearInterpolatedPoints(point(7, 8, 9), point(100, 200, 300), 0, 5)", "(7, 8, 9)"},
                 {"GetLinearInterpolatedPoints(point(7, 8, 9), point(100, 200, 300), 5, 5)", "(100, 200, 300)"},
                 // No step to divide by: the first point.
                 {"GetLinearInterpolatedPoints(point(7, -8), point(100, 200), 3, 0)", "(7, -8)"});
}

TEST_F(LuaSplineGlobalsTest, CurvesRunFromTheirStartToTheirEnd)
{
    // The last argument is the position, with 65536 as the end of the curve. Catmull-Rom runs
    // between the two middle points and the outer ones shape it. Halfway, x is (-0 + 9 * 100 + 9 *
    // 200 - 300) / 16 = 150 and y is (9 * 100 - 100) / 16 = 50. The Hermite arguments are start,
    // start tangent, end, end tangent.
    EXPECT_CASES(
        {"CatmullRomSpline(point(0, 0, 0), point(100, 0, 0), point(200, 100, 0), point(300, 100, 0), 0)", "(100, 0, 0)"},
        {"CatmullRomSpline(point(0, 0, 0), point(100, 0, 0), point(200, 100, 0), point(300, 100, 0), 65536)",
         "(200, 100, 0)"},
        {"CatmullRomSpline(point(0, 0, 0), point(100, 0, 0), point(200, 100, 0), point(300, 100, 0), 32768)",
         "(150, 50, 0)"},
        {"CatmullRomSpline(point(-50, 20), point(130, -70), point(260, 310), point(400, 90), 20000)", "(173, 30)"},
        {"HermiteSpline(point(100, 200, 300), point(50, 0, 0), point(400, -100, 20), point(0, 60, 0), 0)",
         "(100, 200, 300)"},
        // -100 comes back one nearer zero.
        {"HermiteSpline(point(100, 200, 300), point(50, 0, 0), point(400, -100, 20), point(0, 60, 0), 65536)",
         "(400, -99, 20)"},
        {"HermiteSpline(point(100, 200, 300), point(50, 0, 0), point(400, -100, 20), point(0, 60, 0), 40000)",
         "(303, -7, 114)"});
}

TEST_F(LuaSplineGlobalsTest, TheFirstArgumentPicksTheHermiteForm)
{
    // Halfway the weights are 1/2, 1/8, 1/2 and -1/8, so 100, 200, 300, 400 give 50 + 25 + 150 -
    // 50 = 175.
    EXPECT_CASES({"HermiteSpline(1, 2, 3, 4, 0)", "1"}, {"HermiteSpline(1, 2, 3, 4, 65536)", "3"},
                 {"HermiteSpline(100, 200, 300, 400, 32768)", "175"});
    // A point first selects the point form, whose reader wants points.
    EXPECT_EQ(Eval("HermiteSpline(point(1, 2), 2, 3, 4, 0)"), "");
    EXPECT_EQ(Eval("HermiteSpline(nil, 2, 3, 4, 0)"), "");
    // Reports from both failed calls are waiting here. The front one belongs to the call with the
    // point first, which then met a number as argument 2.
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("arg 2 - 'point' expected, got 'number'."), std::string::npos) << lines[0];
}

// Calls the C++ function directly, so that full 32-bit results are checked without passing through
// a script.
TEST(HermiteScalarTest, ExactInFixedPointWithMulDivRounding)
{
    // In the t = 1 rows the rounded, doubled sum is halved toward zero. 49152 / 32768 = 1.5 rounds
    // to 2 and gives 1; -16384 / 32768 = -0.5 rounds to -1 and gives 0, where an arithmetic shift
    // would give -1. The smallest value is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    struct Case {
        int32_t a1, a2, a3, a4, t, iResult;
    } cases[] = {
        {1, 2, 3, 4, 0, 1},
        {1, 2, 3, 4, 65536, 3},
        {100, 200, 300, 400, 32768, 175},
        // t = 1: only a2 / 32768 remains beside 2 a1, rounded half away from zero.
        {0, 16384, 0, 0, 1, 0},
        {0, 49152, 0, 0, 1, 1},
        {0, -49152, 0, 0, 1, -1},
        {0, -16384, 0, 0, 1, 0},
        {2147483647, 0, 2147483647, 0, 32768, 2147483647},
        {-2147483647 - 1, 0, -2147483647 - 1, 0, 65536, -2147483647 - 1},
        // Far outside the segment the sum wraps to 32 bits.
        {1, 0, 0, 0, 2147483647, 1073643524},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HermiteScalar(c.a1, c.a2, c.a3, c.a4, c.t), c.iResult) << c.a1 << " " << c.a2 << " " << c.t;
}

TEST_F(LuaSplineGlobalsTest, BadArgumentsAnswerNothing)
{
    // The rows lack an argument, give a number where a point belongs, and pass '0' as the
    // position: a string is refused even when it reads as a number.
    EXPECT_CASES({"GetLinearInterpolatedPoints(point(0, 0), point(1, 1), 1)", ""},
                 {"CatmullRomSpline(point(0, 0), point(1, 1), point(2, 2), 5, 0)", ""},
                 {"HermiteSpline(1, 2, 3, 4, '0')", ""});
    EXPECT_FALSE(TakeLines().empty());
}
