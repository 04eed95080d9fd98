#pragma once
// a·b/c with the product in 64 bits, rounded to nearest with halves away
// from zero. A zero divisor or a quotient outside 32 bits gives -1, as
// callers that grew up with the Windows rule expect.
#include <cstdint>

namespace BAS {

int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace BAS
