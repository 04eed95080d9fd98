/*
 * Holds the texture ids of terrain layers and keeps the process-wide count in step with them:
 * setting textures clears first and then adds, and clearing or destroying subtracts.
 */
#include "GFX/Terrain/trTerrainTextures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GFX/Textures/reTextureManager.h"

namespace GFX {

namespace {

int32_t s_nLoadedTypeTextures = 0;

// An empty name, or no texture manager, gives -1, which the count leaves out.
int32_t RegisterTexture(const std::string& strName)
{
    if (strName.empty() || !g_pTextureManager) return -1;
    return g_pTextureManager->FindOrAddTexture(strName.c_str(), TextureKind::Dynamic);
}

} // namespace

// The count stays as it is: the source is left with ids of -1, so its destructor subtracts 0.
TerrainLayerTextures::TerrainLayerTextures(TerrainLayerTextures&& other) noexcept
    : iCombined(std::exchange(other.iCombined, -1)), iDiffuse(std::exchange(other.iDiffuse, -1)),
      iBump(std::exchange(other.iBump, -1)), fTiling(other.fTiling), iAngle(other.iAngle),
      uBumpMode(other.uBumpMode), uLoaded(std::exchange(other.uLoaded, 0))
{
}

int32_t TerrainLayerTextures::HeldIds() const
{
    return int32_t(iCombined != -1) + int32_t(iDiffuse != -1) + int32_t(iBump != -1);
}

void TerrainLayerTextures::Clear()
{
    s_nLoadedTypeTextures -= HeldIds();
    iCombined = iDiffuse = iBump = -1;
    uLoaded = 0;
}

void TerrainLayerTextures::SetTextures(const std::string& strCombined, const std::string& strBump,
                                       const std::string& strDiffuse, float fNewTiling, int32_t iNewAngle)
{
    Clear();
    if (!strBump.empty()) {
        iBump = RegisterTexture(strBump);
        iDiffuse = RegisterTexture(strDiffuse);
        uBumpMode = 1;
    } else {
        iCombined = RegisterTexture(strCombined);
        uBumpMode = 0;
    }
    // NaN is tested first because std::clamp would return it unchanged; 55 becomes 40.
    fTiling = std::isnan(fNewTiling) ? 0.0f : std::clamp(fNewTiling, 0.0f, kMaxLayerTiling);
    iAngle = std::clamp(iNewAngle, 0, kMaxLayerAngle);
    s_nLoadedTypeTextures += HeldIds();
    // Set even when the names gave no id.
    uLoaded = 1;
}

int32_t GetLoadedTypeTextureCount()
{
    return s_nLoadedTypeTextures;
}

} // namespace GFX
