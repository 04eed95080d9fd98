#pragma once
// One splat map per terrain layer: a DXT1 texture with a texel per tile
// whose green channel carries the layer's weight, created when a patch first
// needs it. The table, its statistics and the splat lock are process-wide:
// the lock is held while the textures are replaced and while they draw.
#include <cstdint>
#include <string>

#include "BAS/Core/crCriticalSection.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

struct SplatStatistics {
    int32_t nTextures = 0;
    int64_t iTextureBytes = 0;
    // Patch layers drawn whole instead of through a list, and the list bytes spared.
    int32_t nAlmostFull = 0;
    int64_t iSavedBytes = 0;
};

SplatStatistics& GetSplatStatistics();
BAS::CriticalSection& GetSplatLock();

// An empty slot per layer; the almost-full figures restart at 0.
void AllocSplatTable(int32_t nLayers);
void FreeSplatTable();
int32_t GetSplatLayerCount();
// The layer's texture, or null.
IDirect3DTexture9* GetSplatTexture(int32_t iLayer);
// Creates the layer's texture of width x height texels when the slot is
// empty; null, reported, when creation fails.
IDirect3DTexture9* GetOrCreateSplatTexture(int32_t iLayer, uint32_t uWidth, uint32_t uHeight);

// Puts the texture, whose reference the table takes, in the layer's slot and
// releases the one it held; the figures count it as one made here. A layer
// outside the table releases the texture.
void ReplaceSplatTexture(int32_t iLayer, IDirect3DTexture9* pTexture);

// "slpat.NN.dds", the layer's file in the terrain pack.
std::string SplatMapName(int32_t iLayer);

} // namespace GFX
