// The multiply-divide rule: 64-bit product, rounding to nearest with halves
// away from zero, -1 for a zero divisor or a quotient beyond 32 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "BAS/Core/crMulDiv.h"

TEST(MulDiv, RoundsHalvesAwayFromZeroInEverySignCombination)
{
    const struct {
        int32_t a, b, c, result;
    } cases[] = {
        {10, 3, 4, 8},    {-10, 3, 4, -8},  {10, -3, 4, -8},  {10, 3, -4, -8}, {-10, -3, -4, -8},
        {-10, -3, 4, 8},  {5, 1, 4, 1},     {6, 1, 4, 2},     {-5, 1, 4, -1},  {-6, 1, 4, -2},
        {10, 1, 3, 3},    {20, 1, 3, 7},    {-20, 1, 3, -7},  {1, 1, 2, 1},    {-1, 1, 2, -1},
        {0, 5, -3, 0},    {7, 0, 9, 0},     {1, 1, 3, 0},     {2, 1, 3, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(BAS::MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MulDiv, WideProductsAndTheEndsOfTheRange)
{
    const struct {
        int32_t a, b, c, result;
    } cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, -1, 1, -1},        // 2^31 does not fit
        {INT32_MIN, 1, -1, -1},
        {INT32_MAX, 2, 2, INT32_MAX},
        {INT32_MAX, 2, 1, -1},
        {65536, 65536, 65536, 65536},  // the product needs 33 bits
        {1, 2, 0, -1},
        {0, 0, 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(BAS::MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}
