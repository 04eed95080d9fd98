/*
 * Evaluates the curve in integers: the powers of t are rounded back to 16 fraction bits, the four
 * weights are built from them, and the weighted inputs are summed.
 */
#include "TOK/Script/luaSplineScalar.h"

namespace {

using Int128 = __int128;

// n / d rounded to nearest, halves away from zero; d > 0.
Int128 RoundedQuotient(Int128 n, Int128 d)
{
    // Adding half of d before dividing rounds to nearest: for -3 / 2, q is 8, r is 2 and the
    // answer -2.
    const Int128 q = (n < 0 ? -n : n) * 2 + d;
    const Int128 r = q / (2 * d);
    return n < 0 ? -r : r;
}

} // namespace

int32_t HermiteScalar(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t t)
{
    const Int128 T = t;
    const Int128 s2 = RoundedQuotient(T * T, 65536);
    const Int128 s3 = RoundedQuotient(s2 * T, 65536);
    const Int128 h1 = 2 * s3 - 3 * s2 + 65536;
    const Int128 h2 = s3 - 2 * s2 + T;
    const Int128 h3 = 3 * s2 - 2 * s3;
    const Int128 h4 = s3 - s2;
    // Dividing by 32768 instead of 65536 keeps one more bit in each term, so sum is twice the
    // result. The final halving cuts towards zero: 11 gives 5.
    const Int128 sum = RoundedQuotient(a1 * h1, 32768) + RoundedQuotient(a2 * h2, 32768) +
                       RoundedQuotient(a3 * h3, 32768) + RoundedQuotient(a4 * h4, 32768);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum / 2)));
}
