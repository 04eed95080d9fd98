#pragma once
// Fixed-width arithmetic that wraps like the hardware does. Results that the
// engine defines bit by bit (32-bit cross products, 64-bit determinants) go
// through these so that no signed overflow is ever relied on.
#include <cstdint>

namespace BAS {

constexpr int32_t Add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t Sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t Mul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
constexpr int32_t Neg32(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

constexpr int64_t Add64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
constexpr int64_t Sub64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
constexpr int64_t Mul64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

// Truncating division that cannot trap: x / 0 gives 0 and INT_MIN / -1 wraps.
constexpr int64_t Div64(int64_t a, int64_t b)
{
    if (b == 0) return 0;
    if (b == -1) return Sub64(0, a);
    return a / b;
}

// Float to integer truncation toward zero, saturating instead of undefined
// when the value does not fit (NaN gives 0).
constexpr int32_t TruncToInt32(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace BAS
