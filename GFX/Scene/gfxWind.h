#pragma once
// The wind that sways grass and trees: one angle per kind, advancing with a
// clock at the kind's rate, handed to the shaders as its sine and cosine.
// The angle's product of rate and milliseconds wraps in 32 bits, so long
// sessions turn the wind on, never into a jump of undefined size.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

class RenderContext;

// (sin a, cos a, -sin a, 0) / 4096 with a = (iPeriod x iTimeMs, wrapped to
// 32 bits) x 0.001; all zero when the wind is off.
D3DXVECTOR4 WindSinCos(bool bOn, int32_t iPeriod, int32_t iTimeMs);

// Both wind parameters of the context from their variables, on the game
// clock with gfx.WindGameTime, else on the animation clock.
void ApplyWind(RenderContext& context, int32_t iGameTime, int32_t iAnimTime);

} // namespace GFX
