#include "BAS/Core/crColour.h"

#include <algorithm>

namespace BAS {

namespace {

constexpr uint32_t kLastHue = 6 * 170 - 1;

} // namespace

uint32_t HsbToRgb(uint32_t uPacked)
{
    // Hues past the sixth sector (1020-1023) take its last hue, which keeps
    // the position inside the sector, and with it q, in range.
    const uint32_t uHue = std::min((uPacked >> 20) & 0x3FF, kLastHue);
    const uint32_t uSat = (uPacked >> 10) & 0x3FF;
    const uint32_t uBright = uPacked & 0x3FF;
    const uint32_t v = uBright >> 2;
    if (uSat == 0)
        return v << 16 | v << 8 | v;

    const uint32_t uSector = uHue / 170;
    const uint32_t f = ((uHue - uSector * 170) * uSat) / 170;
    const uint32_t p = ((1024 - uSat) * uBright) >> 12;
    const uint32_t q = (((1024 - f) * uBright) >> 12) & 0xFF;
    const uint32_t t = (((f - uSat + 1024) * uBright) >> 12) & 0xFF;

    uint32_t r, g, b;
    switch (uSector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return r << 16 | g << 8 | b;
}

} // namespace BAS
