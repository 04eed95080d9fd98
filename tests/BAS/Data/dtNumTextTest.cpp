// Number tuples as sscanf reads them: fields stop at the first mismatch and
// keep their previous values, and out-of-range numbers clamp.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "BAS/Data/dtNumText.h"

using namespace BAS;

TEST(NumText, IntTuples)
{
    struct Case {
        const char* text;
        size_t read;
        std::array<int32_t, 3> fields;
    };
    // "10 ,20" stops after one field, since blanks are skipped before a number but not before a
    // comma. Numbers beyond the third are ignored.
    const Case cases[] = {
        {"1,2,3", 3, {1, 2, 3}},
        {" -1, +2,  3x", 3, {-1, 2, 3}},
        {"10 ,20", 1, {10, 8, 9}},
        {"5,,6", 1, {5, 8, 9}},
        {"", 0, {7, 8, 9}},
        {"-", 0, {7, 8, 9}},
        {"99999999999,-99999999999", 2, {INT32_MAX, INT32_MIN, 9}},
        {"1,2,3,4", 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The 7, 8 and 9 mark fields that were not written.
        std::array<int32_t, 3> fields = {7, 8, 9};
        EXPECT_EQ(ScanIntTuple(c.text, fields.data(), 3), c.read) << c.text;
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

TEST(NumText, FloatTuples)
{
    // Starts with a 1, so reading the 0 has a visible effect.
    std::array<float, 4> fields = {1, 0, 0, 0};
    EXPECT_EQ(ScanFloatTuple("0, 0,1,9e1", fields.data(), 4), 4u);
    EXPECT_EQ(fields, (std::array<float, 4>{0, 0, 1, 90}));
    fields = {1, 0, 0, 0};
    // Reading ends at "a"; the 1 behind it is not picked up.
    EXPECT_EQ(ScanFloatTuple("0.5,a,1", fields.data(), 4), 1u);
    EXPECT_EQ(fields, (std::array<float, 4>{0.5f, 0, 0, 0}));
}
