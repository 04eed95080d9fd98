/*
 * Turns a clock and a rate into a small sine and cosine vector, one for grass and one for trees,
 * and stores both in the render context.
 */
#include "GFX/Scene/gfxWind.h"

#include <cmath>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxSceneVars.h"

namespace GFX {

namespace {

constexpr float kWindScale = 1.0f / 4096.0f;

} // namespace

D3DXVECTOR4 WindSinCos(bool bOn, int32_t iPeriod, int32_t iTimeMs)
{
    if (!bOn)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // Multiplied as unsigned because signed overflow is undefined; the wrapped result may be
    // negative. A period of 2 at 1500 ms gives 3000, an angle of 3 radians.
    const int32_t iProduct = static_cast<int32_t>(static_cast<uint32_t>(iPeriod) * static_cast<uint32_t>(iTimeMs));
    const float a = static_cast<float>(iProduct) * 0.001f;
    const float s = std::sin(a) * kWindScale, c = std::cos(a) * kWindScale;
    return {s, c, -s, 0.0f};
}

void ApplyWind(RenderContext& context, int32_t iGameTime, int32_t iAnimTime)
{
    const int32_t t = g_varWindGameTime.Get() != 0 ? iGameTime : iAnimTime;
    context.SetVector(kVecSceneGrassWindSinCos, WindSinCos(g_varGrassWind.Get() != 0, g_varGrassWindPeriod.Get(), t));
    context.SetVector(kVecSceneTreeWindSinCos, WindSinCos(g_varTreeWind.Get() != 0, g_varTreeWindPeriod.Get(), t));
}

} // namespace GFX
