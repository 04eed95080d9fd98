#pragma once
// A new globally unique identifier: 128 random bits from the kernel.
#include <array>
#include <cstdint>

namespace Platform {

std::array<uint32_t, 4> NewGuid();

} // namespace Platform
