#pragma once
// The C runtime's pseudo-random sequence as the engine's data expect it
// (x = x * 214013 + 2531011, 15-bit results), one sequence per thread. glibc's
// rand() differs, so seeding and drawing go through these instead.
#include <cstdint>

namespace BAS {

void RuntimeSrand(uint32_t uSeed);
// 0 to 32767.
int32_t RuntimeRand();

} // namespace BAS
