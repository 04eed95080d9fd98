#pragma once
// How the render core reaches the texture registry by id before the registry
// itself exists: it installs these calls when it is built; until then every
// name answers -1 and every id no texture.
#include <cstdint>
#include <string>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

struct TextureIdCalls {
    // The id of the file, registered on first use; -1 when it cannot be.
    int32_t (*pfnAcquire)(const std::string& strFile);
    void (*pfnRelease)(int32_t iId);
    IDirect3DBaseTexture9* (*pfnGetTexture)(int32_t iId);
};

// Null returns to having no registry.
void SetTextureIdCalls(const TextureIdCalls* pCalls);
int32_t AcquireTextureId(const std::string& strFile);
void ReleaseTextureId(int32_t iId);
IDirect3DBaseTexture9* GetTextureOfId(int32_t iId);

} // namespace GFX
