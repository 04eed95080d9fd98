/*
 * Converts between 8-bit RGB and a hue, saturation and value triple, going through floats and
 * truncating back to integers. Because of the truncation a round trip is not exact: yellow (255,
 * 255, 0) becomes hue 42 and comes back with green near 252.
 */
#include "GFX/UI/uilColorSpace.h"

#include <algorithm>
#include <cmath>

namespace GFX::UIL {

namespace {
constexpr float kInv255 = 0.003921569f;
constexpr float kInv60 = 0.016666668f;
constexpr float kDegreesToHue = 0.7083333f;
} // namespace

Triple RGBtoHSV(int32_t r, int32_t g, int32_t b)
{
    const float fr = static_cast<float>(r) * kInv255;
    const float fg = static_cast<float>(g) * kInv255;
    const float fb = static_cast<float>(b) * kInv255;
    const float fMax = std::max({fr, fg, fb});
    const float fMin = std::min({fr, fg, fb});
    const float fDelta = fMax - fMin;
    float fHue = 0.0f;
    // Greys have no hue and keep 0; the test also keeps fDelta from being a zero divisor.
    if (fMax != fMin) {
        if (fr == fMax) {
            fHue = (fg - fb) * 60.0f / fDelta;
            // Hues between magenta and red come out negative and are moved up a turn: (255, 0,
            // 255) gives -60, then 300 degrees, stored as 212.
            if (fg < fb)
                fHue += 360.0f;
        } else if (fg == fMax) {
            fHue = (fb - fr) * 60.0f / fDelta + 120.0f;
        } else {
            fHue = (fr - fg) * 60.0f / fDelta + 240.0f;
        }
    }
    Triple hsv;
    hsv.a = static_cast<int32_t>(fHue * kDegreesToHue);
    hsv.b = fMax == 0.0f ? 0 : static_cast<int32_t>(fDelta / fMax * 255.0f);
    hsv.c = static_cast<int32_t>(fMax * 255.0f);
    return hsv;
}

Triple HSVtoRGB(int32_t h, int32_t s, int32_t v)
{
    const float fSector = static_cast<float>(h) * 360.0f * kInv255 * kInv60;
    const float fFloor = std::floor(fSector);
    const float f = fSector - fFloor;
    // % keeps the sign in C++, hence the second step: hue -20 has floor -1, which becomes sector
    // 5.
    const int32_t iSector = ((static_cast<int32_t>(fFloor) % 6) + 6) % 6;
    const float fs = static_cast<float>(s) * kInv255;
    const float fv = static_cast<float>(v) * kInv255;
    const int32_t p = static_cast<int32_t>((1.0f - fs) * fv * 255.0f);
    const int32_t q = static_cast<int32_t>((1.0f - f * fs) * fv * 255.0f);
    const int32_t t = static_cast<int32_t>((1.0f - (1.0f - f) * fs) * fv * 255.0f);
    switch (iSector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

} // namespace GFX::UIL
