#pragma once
// Uploads of the terrain and water passes' own effect parameters: a handle
// the effect lacks, or a shader without an effect, uploads nothing.
#include <cstdint>

#include "GFX/Device/reShader.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {

inline void SetEffectVector(Shader& shader, D3DXHANDLE h, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    if (h && shader.GetEffect()) shader.GetEffect()->SetVector(h, v);
}

inline void SetEffectFloat(Shader& shader, D3DXHANDLE h, float f)
{
    if (h && shader.GetEffect()) shader.GetEffect()->SetFloat(h, f);
}

inline void SetEffectTexture(Shader& shader, D3DXHANDLE h, IDirect3DBaseTexture9* pTexture)
{
    if (h && shader.GetEffect()) shader.GetEffect()->SetTexture(h, pTexture);
}

// The registry's texture of the id; none for -1 or without a registry.
inline IDirect3DBaseTexture9* RegistryTexture(int32_t iId)
{
    return iId != -1 && g_pTextureManager ? g_pTextureManager->GetD3DTexture(iId) : nullptr;
}

} // namespace GFX
