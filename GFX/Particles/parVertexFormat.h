#pragma once
// The particle vertex: 32 bytes carrying both the older and the newer state
// of its particle, so the GPU tweens between the last two ticks and the
// processor rebuilds only once a tick. Positions are 16-bit integers inside
// the operation's box; every 16-bit field takes the low 16 bits of a
// saturated 64-bit integer, so no value is undefined whatever the input.
#include <cmath>
#include <cstdint>
#include <limits>

namespace GFX {

struct ParticleVertex {
    int16_t aiPos0[4];
    int16_t aiPos1[4];
    uint32_t uColor0;
    int16_t aiTex[4];
    uint32_t uColor1;
};
static_assert(sizeof(ParticleVertex) == 32);

struct ParticleSortEntry {
    float fDepth;
    int32_t iIndex;
};

// Texture coordinates count 5000 for the whole texture; the pass 1 w.
inline constexpr float kParticleTexUnit = 5000.0f;
inline constexpr int16_t kOrientedPositionW = 5000;

// NaN gives 0, values beyond the range its end.
inline int64_t SaturateToInt64(double d)
{
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

inline int16_t Low16(int64_t i) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(i) & 0xFFFFu)); }

// Truncated toward zero.
inline int16_t TruncToLow16(float f) { return Low16(SaturateToInt64(f)); }

// Rounded half away from zero.
inline int16_t RoundToLow16(float f) { return Low16(SaturateToInt64(std::round(f))); }

inline int32_t SaturateToInt32(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

} // namespace GFX
