#pragma once
// The particle effects' parameter handles beyond the standard set, looked
// up once per shader load rather than per draw.
#include "GFX/Device/reShader.h"

namespace GFX {

class PaShaderData final : public IShaderData {
public:
    enum Handle : int {
        kTweenFactor, kDiffuseMap, kDiffuseRemap, kNormalMap, kNormalRemap, kSunDirWorld, kSunColor, kSkyColor,
        kFogColor, kWorldView, kProjection, kWorldViewProjection, kHandleCount
    };

    void GetHandles(Shader* pShader) override;
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE Get(Handle h) const { return m_aHandles[h]; }

private:
    D3DXHANDLE m_aHandles[kHandleCount] = {};
};

} // namespace GFX
