#pragma once
// The plain-coloured textures the engine registers at set-up, for drawing
// code that replaces a material's texture by a flat colour.
#include <cstdint>

namespace GFX {

enum StandardTexture : uint32_t { kTextureGreen, kTextureRed, kTextureBlack, kTextureWhite, kStandardTextureCount };

// Registered with the texture manager; none without one.
void LoadStandardTextures();
// Every id -1 again.
void ForgetStandardTextures();
// -1 while not loaded.
int32_t GetStandardTexture(StandardTexture texture);

} // namespace GFX
