// Integer maths of scripts against values worked out from the sine table,
// the root's definition and 32-bit wrap-around.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"

namespace {

using LuaIntMathGlobalsTest = EngineGlobalsFixture;

} // namespace

// The limit cases sit at the edge of int: 46340 * 46340 is 2147395600 and still fits, while 46341
// squared is 2147488281 and does not, so 2147483647 also has the root 46340.
TEST_F(LuaIntMathGlobalsTest, RootsAreTheLargestWhoseSquareFits)
{
    EXPECT_CASES({"sqrt(0)", "0"}, {"sqrt(1)", "1"}, {"sqrt(15)", "3"}, {"sqrt(16)", "4"}, {"sqrt(17)", "4"},
                 {"sqrt(46340 * 46340 - 1)", "46339"}, {"sqrt(46340 * 46340)", "46340"},
                 {"sqrt(2147483647)", "46340"});
    // Valid arguments must leave no report behind, zero included.
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(LuaIntMathGlobalsTest, SinesFoldTheTableIntoEveryQuadrant)
{
    // Results are scaled so that 4096 stands for 1, and whole turns drop out first: 3630 leaves 30
    // and gives 2048. The lowest int leaves -128, which is 232 degrees, hence -3228. The last
    // cosine shows that cos adds 90 in 32 bits before the turn is reduced: 2147483647 + 90 wraps
    // to -2147483559, which leaves -39 and gives -2578, not the cosine of 127 degrees.
    EXPECT_CASES({"sin(0)", "0"}, {"sin(1)", "71"}, {"sin(30)", "2048"}, {"sin(90)", "4096"}, {"sin(150)", "2048"},
                 {"sin(179)", "71"}, {"sin(180)", "0"}, {"sin(210)", "-2048"}, {"sin(270)", "-4096"},
                 {"sin(300)", "-3547"}, {"sin(359)", "-71"}, {"sin(360)", "0"}, {"sin(-90)", "-4096"},
                 {"sin(-1)", "-71"}, {"sin(3630)", "2048"}, {"sin(-2147483647 - 1)", "-3228"}, {"sin(2147483647)", "3271"},
                 {"cos(0)", "4096"}, {"cos(90)", "0"}, {"cos(180)", "-4096"}, {"cos(60)", "2048"},
                 {"cos(2147483647)", "-2578"});
}

TEST_F(LuaIntMathGlobalsTest, ArcSinesTakeTheNearestDegreeAndTiesTheLarger)
{
    // 107 lies halfway between the entries 71 (1 degree) and 143 (2 degrees);
    // 1 is nearer 0 than 71.
    EXPECT_CASES({"asin(0)", "0"}, {"asin(2048)", "30"}, {"asin(107)", "2"}, {"asin(106)", "1"}, {"asin(35)", "0"},
                 {"asin(36)", "1"}, {"asin(-107)", "-2"}, {"asin(4095)", "89"}, {"asin(4096)", "90"},
                 {"asin(-4096)", "-90"}, {"asin(1000000)", "90"}, {"asin(-2147483647 - 1)", "-90"});
}

TEST_F(LuaIntMathGlobalsTest, AnglesAbsoluteValuesAndFlagsWrapIn32Bits)
{
    // The lowest int has no positive counterpart, so abs returns it unchanged. One shared bit is
    // enough for IsFlagSet: the lowest int and -1 share just the sign bit, so the masked value is
    // negative and must still count as set.
    EXPECT_CASES({"AngleNormalize(-1)", "359"}, {"AngleNormalize(-360)", "0"}, {"AngleNormalize(720)", "0"},
                 {"AngleNormalize(-2147483647 - 1)", "232"}, {"AngleNormalize(2147483647)", "127"},
                 {"abs(-5)", "5"}, {"abs(7)", "7"}, {"abs(-2147483647 - 1)", "-2147483648"},
                 {"IsFlagSet(5, 2)", "false"}, {"IsFlagSet(5, 4)", "true"}, {"IsFlagSet(-2147483647 - 1, -1)", "true"},
                 {"SetFlag(5, 4, false)", "1"}, {"SetFlag(1, 6, true)", "7"}, {"SetFlag(-1, -2147483647 - 1, false)", "2147483647"});
}

TEST_F(LuaIntMathGlobalsTest, BoundsPickTheFirstStrictlyBetterAndClampTestsLowFirst)
{
    // Crossed bounds reveal the order of the tests: Clamp(5, 10, 0) finds 5 below 10 and answers
    // 10, where testing the high bound first would answer 0.
    EXPECT_CASES({"Min(3)", "3"}, {"Min(4, -2, 7)", "-2"}, {"Max(4, -2, 7)", "7"}, {"Max(-2147483647 - 1, -5)", "-5"},
                 {"Clamp(5, 10, 0)", "10"}, {"Clamp(-3, 10, 0)", "10"}, {"Clamp(12, 0, 10)", "10"},
                 {"Clamp(4, 0, 10)", "4"}, {"Clamp('4', 0, 10)", "4"});
}

TEST_F(LuaIntMathGlobalsTest, BadArgumentsAreReportedAndAnsweredWithTheFallback)
{
    EXPECT_EQ(Eval("sqrt(-1)"), "0");
    std::vector<std::string> lines = TakeLines();
    // The assertion ends the test here, because indexing an empty vector below would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("function 'sqrt' - n >= 0"), std::string::npos) << lines[0];

    EXPECT_EQ(Eval("Max()"), "0");
    lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Invalid number of arguments at least 1 expected, got 0"), std::string::npos) << lines[0];

    // Every bad argument is named, and reading goes on past the first.
    EXPECT_EQ(Eval("Min(1, '2', 3, {})"), "0");
    lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    // The string '2' is refused although it could be converted, and the valid 3 between the two
    // bad arguments is not mentioned.
    EXPECT_NE(lines[0].find("arg 2 - 'number' expected, got 'string'.\narg 4 - 'number' expected, got 'table'."),
              std::string::npos)
        << lines[0];

    // Too few, too many and wrongly typed arguments all end in the fallback, which is false for
    // IsFlagSet and 0 for the others.
    EXPECT_CASES({"abs('1')", "0"}, {"sin()", "0"}, {"cos(1, 2)", "0"}, {"asin(nil)", "0"}, {"AngleNormalize(true)", "0"},
                 {"IsFlagSet(1)", "false"}, {"SetFlag(1, 2, 1)", "0"});
    EXPECT_FALSE(TakeLines().empty());

    // Clamp differs from the functions above: it converts numeric strings, and a nil raises a
    // script error instead of returning a fallback.
    EXPECT_NE(RaisedBy("Clamp(1, nil, 3)").find("bad argument #2 to 'Clamp' (number expected, got nil)"), std::string::npos);
}
