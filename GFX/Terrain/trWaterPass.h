#pragma once
// The water shader's passes and effect handles. The pass numbers are a
// contract with "GFX/water.fx"; the reflective passes with refraction start
// at kWaterPassRefraction and run to the effect's last pass, one a quality step.
#include <cstdint>

#include "GFX/Device/reShader.h"

namespace GFX {

enum WaterPass : uint32_t {
    kWaterPassMinimap = 0,
    kWaterPassTexture = 1,
    kWaterPassTextureFade = 2,
    kWaterPassReflection = 3,
    kWaterPassRefraction = 4,
};

// The reflective pass with refraction for a quality on an effect of that many passes.
uint32_t WaterRefractionPass(int32_t iQuality, uint32_t uPassCount);

class WaShaderData final : public IShaderData {
public:
    void GetHandles(Shader* pShader) override;
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hWaterBump = nullptr, hWaterRefl = nullptr, hWaterRefl2 = nullptr, hWaterRefr = nullptr;
    D3DXHANDLE hWaterSpec = nullptr, hWaterEnv = nullptr, hWaterEnv2 = nullptr, hWaterBlendFactor = nullptr;
    D3DXHANDLE hBullOffset = nullptr;
};

} // namespace GFX
