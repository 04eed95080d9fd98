#include "BAS/Core/crMulDiv.h"

namespace BAS {

namespace {

uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

} // namespace

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) return -1;
    const int64_t product = int64_t{a} * b;  // at most 2^62 in magnitude
    const uint64_t n = Magnitude(product), d = Magnitude(c);
    // round(n / d) with halves up, in integers: floor((2n + d) / 2d).
    const uint64_t q = (2 * n + d) / (2 * d);
    const bool negative = (product < 0) != (c < 0);
    if (negative) return q > 0x80000000u ? -1 : static_cast<int32_t>(0 - q);
    return q > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(q);
}

} // namespace BAS
