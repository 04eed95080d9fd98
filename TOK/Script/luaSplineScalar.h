#pragma once
// The scalar cubic Hermite curve in 16.16 fixed point: a1 at t = 0, a3 at
// t = 65536, a2 and a4 in the places of the tangents. Exact: every step is
// taken in 128 bits and rounded as MulDiv rounds (halves away from zero);
// the result wraps to 32 bits.
#include <cstdint>

int32_t HermiteScalar(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t t);
