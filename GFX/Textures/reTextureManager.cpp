/*
 * Maps texture names to ids and ids to what drawing needs: a device texture, a size and a
 * rectangle. The texture and rectangle queries load the entry's info if need be, then pick a
 * source: the dynamic manager for managed entries while it is on, else the entry's own file, or
 * the main atlases when it has none. FrameStep drives the skybox prefetch and the asynchronous
 * reads, then clears the priorities that SetTexturePriority passes on during the frame build. Both
 * atlas lists and the dynamic manager work on the one low level store, which holds the entries.
 */
#include "GFX/Textures/reTextureManager.h"

#include <string_view>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Textures/reTextureVars.h"
#include "GFX/Textures/txDtmVars.h"
#include "TOK/World/geSkyboxPrefetch.h"

namespace GFX {

TextureManager* g_pTextureManager = nullptr;

TextureManager::TextureManager(bool bUseDtm)
    : m_pLowLevel(std::make_unique<CTextureLowLevel>()), m_mainAtlases(*m_pLowLevel), m_fallbackAtlases(*m_pLowLevel),
      m_pDtm(std::make_unique<CDynamicTextureManager>(*m_pLowLevel)), m_bUseDtm(bUseDtm)
{
    m_pDtm->SetFallbacks(&m_fallbackAtlases);
}

TextureManager::~TextureManager() = default;

int32_t TextureManager::FindOrAddTexture(const char* szName, TextureKind kind)
{
    if (!szName) return kNoTexture;
    const std::string_view name(szName);
    if (name.empty() || name.back() == '/') return kNoTexture;
    const int32_t iId = m_pLowLevel->AddTexture(name, kind);
    TextureEntry& entry = m_pLowLevel->GetEntry(iId);
    if (!entry.infoLoaded && !entry.async) m_pLowLevel->LoadTextureInfo(iId);
    // The alias is looked for once per entry, as the search walks the lower ids and may load
    // atlases.
    if (m_bUseDtm && entry.dtm && !entry.aliasChecked) {
        entry.alias = FindFallbackAlias(iId);
        entry.aliasChecked = true;
    }
    return entry.alias != kNoTexture ? entry.alias : iId;
}

int32_t TextureManager::FindFallbackAlias(int32_t iId)
{
    const TextureRemap remap = m_fallbackAtlases.GetRemap(iId);
    // The whole rectangle is also what an id without a slot gets, so it proves no match.
    if (remap == kWholeTexture) return kNoTexture;
    IDirect3DBaseTexture9* pAtlas = m_fallbackAtlases.GetAtlasTexture(iId);
    if (!pAtlas) return kNoTexture;
    // Only lower ids are tried, so an alias points back to an earlier entry: with 3 and 9 on one
    // rectangle of one atlas, 9 answers 3.
    for (int32_t j = 0; j < iId; ++j)
        if (m_fallbackAtlases.GetRemap(j) == remap && m_fallbackAtlases.GetAtlasTexture(j) == pAtlas) return j;
    return kNoTexture;
}

int32_t TextureManager::FindOrAddExistingTexture(const char* szName, TextureKind kind)
{
    if (!szName) return kNoTexture;
    // AddTexture would register even a name without a file, so the check comes first.
    if (m_pLowLevel->FindTexture(szName) == kNoTexture && CTextureLowLevel::ResolveTextureFile(szName).empty())
        return kNoTexture;
    return FindOrAddTexture(szName, kind);
}

IDirect3DBaseTexture9* TextureManager::GetD3DTexture(int32_t iId)
{
    if (iId != kNoTexture) {
        const TextureEntry& entry = m_pLowLevel->GetEntry(iId);
        if (!entry.infoLoaded) m_pLowLevel->LoadTextureInfo(iId);
        if (m_bUseDtm && entry.dtm) {
            // A managed entry without a slot texture goes on to the error texture, not to its own
            // file.
            if (IDirect3DBaseTexture9* pTexture = m_pDtm->GetSlotTexture(iId)) return pTexture;
        } else if (IDirect3DBaseTexture9* pTexture = entry.fileName.empty() ? m_mainAtlases.GetAtlasTexture(iId)
                                                                              : m_pLowLevel->GetStandaloneTexture(iId)) {
            return pTexture;
        }
    }
    if (m_iErrorTexture == kNoTexture)
        m_iErrorTexture = m_pLowLevel->AddTexture("Common/ui/system/error.dds", TextureKind::Standalone);
    return m_pLowLevel->GetStandaloneTexture(m_iErrorTexture);
}

BAS::Point TextureManager::GetTextureSize(int32_t iId)
{
    if (iId == kNoTexture) return BAS::Point(0, 0);
    const TextureEntry& entry = m_pLowLevel->GetEntry(iId);
    if (!entry.infoLoaded) m_pLowLevel->LoadTextureInfo(iId);
    return entry.fileName.empty() ? m_mainAtlases.GetAtlasSize(iId) : entry.size;
}

const TextureRemap& TextureManager::GetTextureRemap(int32_t iId)
{
    if (iId == kNoTexture) return kWholeTexture;
    const TextureEntry& entry = m_pLowLevel->GetEntry(iId);
    if (!entry.infoLoaded) m_pLowLevel->LoadTextureInfo(iId);
    if (m_bUseDtm && entry.dtm) return m_pDtm->GetSlotRect(iId);
    return entry.fileName.empty() ? m_mainAtlases.GetRemap(iId) : kWholeTexture;
}

void TextureManager::LoadTextureSetAtlases()
{
    // Cleared before the name is read, so this load counts as the answer to the change.
    g_varTextureSet.ClearTouched();
    m_mainAtlases.Clear();
    m_mainAtlases.Load("Textures/" + g_varTextureSet.Get() + "/", TextureKind::Standalone);
    // Stays false while the manager is off, which tells EnableDtm to read them later.
    m_bFallbacksRead = false;
    if (m_bUseDtm) LoadFallbackAtlases();
}

void TextureManager::LoadFallbackAtlases()
{
    m_fallbackAtlases.Clear();
    m_fallbackAtlases.Load("Textures/Fallback/", TextureKind::Dynamic);
    m_fallbackAtlases.Load("Textures/Fallback/Terrain/", TextureKind::Dynamic);
    m_bFallbacksRead = true;
}

void TextureManager::FrameStep()
{
    // The prefetch looks before the poll, so a texture placed in this frame is seen in the next.
    StepSkyboxPrefetch();
    m_pLowLevel->PollPendingTextures();
    // Before the frame build asks this frame's priorities.
    if (m_bUseDtm) m_pDtm->ResetPriorities();
}

void TextureManager::StepSkyboxPrefetch()
{
    static const char* const kSuffixes[] = {".tga", ".top.tga", ".water.tga"};
    if (!m_bSkyboxRequested && !TOK::IsSkyboxFetched()) {
        for (const char* szSuffix : kSuffixes)
            FindOrAddExistingTexture((TOK::GetSkyboxPrefetchName() + szSuffix).c_str(), TextureKind::Async);
        m_bSkyboxRequested = true;
    }
    if (!m_bSkyboxRequested) return;
    for (const char* szSuffix : kSuffixes) {
        const int32_t iId = FindOrAddExistingTexture((TOK::GetSkyboxPrefetchName() + szSuffix).c_str(), TextureKind::Async);
        // A name without a file gives -1 and holds nothing up; a texture not there yet ends the
        // step, to be asked for again next frame.
        if (iId != kNoTexture && !m_pLowLevel->GetEntry(iId).texture) return;
    }
    m_bSkyboxRequested = false;
    TOK::FinishSkyboxPrefetch();
}

void TextureManager::ReloadIfTextureSetChanged()
{
    if (!g_varTextureSet.IsTouched()) return;
    // Also clears the mark, so the reload runs once per change.
    LoadTextureSetAtlases();
    m_pLowLevel->ReleaseAllTextures();
    BAS_LOG(g_catRender, "Engine: All textures reloaded!");
}

const char* TextureManager::GetTextureName(int32_t iId) const
{
    return m_pLowLevel->GetEntry(iId).name.c_str();
}

int32_t TextureManager::FindTextureByFile(const std::string& strFile) const
{
    return m_pLowLevel->FindTextureByFile(strFile);
}

void TextureManager::UnloadTexture(int32_t iId)
{
    if (iId == kNoTexture) return;
    // A managed entry's slot belongs to the dynamic manager, so its release is queued there.
    if (m_bUseDtm && m_pLowLevel->IsValid(iId) && m_pLowLevel->GetEntry(iId).dtm)
        m_pDtm->QueueRelease(iId);
    else
        m_pLowLevel->ReleaseTexture(iId);
}

void TextureManager::EnableDtm(bool bOn)
{
    if (bOn == m_bUseDtm) return;
    if (bOn) {
        m_pDtm->OnDeviceReset(2);
    } else {
        // Flushed while the slot textures still exist; OnDeviceLost then drops them.
        m_pDtm->Flush();
        m_pDtm->OnDeviceLost();
    }
    m_bUseDtm = bOn;
    // Switched on after the set's atlases loaded without them.
    if (bOn && !m_bFallbacksRead) LoadFallbackAtlases();
}

void TextureManager::SetTexturePriority(int32_t iId, float fPriority)
{
    if (!m_pLowLevel->IsValid(iId)) return;
    TextureEntry& entry = m_pLowLevel->GetEntry(iId);
    if (!entry.infoLoaded) m_pLowLevel->LoadTextureInfo(iId);
    if (entry.dtm) m_pDtm->RequestPriority(iId, fPriority);
}

int32_t TextureManager::GetTextureBudget() const
{
    // With a half size of 32 and a boost of 2 this is 16.
    return SaturateToInt32(double(m_pDtm->GetHalfMinSize()) / double(g_fDtmPriorityBoost.load()));
}

void TextureManager::UnloadTextureByFile(const char* szFile)
{
    // Entries without a file share the empty key in the file table, so an empty name must not
    // reach the lookup.
    if (!szFile || *szFile == '\0') return;
    UnloadTexture(FindTextureByFile(szFile));
}

void CreateTextureManager(bool bUseDtm)
{
    // Replacing the manager ends the old one's ids and textures with it.
    delete g_pTextureManager;
    g_pTextureManager = new TextureManager(bUseDtm);
}

void DestroyTextureManager()
{
    delete g_pTextureManager;
    g_pTextureManager = nullptr;
}

} // namespace GFX
