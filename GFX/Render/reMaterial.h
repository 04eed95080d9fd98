#pragma once
// A material: how a surface is drawn. It names up to six textures by id,
// a flags word, an opacity, a blend mode, a texture-coordinate transform and
// the effect that draws it, and from that effect's name one shader variant
// for each combination of the per-pass context flags. The variant table
// mapping masked context flags to variant indices is shared by every
// material, so choosing a pass's shader costs one look-up and one index.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reShader.h"

namespace GFX {

// The six maps in the order the material keeps them.
enum MaterialMap : uint32_t { kMapDiffuse, kMapNormal, kMapGloss, kMapColorization, kMapAO, kMapSI, kMaterialMapCount };

enum MaterialBlend : int32_t { kBlendNone = 0, kBlendAlpha = 1, kBlendAdditive = 2, kBlendPremultiplied = 3, kBlendTwoPass = 4 };

// Per-pass context flags; only those in kContextVariantMask choose a variant.
inline constexpr uint32_t kContextRed = 0x2;
inline constexpr uint32_t kContextShadow = 0x10;
inline constexpr uint32_t kContextHeightFog = 0x40;
inline constexpr uint32_t kContextStipple = 0x80;
inline constexpr uint32_t kContextPointLightShift = 8;
inline constexpr uint32_t kContextPointLights = 0x300;
inline constexpr uint32_t kContextVariantMask = 0x3D2;

struct MaterialPersist;
class TextureManager;

class Material : public virtual BAS::CRefCounted, public IMaterialParameters {
public:
    enum Flag : uint32_t {
        kTwoSided = 0x1,
        kAlphaTest = 0x2,
        // Set exactly when the blend mode is 1, 2 or 3: the material is transparent.
        kBlended = 0x4,
        kDepthWrite = 0x8,
        kSelfIllum = 0x10,
        kWater = 0x20,
        kTerrainShaded = 0x40,
        kTreeWind = 0x80,
        kGrassWind = 0x100,
        kEnvMapped = 0x200,
        kViewDependentOpacity = 0x400,
        kCastShadow = 0x800,
        kReceiveShadow = 0x1000,
    };

    Material();
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Appends the defines of the maps, flags and blend mode to the base
    // (an effect file, perhaps with defines) and builds the variants from it.
    void BuildDefines(const std::string& strBase);
    // Rebuilds every variant name from a complete define text; loaded
    // variant shaders are dropped.
    void SetShaders(const std::string& strDefines);
    // The variant for the context flags; 0 for a combination the table lacks.
    static uint32_t GetVariantIndex(uint32_t uContextFlags);
    // The shader of a variant, asked of the shader cache on first request and
    // again after a null answer; null for an index the material has no name for.
    Shader* GetShader(uint32_t uVariant);
    // Copies everything but the shader name; the textures are shared, not
    // registered again, and the sub-materials copied deeply.
    void Assign(const Material& other);
    // Registers the record's textures and takes its values; a sub-material
    // for each sub-record. The variants are left to SetShaders.
    void InitFromRecord(const MaterialPersist& record);
    // Gives the textures back to the registry and drops the sub-materials.
    void ReleaseTextures();
    // Diffuse mode modulo 4: the diffuse texture, or the white, red or green
    // standard texture in its place. A two-sided material leaves culling off
    // for the draws that follow (reMaterialParams.cpp).
    void SetStandardParameters(ID3DXEffect& effect, const StandardParamHandles& handles,
                               uint32_t uDiffuseMode) const override;

    uint32_t GetVariantCount() const { return static_cast<uint32_t>(m_variantNames.size()); }
    BAS::StringKey GetVariantName(uint32_t uVariant) const;
    size_t GetSubMaterialCount() const { return m_subMaterials.size(); }
    Material& GetSubMaterial(size_t uIndex) { return *m_subMaterials[uIndex]; }
    const Material& GetSubMaterial(size_t uIndex) const { return *m_subMaterials[uIndex]; }
    // Replaces the sub-materials by that many fresh ones.
    void MakeSubMaterials(size_t uCount);

    bool HasFlag(Flag flag) const { return (m_uFlags & flag) != 0; }
    bool IsBlended() const { return HasFlag(kBlended); }

    // Texture ids (-1 none) and the texture-coordinate set of each (0 or 1).
    std::array<int32_t, kMaterialMapCount> m_textures;
    std::array<int32_t, kMaterialMapCount> m_channels;
    std::string m_strShaderName;
    uint32_t m_uFlags = kAlphaTest | kDepthWrite;
    // Percent.
    int32_t m_iOpacity = 100;
    int32_t m_iInstances = 1;
    int32_t m_iBlendMode = kBlendNone;
    int32_t m_iTexScrollTime = 0;
    float m_fUOffset = 0.0f;
    float m_fVOffset = 0.0f;
    float m_fUSize = 1.0f;
    float m_fVSize = 1.0f;
    // The textures bypass the dynamic texture manager.
    bool m_bNoDtm = false;

private:
    std::vector<BAS::RCPtr<Shader>> m_shaders;
    std::vector<BAS::StringKey> m_variantNames;
    std::vector<BAS::RCPtr<Material>> m_subMaterials;
};

// For tests: empties the shared variant table, which the next SetShaders fills again.
void ResetMaterialVariantTable();

// Raises this frame's priority of the material's textures with the dynamic
// texture manager; nothing while that manager is off.
void SetMaterialTexturePriority(TextureManager& registry, const Material* pMaterial, float fPriority);

} // namespace GFX
