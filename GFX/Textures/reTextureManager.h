#pragma once
// The process-wide texture registry: callers register names and keep ids,
// never device textures across frames. Registration resolves the file at
// once and reads nothing else.
#include <cstdint>
#include <memory>
#include <string>

#include "GFX/Textures/reTexture_ll.h"
#include "GFX/Textures/txDynamicTextureManager.h"

namespace GFX {

class TextureManager {
public:
    // The dynamic texture manager is made either way; the switch says whether it serves.
    explicit TextureManager(bool bUseDtm = false);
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
    // The id registered last for the resolved file; -1 when none.
    int32_t FindTextureByFile(const std::string& strFile) const;
    // The entry stays and loads again on its next use; -1 is ignored.
    void UnloadTexture(int32_t iId);
    void UnloadTextureByFile(const char* szFile);

    CTextureLowLevel& GetLowLevel() { return *m_pLowLevel; }
    CDynamicTextureManager& GetDtm() { return *m_pDtm; }

    // Off flushes the manager and drops its slot textures; on makes them again.
    void EnableDtm(bool bOn);
    bool IsDtmEnabled() const { return m_bUseDtm; }
    // For a managed entry, this frame's priority; -1 is ignored.
    void SetTexturePriority(int32_t iId, float fPriority);
    // The smallest priority worth passing: half the minimum slot size over the boost.
    int32_t GetTextureBudget() const;

private:
    std::unique_ptr<CTextureLowLevel> m_pLowLevel;
    // Goes before the store it reads.
    std::unique_ptr<CDynamicTextureManager> m_pDtm;
    bool m_bUseDtm = false;
    // Registered on first need, kept for the run.
    int32_t m_iErrorTexture = kNoTexture;
};

extern TextureManager* g_pTextureManager;

void CreateTextureManager(bool bUseDtm = false);
void DestroyTextureManager();

} // namespace GFX
