#include "BAS/Core/crRuntimeRand.h"

namespace BAS {

namespace {

// A fresh thread starts as if seeded with 1, like the runtime's.
thread_local uint32_t t_uState = 1;

} // namespace

void RuntimeSrand(uint32_t uSeed) { t_uState = uSeed; }

int32_t RuntimeRand()
{
    t_uState = t_uState * 214013u + 2531011u;
    return static_cast<int32_t>((t_uState >> 16) & 0x7FFF);
}

} // namespace BAS
