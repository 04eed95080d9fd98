#pragma once
// The UI texture in its two copies, the system-memory one that images and
// text are written into and the default-pool one that is drawn, with the
// staging texture where an image file is decoded before it goes into the
// atlas. Their sizes are taken once, when the layer starts, and kept for its
// life, also over a device restore.
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

namespace GFX::UIL {

struct UiTextureSizes {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iTextWidth = 0;
};

// The system-memory texture and the staging texture of the image area's
// halves; sizes below 1 make no texture.
void CreateUiTextures(IDirect3DDevice9* pDevice, const UiTextureSizes& sizes);
// The drawn copy, created at start and again after a device reset.
void CreateDrawnUiTexture(IDirect3DDevice9* pDevice);
void ReleaseDrawnUiTexture();
void ReleaseUiTextures();

IDirect3DTexture9* GetSystemUiTexture();
IDirect3DTexture9* GetDrawnUiTexture();
IDirect3DTexture9* GetStagingTexture();
const UiTextureSizes& GetUiTextureSizes();

// The next upload carries the whole texture (a new drawn copy is empty).
void MarkWholeUiTextureDirty();
// Only the rectangles written since the last upload travel; nothing happens
// while either copy is missing.
void UploadUiTexture(IDirect3DDevice9* pDevice);

} // namespace GFX::UIL
