#pragma once
// The process-wide texture registry: callers register names and keep ids,
// never device textures across frames. Registration resolves the file at
// once and reads nothing else.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "GFX/Textures/reTextureAtlas.h"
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

    // -1 for a null or empty name and for a folder name ending in '/'. While
    // the manager is on, a managed texture sharing an earlier id's rectangle
    // of one fallback atlas answers that id.
    int32_t FindOrAddTexture(const char* szName, TextureKind kind);
    // -1, registering nothing, for a name neither known nor found on disk.
    int32_t FindOrAddExistingTexture(const char* szName, TextureKind kind);
    // The id's own texture, loaded on first use, or the error texture in its
    // place (null only when that cannot be loaded either). Entries without a
    // file have no texture of their own.
    IDirect3DBaseTexture9* GetD3DTexture(int32_t iId);
    // (0, 0) for -1 and for what has no size known; an atlas's texture the
    // size of its rectangle.
    BAS::Point GetTextureSize(int32_t iId);
    // The id's rectangle in its atlas, the whole texture for a file of its
    // own; valid until the atlases are loaded again. A managed texture has
    // the manager's: its slot's, else its fallback's.
    const TextureRemap& GetTextureRemap(int32_t iId);
    const char* GetTextureName(int32_t iId) const;
    // The id registered last for the resolved file; -1 when none.
    int32_t FindTextureByFile(const std::string& strFile) const;
    // The entry stays and loads again on its next use; -1 is ignored.
    void UnloadTexture(int32_t iId);
    void UnloadTextureByFile(const char* szFile);

    // Once a frame during the frame build: the skybox prefetch step, the
    // asynchronous reads, then, while the manager is on, its requested
    // priorities back to none.
    void FrameStep();
    // Registers a pending skybox prefetch's three textures (those with a
    // file) to be read ahead, and finishes the prefetch once each has its texture.
    void StepSkyboxPrefetch();

    // The main atlases from the texture set's folder, as gfx.TextureSet names
    // it now, and, while the manager is on, the fallback atlases.
    void LoadTextureSetAtlases();
    // Once gfx.TextureSet changed or was marked: its atlases again, and every
    // texture loads afresh (names keep the files they resolved to).
    void ReloadIfTextureSetChanged();

    CTextureLowLevel& GetLowLevel() { return *m_pLowLevel; }
    TextureAtlasList& GetMainAtlases() { return m_mainAtlases; }
    TextureAtlasList& GetFallbackAtlases() { return m_fallbackAtlases; }
    CDynamicTextureManager& GetDtm() { return *m_pDtm; }

    // Off flushes the manager and drops its slot textures; on makes them
    // again and reads the fallback atlases if the set's load went without them.
    void EnableDtm(bool bOn);
    bool IsDtmEnabled() const { return m_bUseDtm; }
    // For a managed entry, this frame's priority; -1 is ignored.
    void SetTexturePriority(int32_t iId, float fPriority);
    // The smallest priority worth passing: half the minimum slot size over the boost.
    int32_t GetTextureBudget() const;

private:
    // The first id below with the same rectangle of the same fallback atlas; -1 none.
    int32_t FindFallbackAlias(int32_t iId);
    void LoadFallbackAtlases();

    std::unique_ptr<CTextureLowLevel> m_pLowLevel;
    TextureAtlasList m_mainAtlases;
    TextureAtlasList m_fallbackAtlases;
    // Since the set's atlases last loaded.
    bool m_bFallbacksRead = false;
    bool m_bSkyboxRequested = false;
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
