#pragma once
// The process-wide texture registry: callers register names and keep ids,
// never device textures across frames. Registration resolves the file at
// once and reads nothing else.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "GFX/Textures/reTexture_ll.h"

namespace GFX {

class Material;

class TextureManager {
public:
    TextureManager();
    virtual ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // -1 for a null or empty name and for a folder name ending in '/'.
    int32_t FindOrAddTexture(const char* szName, TextureKind kind);
    // -1, registering nothing, for a name neither known nor found on disk.
    int32_t FindOrAddExistingTexture(const char* szName, TextureKind kind);
    // The id's own texture, loaded on first use, or the error texture in its
    // place (null only when that cannot be loaded either). Entries without a
    // file have no texture of their own.
    IDirect3DBaseTexture9* GetD3DTexture(int32_t iId);
    const char* GetTextureName(int32_t iId) const;
    // The id's place in the texture it is drawn from: offset u, offset v,
    // scale u, scale v. A texture of its own file is the whole of it.
    const std::array<float, 4>& GetTextureRemap(int32_t iId);
    // The id registered last for the resolved file; -1 when none.
    int32_t FindTextureByFile(const std::string& strFile) const;
    // The entry stays and loads again on its next use; -1 is ignored.
    void UnloadTexture(int32_t iId);
    void UnloadTextureByFile(const char* szFile);
    // Raises this frame's priority of the material's textures with the
    // dynamic texture manager; nothing while that manager is off, as it is
    // until it exists.
    void SetMaterialTexturePriority(const Material* pMaterial, float fPriority);

    CTextureLowLevel& GetLowLevel() { return *m_pLowLevel; }

private:
    std::unique_ptr<CTextureLowLevel> m_pLowLevel;
    // Registered on first need, kept for the run.
    int32_t m_iErrorTexture = kNoTexture;
};

extern TextureManager* g_pTextureManager;

void CreateTextureManager();
void DestroyTextureManager();

} // namespace GFX
