// The "%d", "%x" and "%f" scans of script and console text.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "TOK/Script/luaTextScan.h"

namespace {

// Turns a scanner's bool and out parameter into one optional, so a table can hold std::nullopt for
// a refused text. What the scanner left in value after a false return is dropped and not checked.
template <class T, class Scan>
std::optional<T> Scanned(Scan scan, const char* szText)
{
    T value{};
    if (!scan(szText, value)) return std::nullopt;
    return value;
}

} // namespace

TEST(TextScan, Decimal)
{
    // Numbers outside the 32-bit range are clamped and still count as read: "2147483648" is one
    // past the maximum and gives INT32_MAX. Scanning stops at the first character that does not
    // fit, so "0x1f" gives the 0 before the x.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"12", 12},           {" -12abc", -12},        {"+7", 7},           {"\t\n 42", 42},
        {"0x1f", 0},          {"abc", std::nullopt},   {"", std::nullopt},  {"-", std::nullopt},
        {"- 1", std::nullopt}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"-2147483647", -2147483647}, {"1.5", 1},      {"00012", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(Scanned<int32_t>(TOK::ScanDecimalInt, c.text), c.value) << c.text;
}

TEST(TextScan, Hexadecimal)
{
    // Unlike the decimal scan, values above INT32_MAX keep their bit pattern: "0x80000000" becomes
    // INT32_MIN and "0xFFFFFFFF" becomes -1. A bare "0x" still reads its leading zero.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0x1f", 31},         {"0X1F", 31},            {"1f", 31},          {"0xFFFFFFFF", -1},
        {"0x1FFFFFFFF", -1},  {"0x7fffffff", INT32_MAX}, {"0x80000000", INT32_MIN}, {"-0x1", -1},
        {"  +0x10zz", 16},    {"0x", 0},               {"0xg", 0},          {"g", std::nullopt},
        {"", std::nullopt},   {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Scanned<int32_t>(TOK::ScanHexInt, c.text), c.value) << c.text;
}

TEST(TextScan, Float)
{
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5f},        {" -2.25x", -2.25f},     {".5", 0.5f},        {"1e3", 1000.0f},
        {"1.5e", 1.5f},       {"0x1p3", 8.0f},         {"+3", 3.0f},        {"1e-50", 0.0f},
        {"1e50", HUGE_VALF},  {"-1e400", -HUGE_VALF},  {"1e-400", 0.0f},    {"inf", HUGE_VALF},
        {"abc", std::nullopt}, {"", std::nullopt},     {"--1", std::nullopt}, {"0x", std::nullopt},
        {"0x-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Scanned<float>(TOK::ScanFloat, c.text), c.value) << c.text;
    // NaN never compares equal, not even to itself, so it cannot be a row of the table above.
    const std::optional<float> nan = Scanned<float>(TOK::ScanFloat, "nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}
