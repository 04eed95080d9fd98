// Text to number and number to text, as every caller of the C API sees them.
#include <cstring>
#include <string>

#include "luaTestState.h"
#include "lobject.h"

namespace {

// the texts are no identifiers: cases are named by their place in the table
auto CaseName = [](const auto &info) { return "Case" + std::to_string(info.index); };

// value is also what lua_tonumber has to answer for a text that is no number, so those rows carry
// 0.
struct TextCase {
  const char *text;
  bool isNumber;
  lua_Number value;
};

// Decimal text beyond the 32-bit range stops at the nearer limit: 2147483648 gives INT32_MAX.
// Hexadecimal text stops at 0xFFFFFFFF and its bits are read as a signed number, so 0xFFFFFFFF and
// 0x100000000 both give -1. White space may surround a number but not divide it.
const TextCase kTextCases[] = {
    {"10", true, 10},
    {" 10 ", true, 10},
    {"\t\n10\r\v\f", true, 10},
    {"+10", true, 10},
    {"-10", true, -10},
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"-0x10", true, -16},
    {"0xFFFFFFFF", true, -1},
    {"0x80000000", true, INT32_MIN},
    {"0x100000000", true, -1},
    {"2147483647", true, INT32_MAX},
    {"2147483648", true, INT32_MAX},
    {"99999999999999999999", true, INT32_MAX},
    {"-2147483648", true, INT32_MIN},
    {"-2147483649", true, INT32_MIN},
    {"007", true, 7},
    {"1.5", false, 0},
    {"1e3", false, 0},
    {".5", false, 0},
    {"10abc", false, 0},
    {"5 5", false, 0},
    {"0x", false, 0},
    {"0x1G", false, 0},
    {"1x5", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"-", false, 0},
    {"x10", false, 0},
};

class TextToNumber : public LuaStateTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextToNumber, ConvertsByTheIntegerRule) {
  const TextCase &c = GetParam();
  // No row expects this value, so a conversion that reports success without writing a result is
  // noticed.
  lua_Number direct = 12345;
  EXPECT_EQ(luaO_str2d(c.text, &direct) != 0, c.isNumber) << c.text;
  // After a refusal nothing is assumed about direct.
  if (c.isNumber) {
    EXPECT_EQ(direct, c.value) << c.text;
  }

  lua_pushstring(L, c.text);
  EXPECT_EQ(lua_isnumber(L, -1) != 0, c.isNumber) << c.text;
  EXPECT_EQ(lua_tonumber(L, -1), c.value) << c.text;
  EXPECT_EQ(lua_tointeger(L, -1), c.value) << c.text;
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << "reading a number must not change the value";
}

// Test names carry the row's index, so a row inserted in the middle renames all the cases after
// it.
INSTANTIATE_TEST_SUITE_P(Texts, TextToNumber, ::testing::ValuesIn(kTextCases), CaseName);

struct NumberCase {
  lua_Number value;
  const char *text;
};

const NumberCase kNumberCases[] = {
    {0, "0"}, {-7, "-7"}, {10, "10"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
};

class NumberToText : public LuaStateTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberToText, WritesDecimalAndConvertsTheSlotInPlace) {
  const NumberCase &c = GetParam();
  lua_pushnumber(L, c.value);
  size_t len = 0;
  const char *s = lua_tolstring(L, -1, &len);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, c.text);
  EXPECT_EQ(len, strlen(c.text));
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);

  // The first slot has already become a string, so a fresh number is needed to see that lua_objlen
  // converts in place too.
  lua_pushnumber(L, c.value);
  EXPECT_EQ(lua_objlen(L, -1), strlen(c.text));
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberToText, ::testing::ValuesIn(kNumberCases), CaseName);

// 2^-1 is 0.5 and truncates to 0. 2^31 is one above INT32_MAX, and 0^-1 is infinite, so both give
// INT32_MIN.
TEST(NumberRules, PowerTruncatesAndMapsOutOfRangeToMinimum) {
  struct {
    lua_Number a, b, r;
  } cases[] = {{2, 10, 1024}, {2, -1, 0}, {2, 31, INT32_MIN}, {2, 30, 1073741824},
               {0, 0, 1},     {0, -1, INT32_MIN}, {-2, 3, -8}};
  for (auto &c : cases) EXPECT_EQ(luai_numpow(c.a, c.b), c.r) << c.a << "^" << c.b;
}

// Results keep their low 32 bits: 65536 * 65536 is 2^32 and leaves 0. Division truncates towards
// zero and the remainder takes the sign of the dividend, so -7 splits into -3 * 2 - 1. INT32_MIN
// divided by -1 has no 32-bit result, and the plain C++ operators are undefined for it.
TEST(NumberRules, WrappingArithmeticHasNoOverflow) {
  EXPECT_EQ(luai_numadd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(luai_numsub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(luai_nummul(65536, 65536), 0);
  EXPECT_EQ(luai_numunm(INT32_MIN), INT32_MIN);
  EXPECT_EQ(luai_numdiv(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(luai_nummod(INT32_MIN, -1), 0);
  EXPECT_EQ(luai_numdiv(-7, 2), -3);
  EXPECT_EQ(luai_nummod(-7, 2), -1);
  EXPECT_EQ(luai_nummod(7, -2), 1);
}

TEST(NumberRules, TableSizeHintEncoding) {
  for (unsigned x : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 100u, 1000u, 65536u}) {
    // The one-byte code cannot hold every size exactly and rounds up: for 100 the bounds below
    // allow 100 to 113.
    int back = luaO_fb2int(luaO_int2fb(x));
    EXPECT_GE(unsigned(back), x) << x;            // never smaller than asked
    EXPECT_LE(unsigned(back), x + x / 8 + 1) << x; // and within one step of it
  }
  EXPECT_EQ(luaO_int2fb(16), 16);
  EXPECT_EQ(luaO_fb2int(16), 16);
  EXPECT_EQ(luaO_log2(1), 0);
  EXPECT_EQ(luaO_log2(1024), 10);
  // Rounds down, so 1025 still gives 10.
  EXPECT_EQ(luaO_log2(1025), 10);
}

} // namespace
