/*
 * Builds shader variant names from a material's settings and fetches the shaders on demand.
 * BuildDefines turns maps, flags and blend mode into define text, and SetShaders appends the
 * defines of each context combination to make one name per variant. At draw time GetVariantIndex
 * maps context flags to an index through a table shared by all materials, and GetShader resolves
 * that index. SetShaders has to run first, since it fills the table and the names.
 */
#include "GFX/Render/reMaterial.h"

#include <map>

#include "GFX/Device/reShaderCache.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {
namespace {

// Masked context flags to variant index, ascending by key; filled once.
std::map<uint32_t, uint32_t>& VariantTable()
{
    static std::map<uint32_t, uint32_t> table;
    return table;
}

// Yields 33 entries: red at index 0, then eight combinations for each of four light counts. The
// size is read before the insertion, so it is the new entry's index. Key 0x150, one light with
// shadow and height fog, gets 1 + 8 + 3 = 12.
void FillVariantTable(std::map<uint32_t, uint32_t>& table)
{
    // Red stands alone; the other three combine with each point-light count.
    table.emplace(kContextRed, 0);
    static constexpr uint32_t kCombinations[] = {0, 0x40, 0x10, 0x50, 0x80, 0xC0, 0x90, 0xD0};
    for (uint32_t uLights = 0; uLights < 4; ++uLights)
        for (uint32_t uBits : kCombinations)
            table.emplace((uLights << kContextPointLightShift) | uBits, static_cast<uint32_t>(table.size()));
}

// The text becomes part of the variant's name, so order and spelling matter. Key 0x150 gives
// "|HFOG|INSHADOWRANGE|SHADOW|POINTLIGHTS 1"; the light count is written even when it is 0.
std::string ContextDefines(uint32_t uKey)
{
    std::string strDefines;
    if (uKey & kContextRed) strDefines += "|RED";
    if (uKey & kContextHeightFog) strDefines += "|HFOG";
    if (uKey & kContextShadow) strDefines += "|INSHADOWRANGE|SHADOW";
    strDefines += "|POINTLIGHTS " + std::to_string((uKey >> kContextPointLightShift) & 3);
    if (uKey & kContextStipple) strDefines += "|STIPPLE";
    return strDefines;
}

struct MapDefine {
    MaterialMap map;
    const char* szDefine;
};
// The order the defines stand in, which is not the order of the maps.
constexpr MapDefine kMapDefines[] = {
    {kMapDiffuse, "|DIFFUSEMAP"}, {kMapNormal, "|NORMALMAP"}, {kMapGloss, "|GLOSSMAP"},
    {kMapSI, "|SIMAP"},           {kMapAO, "|MAO"},           {kMapColorization, "|COLORIZATION"},
};

struct FlagDefine {
    Material::Flag flag;
    const char* szDefine;
};
constexpr FlagDefine kFlagDefines[] = {
    {Material::kTreeWind, "|TREEWIND"},           {Material::kGrassWind, "|GRASSWIND"},
    {Material::kSelfIllum, "|SELFILLUM"},         {Material::kTerrainShaded, "|TERRAINSHADED"},
    {Material::kEnvMapped, "|ENVMAP"},            {Material::kViewDependentOpacity, "|VIEWDEPENDENTOPACITY"},
};

const char* BlendDefine(int32_t iBlendMode)
{
    switch (iBlendMode) {
    case kBlendAlpha: return "|BBLEND";
    case kBlendAdditive: return "|BADD";
    case kBlendPremultiplied: return "|BPREMUL";
    case kBlendTwoPass: return "|B2PASS";
    default: return "";
    }
}

} // namespace

void ResetMaterialVariantTable() { VariantTable().clear(); }

Material::Material()
{
    // The arrays have no initialisers of their own, and ReleaseTextures would take leftover values
    // for texture ids to unload.
    m_textures.fill(kNoTexture);
    m_channels.fill(0);
}

Material::~Material() { ReleaseTextures(); }

