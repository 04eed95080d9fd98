/*
 * Builds and splits 16- and 32-bit integers byte by byte, so neither host byte order nor alignment
 * matters.
 */
#pragma once
// Stored formats keep little-endian fields of fixed width, whatever the host.
#include <cstdint>

namespace BAS {

inline uint16_t LoadU16LE(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadU32LE(const uint8_t* p)
{
    // Widening comes before the shift: a top byte of 0x80 or more, shifted by 24, would overflow a
    // signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreU16LE(uint8_t* p, uint16_t u)
{
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
}

inline void StoreU32LE(uint8_t* p, uint32_t u)
{
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

} // namespace BAS
