/*
 * Binds a material's maps to the standard texture parameters an effect declares.
 * SetStandardParameters walks the maps, skips those outside the effect's texture mask and hands
 * the rest to SetTextureWithRemap, which sets the texture and, where there is a remap handle, the
 * vector worked out by CombineRemap.
 */
#include "GFX/Render/reMaterialParams.h"

#include "GFX/Device/reShaderSystem.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Textures/reStandardTextures.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {

namespace {

constexpr uint32_t Bit(uint32_t uSlot) { return 1u << uSlot; }

// Where each of the material's maps goes.
constexpr StandardTextureParam kMaterialTextureParams[kMaterialMapCount] = {
    kParamDiffuseMap, kParamNormalMap, kParamGlossMap, kParamColorizationMap, kParamAOMap, kParamSIMap,
};

// Indexed by uDiffuseMode % 4 - 1, so mode 1 is white, 2 red and 3 green.
constexpr StandardTexture kDiffuseOverrides[] = {kTextureWhite, kTextureRed, kTextureGreen};

void SetTextureWithRemap(ID3DXEffect& effect, D3DXHANDLE hTexture, D3DXHANDLE hRemap, int32_t iTexture,
                         const Material& material)
{
    TextureManager* pRegistry = g_pTextureManager;
    // Set even without a texture, because an effect parameter keeps its last value and would go on
    // showing the previous material's map.
    effect.SetTexture(hTexture, iTexture == kNoTexture || !pRegistry ? nullptr : pRegistry->GetD3DTexture(iTexture));
    if (!hRemap) return;
    static constexpr std::array<float, 4> kWhole = {0.0f, 0.0f, 1.0f, 1.0f};
    const bool bRegistered = iTexture != kNoTexture && pRegistry;
    const D3DXVECTOR4 remap = CombineRemap(material, bRegistered ? pRegistry->GetTextureRemap(iTexture) : kWhole);
    effect.SetVector(hRemap, &remap.x);
}

} // namespace

void Material::SetStandardParameters(ID3DXEffect& effect, const StandardParamHandles& handles,
                                     uint32_t uDiffuseMode) const
{
    for (uint32_t uMap = 0; uMap < kMaterialMapCount; ++uMap) {
        const StandardTextureParam param = kMaterialTextureParams[uMap];
        if (!(handles.uTextureMask & Bit(param))) continue;
        int32_t iTexture = m_textures[uMap];
        // Multiples of 4 keep the material's own map; mode 5 gives 5 % 4 - 1 = 0, white.
        if (uMap == kMapDiffuse && uDiffuseMode % 4 != 0)
            iTexture = GetStandardTexture(kDiffuseOverrides[uDiffuseMode % 4 - 1]);
        SetTextureWithRemap(effect, handles.textures[param], handles.remaps[param], iTexture, *this);
    }
    if (HasFlag(kTwoSided) && GetShaderSystem().pDevice)
        GetShaderSystem().pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

D3DXVECTOR4 CombineRemap(const Material& material, const std::array<float, 4>& r)
{
    // With offset 0.5 and size 2 in a place at 0.25 of width 0.5, u gets offset 0.5 * 0.5 + 0.25 =
    // 0.5 and scale 2 * 0.5 = 1.
    return {material.m_fUOffset * r[2] + r[0], material.m_fVOffset * r[3] + r[1], material.m_fUSize * r[2],
            material.m_fVSize * r[3]};
}

} // namespace GFX