void Material::BuildDefines(const std::string& strBase)
{
    std::string strDefines = strBase;
    for (const MapDefine& define : kMapDefines) {
        if (m_textures[define.map] == kNoTexture) continue;
        strDefines += define.szDefine;
        // A map on the second coordinate set gets the value 2, as in "|NORMALMAP 2"; on the first
        // set the define stands bare.
        if (m_channels[define.map] == 1) strDefines += " 2";
    }
    for (const FlagDefine& define : kFlagDefines)
        if (HasFlag(define.flag)) strDefines += define.szDefine;
    if (IsBlended()) strDefines += BlendDefine(m_iBlendMode);
    SetShaders(strDefines);
}

void Material::SetShaders(const std::string& strDefines)
{
    std::map<uint32_t, uint32_t>& table = VariantTable();
    if (table.empty()) FillVariantTable(table);
    m_shaders.assign(table.size(), nullptr);
    m_variantNames.assign(table.size(), BAS::StringKey());
    // Names are placed by the stored index, because the map iterates by key, a different order.
    for (const auto& [uKey, uIndex] : table)
        m_variantNames[uIndex] = BAS::StringKey((strDefines + ContextDefines(uKey)).c_str());
}

// Red combined with another masked flag, such as 0x42, is not in the table and so falls back to 0,
// the red variant. Before the table is filled every lookup gives 0.
uint32_t Material::GetVariantIndex(uint32_t uContextFlags)
{
    const std::map<uint32_t, uint32_t>& table = VariantTable();
    auto it = table.find(uContextFlags & kContextVariantMask);
    return it == table.end() ? 0 : it->second;
}

// The material keeps the reference; callers get a plain pointer that SetShaders or Assign may
// invalidate.
Shader* Material::GetShader(uint32_t uVariant)
{
    if (uVariant >= m_shaders.size()) return nullptr;
    BAS::RCPtr<Shader>& pShader = m_shaders[uVariant];
    if (!pShader && g_pShaderCache) pShader = g_pShaderCache->GetShader(m_variantNames[uVariant].c_str());
    return pShader.Get();
}

BAS::StringKey Material::GetVariantName(uint32_t uVariant) const
{
    return uVariant < m_variantNames.size() ? m_variantNames[uVariant] : BAS::StringKey();
}

void Material::Assign(const Material& other)
{
    // Without this, assigning a material to itself would release its textures and sub-materials
    // before copying them.
    if (&other == this) return;
    ReleaseTextures();
    m_textures = other.m_textures;
    m_channels = other.m_channels;
    m_iInstances = other.m_iInstances;
    m_iBlendMode = other.m_iBlendMode;
    m_iTexScrollTime = other.m_iTexScrollTime;
    m_iOpacity = other.m_iOpacity;
    m_uFlags = other.m_uFlags;
    m_fUOffset = other.m_fUOffset;
    m_fVOffset = other.m_fVOffset;
    m_fUSize = other.m_fUSize;
    m_fVSize = other.m_fVSize;
    m_bNoDtm = other.m_bNoDtm;
    m_shaders = other.m_shaders;
    m_variantNames = other.m_variantNames;
    // Fresh children are filled recursively, so later changes to one tree's sub-materials do not
    // reach the other's.
    MakeSubMaterials(other.m_subMaterials.size());
    for (size_t i = 0; i < m_subMaterials.size(); ++i) m_subMaterials[i]->Assign(*other.m_subMaterials[i]);
}

void Material::MakeSubMaterials(size_t uCount)
{
    m_subMaterials.clear();
    m_subMaterials.reserve(uCount);
    for (size_t i = 0; i < uCount; ++i) m_subMaterials.emplace_back(new Material());
}

void Material::ReleaseTextures()
{
    for (int32_t& iTexture : m_textures) {
        // The ids are cleared even when there is no texture manager, so a second call, as from the
        // destructor, unloads nothing twice.
        if (iTexture != kNoTexture && g_pTextureManager) g_pTextureManager->UnloadTexture(iTexture);
        iTexture = kNoTexture;
    }
    m_subMaterials.clear();
}

void SetMaterialTexturePriority(TextureManager& registry, const Material* pMaterial, float fPriority)
{
    if (!pMaterial || !registry.IsDtmEnabled()) return;
    for (const int32_t iId : pMaterial->m_textures)
        registry.SetTexturePriority(iId, fPriority);
}

} // namespace GFX
