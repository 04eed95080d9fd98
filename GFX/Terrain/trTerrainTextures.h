#pragma once
// The textures a terrain layer draws with: a combined texture, or a diffuse
// and a bump texture, with the layer's tiling and angle; the cloud shadow
// uses one such set too. A process-wide count of the ids held is shown in
// the terrain statistics.
#include <cstdint>
#include <string>
#include <vector>

namespace GFX {

inline constexpr float kMaxLayerTiling = 40.0f;
inline constexpr int32_t kMaxLayerAngle = 360;

struct TerrainLayerTextures {
    TerrainLayerTextures() = default;
    // Gives its ids back to the count.
    ~TerrainLayerTextures() { Clear(); }
    TerrainLayerTextures(const TerrainLayerTextures&) = delete;
    TerrainLayerTextures& operator=(const TerrainLayerTextures&) = delete;
    TerrainLayerTextures(TerrainLayerTextures&& other) noexcept;
    TerrainLayerTextures& operator=(TerrainLayerTextures&&) = delete;

    // With a bump name: bump and diffuse; otherwise the combined texture.
    // Tiling is clamped to 0..40 (NaN reads 0), the angle to 0..360.
    void SetTextures(const std::string& strCombined, const std::string& strBump, const std::string& strDiffuse,
                     float fTiling, int32_t iAngle);
    // Every id to -1, the count down by those it held; not loaded.
    void Clear();
    // The ids that are not -1.
    int32_t HeldIds() const;

    int32_t iCombined = -1;
    int32_t iDiffuse = -1;
    int32_t iBump = -1;
    float fTiling = 0.0f;
    int32_t iAngle = 0;
    uint8_t uBumpMode = 0;
    uint8_t uLoaded = 0;
};

struct TerrainTextureSet {
    std::vector<TerrainLayerTextures> layers;
    TerrainLayerTextures cloud;
    float fCloudSpeedX = 0.0f;
    float fCloudSpeedY = 0.0f;
};

// Type texture ids held by every set.
int32_t GetLoadedTypeTextureCount();

} // namespace GFX
