/*
 * Looks up the particle effects' parameters by name and keeps their handles for drawing.
 */
#include "GFX/Particles/parShaderData.h"

namespace GFX {

void PaShaderData::GetHandles(Shader* pShader)
{
    // The order must match the Handle enum, which indexes the results. Without an effect the
    // handles are reset to null, so none from an earlier load remain.
    static const char* const kNames[kHandleCount] = {
        "TweenFactor", "DiffuseMap", "DiffuseRemap", "NormalMap", "NormalRemap", "SunDirWorld",
        "SunColor", "SkyColor", "FogColor", "WorldView", "Projection", "WorldViewProjection",
    };
    ID3DXEffect* pEffect = pShader ? pShader->GetEffect() : nullptr;
    for (int i = 0; i < kHandleCount; ++i)
        m_aHandles[i] = pEffect ? pEffect->GetParameterByName(nullptr, kNames[i]) : nullptr;
}

} // namespace GFX
