// Packed colours across the sign bit, and blends rounded half up in single
// precision.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"

using LuaColourGlobalsTest = EngineGlobalsFixture;

// Evaluates the colour functions in Lua and compares the printed results. A colour is a signed
// 32-bit number with alpha in the top byte, then red, green and blue, so an alpha of 128 or more
// prints as negative. The tests cover packing, unpacking, single-channel setters, blending and bad
// arguments.
TEST_F(LuaColourGlobalsTest, PackingMasksEachChannelAndAlphaSetsTheSignBit)
{
    // RGB sets alpha to 255. 256 masks to 0 and -1 to 255, so RGB(256, -1, 0) equals RGB(0, 255,
    // 0).
    EXPECT_CASES({"RGB(255, 0, 0)", "-65536"}, {"RGB(256, -1, 0)", "-16711936"}, {"RGB(0, 255, 0)", "-16711936"},
                 {"RGBA(0, 0, 0, 0)", "0"}, {"RGBA(1, 2, 3, 127)", "2130772483"}, {"RGBA(1, 2, 3, 128)", "-2147417597"},
                 {"RGBA(255, 255, 255, 255)", "-1"});
}

TEST_F(LuaColourGlobalsTest, UnpackingTakesTheBitsUnsigned)
{
    EXPECT_CASES({"GetRGBA(RGBA(1, 2, 3, 128))", "1, 2, 3, 128"}, {"GetRGBA(-16777216)", "0, 0, 0, 255"},
                 {"GetRGB(-16777216)", "0, 0, 0"}, {"GetRGB(-1)", "255, 255, 255"}, {"GetRGBA(305419896)", "52, 86, 120, 18"});
}

TEST_F(LuaColourGlobalsTest, SettersReplaceOneChannel)
{
    // 0x12345678: a 0x12, r 0x34, g 0x56, b 0x78.
    EXPECT_CASES({"SetA(305419896, 300)", "741627512"}, {"SetR(305419896, 255)", "318723704"},
                 {"SetG(305419896, -1)", "305463160"}, {"SetB(305419896, 0)", "305419776"},
                 {"SetA(0, 128)", "-2147483648"}, {"SetA(-1, 0)", "16777215"});
}

TEST_F(LuaColourGlobalsTest, BlendsRoundHalfUpAndExtrapolate)
{
    // A zero divisor returns the first colour. A step of -1 of 2 from 0 towards 100 gives -50,
    // which masks to 206.
    EXPECT_CASES({"InterpolateRGB(123, 456, 5, 0)", "123"}, {"InterpolateRGB(0, 255, 1, 2)", "128"},
                 {"InterpolateRGB(0, 100, 3, 2)", "150"}, {"InterpolateRGB(0, 100, -1, 2)", "206"},
                 {"InterpolateRGB(-16777216, -1, 0, 7)", "-16777216"}, {"InterpolateRGB(-16777216, -1, 7, 7)", "-1"},
                 {"InterpolateRGB(-1, 0, 1, 2)", "-2139062144"}, {"InterpolateRGB(RGB(10, 20, 30), RGB(20, 40, 60), 1, 4)", "-15918810"});
}

TEST_F(LuaColourGlobalsTest, BadArgumentsAnswerZeroOrNothing)
{
    // The getters return no value on bad input, while the packing, setting and blending calls
    // return 0.
    EXPECT_CASES({"GetRGB('1')", ""}, {"GetRGBA()", ""}, {"SetR(1)", "0"}, {"RGB(1, 2)", "0"}, {"RGBA(1, 2, 3, '4')", "0"},
                 {"InterpolateRGB(1, 2, 3)", "0"});
    EXPECT_FALSE(TakeLines().empty());
}
