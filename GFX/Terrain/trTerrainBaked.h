#pragma once
// The baked terrain texture: the whole map drawn once from straight above,
// tile by tile through a small "baked" target, into an R5G6B5 image in
// system memory, which is the master copy; its box-filtered mips and the
// DXT1 texture the far patches sample are derived from it, and an edit
// re-bakes, filters and compresses only the rectangle it touched. The image
// can be saved into the realm's terrain pack as "baked.dds" and loaded from
// it. One map at a time; everything here runs on the device thread.
#include <cstdint>
#include <string>

#include "BAS/Core/crPoint.h"
#include "Platform/D3D9/D3D9.h"

namespace BAS {
class IFileSystem;
}

namespace TOK {
class Terrain;
}

namespace GFX {

class RenderDevice;
class TerrainRenderer;
struct MapRenderData;

inline constexpr uint32_t kBakedSize = 2048;
inline constexpr uint32_t kBakeTileSize = 256;
inline constexpr uint32_t kMaxBakedLevels = 12;
inline constexpr const char* kBakedFileName = "baked.dds";

// A texel rectangle, max exclusive.
struct TexelRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TexelRect&) const = default;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// The texels of a W x H image under the world box, rounded outward.
TexelRect BakedTexelRect(const BAS::Box& box, int32_t iWorldX, int32_t iWorldY, uint32_t uWidth, uint32_t uHeight);
// Level k's texels under a level-0 rectangle, rounded outward.
TexelRect MipRect(const TexelRect& rect, uint32_t k);
// Outward to whole DXT blocks.
TexelRect BlockRect(const TexelRect& rect);
// The 2 x 2 box filter of four R5G6B5 texels, channel by channel.
uint16_t AverageR5G6B5(uint16_t a, uint16_t b, uint16_t c, uint16_t d);

// The target, the readback surface, the level images down to 4 x 4 and the
// texture; what cannot be made is left out and its users do nothing.
void CreateBakedTerrain(RenderDevice& device, uint32_t uWidth, uint32_t uHeight);
void ReleaseBakedTerrain();

// Bakes the texels under the world box and updates the texture, or writes
// the image instead when a save is pending.
void BakeTerrain(const BAS::Box& box, const TOK::Terrain& terrain, TerrainRenderer& renderer);

// The level-0 image as a one-level R5G6B5 DDS file into the pack.
void WriteBakedImage(BAS::IFileSystem& pack);
// "baked.dds" of the pack into level 0, then every level and the texture
// rebuilt from it; a file that is no image of the baked size is logged and
// level 0 keeps what it held. A missing file throws as the pack reports it.
void ReadBakedImage(BAS::IFileSystem& pack);

// The realm folder's terrain pack; failures are logged and change nothing.
void LoadBakedTerrainTexture(const std::string& strFolder);
// The next bake of the whole map writes the image into the folder's pack.
void RequestBakedSave(MapRenderData& data, const std::string& strFolder);
void SaveBakedTexture();
bool IsBakedSavePending();

IDirect3DTexture9* GetBakedTexture();
// -1 when there is none.
int32_t GetBakedRenderTarget();
// Level k of the image in system memory; null past the last level.
IDirect3DSurface9* GetBakedLevel(uint32_t k);

} // namespace GFX
