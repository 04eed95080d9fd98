/*
 * Packs floating-point vertex data into 16-bit and colour values and computes the sway pair. The
 * quantisers share Low16, which keeps the low bits of a 64-bit integer, and EncodeSwayPair reads a
 * sine table that is built once, on first use.
 */
#include "GFX/Render/reMeshEncoding.h"

#include <array>
#include <cmath>
#include <cstring>

namespace GFX {

namespace {

constexpr uint32_t kSwaySteps = 512;

// Casting a double beyond the int64_t range is undefined, so NaN, infinities and magnitudes from
// 9.2e18 up, just under 2^63, become 0.
int64_t Nearest(double d)
{
    const double r = std::nearbyint(d);
    return std::isfinite(r) && std::fabs(r) < 9.2e18 ? static_cast<int64_t>(r) : 0;
}

// 40000 wraps to 40000 - 65536 = -25536.
int16_t Low16(int64_t i) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(i) & 0xFFFFu)); }

struct SwayTable {
    std::array<float, kSwaySteps> sine, cosine;
    SwayTable()
    {
        const double dPi = 3.14159265358979323846;
        for (uint32_t i = 0; i < kSwaySteps; ++i) {
            sine[i] = static_cast<float>(std::sin(2.0 * dPi * i / kSwaySteps));
            cosine[i] = static_cast<float>(std::cos(2.0 * dPi * i / kSwaySteps));
        }
    }
};

const SwayTable& TheSwayTable()
{
    static const SwayTable s_table;
    return s_table;
}

// The bit trick's estimate of 1 / sqrt(d) with one Newton step.
float ApproxInverseSqrt(float fD)
{
    uint32_t uBits;
    std::memcpy(&uBits, &fD, 4);
    uBits = 0x5F375A86u - (uBits >> 1);
    float s;
    std::memcpy(&s, &uBits, 4);
    return (1.5f - fD * 0.5f * s * s) * s;
}

} // namespace

// Products in single precision, as the vertex data is.
int16_t QuantiseShort(float fValue, double dScale) { return Low16(Nearest(fValue * static_cast<float>(dScale))); }

// Truncates where QuantiseShort rounds: 0.33339 becomes 3333.
int16_t QuantiseWeight(float fWeight)
{
    const double d = std::trunc(fWeight * static_cast<float>(kWeightScale));
    return Low16(std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<int64_t>(d) : 0);
}

bool FitsScaled(float fValue, double dScale)
{
    // NaN and infinities are refused before the range test.
    if (!std::isfinite(fValue)) return false;
    return std::fabs(std::nearbyint(double(fValue) * dScale)) <= 2147483647.0;
}

// The normal (0, 0, 1) gives 128, 128 and 255, which is 0x8080FF.
uint32_t PackNormalToColor(float fX, float fY, float fZ)
{
    const int64_t iSum = (Nearest((fX + 1.0f) * 127.5f) << 16) + (Nearest((fY + 1.0f) * 127.5f) << 8) +
                         Nearest((fZ + 1.0f) * 127.5f);
    return static_cast<uint32_t>(static_cast<uint64_t>(iSum));
}

SwayPair EncodeSwayPair(float fX, float fY, float fZ)
{
    const float fD = fX * fX + fY * fY;
    // At the origin fD is 0, yet the estimate stays large and finite, so the index becomes 0 and
    // the pair is (0, height * 2048).
    const float fS = ApproxInverseSqrt(fD);
    // Dividing by the inverse distance multiplies by the distance. 40.743664 equals 512 / (4 pi),
    // so the table angle is half the distance in radians; the mask wraps it, and distance 20 gives
    // about 815, entry 303.
    const uint32_t uIndex = static_cast<uint32_t>(Nearest(40.743664f / fS)) & (kSwaySteps - 1);
    const SwayTable& table = TheSwayTable();
    return {Low16(Nearest(table.sine[uIndex] * fZ * kSwayHeightScale)),
            Low16(Nearest(table.cosine[uIndex] * fZ * kSwayHeightScale))};
}

float SwaySine(uint32_t uIndex) { return TheSwayTable().sine[uIndex % kSwaySteps]; }
float SwayCosine(uint32_t uIndex) { return TheSwayTable().cosine[uIndex % kSwaySteps]; }

void GrowSphereRadius(float& fRadius, float fDist2)
{
    // The margin keeps rounding noise from growing the sphere: at radius 2 a squared distance of
    // 4.0005 changes nothing.
    if (fDist2 >= fRadius * fRadius + 0.001f) fRadius = std::sqrt(fDist2);
}

} // namespace GFX
