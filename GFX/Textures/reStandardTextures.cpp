/*
 * Keeps one texture id per flat colour, filled from the texture manager at set-up and looked up by
 * enum value.
 */
#include "GFX/Textures/reStandardTextures.h"

#include "GFX/Textures/reTextureManager.h"

namespace GFX {
namespace {

// In the order of StandardTexture, whose values index both this table and s_ids.
constexpr const char* kFiles[kStandardTextureCount] = {
    "Common/ui/system/green.dds",
    "Common/ui/system/red.dds",
    "Common/ui/system/black.dds",
    "Common/ui/system/white.dds",
};

int32_t s_ids[kStandardTextureCount] = {kNoTexture, kNoTexture, kNoTexture, kNoTexture};

} // namespace

void LoadStandardTextures()
{
    // Without a texture manager the slots go back to none.
    for (uint32_t i = 0; i < kStandardTextureCount; ++i)
        s_ids[i] = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(kFiles[i], TextureKind::Standalone)
                                     : kNoTexture;
}

void ForgetStandardTextures()
{
    for (int32_t& iId : s_ids) iId = kNoTexture;
}

int32_t GetStandardTexture(StandardTexture texture) { return s_ids[texture]; }

} // namespace GFX
