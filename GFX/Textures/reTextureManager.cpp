#include "GFX/Textures/reTextureManager.h"

#include <cstring>

#include "GFX/Textures/txDtmVars.h"

namespace GFX {

TextureManager* g_pTextureManager = nullptr;

TextureManager::TextureManager(bool bUseDtm)
    : m_pLowLevel(std::make_unique<CTextureLowLevel>()),
      m_pDtm(std::make_unique<CDynamicTextureManager>(*m_pLowLevel)), m_bUseDtm(bUseDtm)
{
}

TextureManager::~TextureManager() = default;

int32_t TextureManager::FindOrAddTexture(const char* szName, TextureKind kind)
{
    if (!szName || *szName == '\0' || szName[std::strlen(szName) - 1] == '/') return kNoTexture;
    return m_pLowLevel->AddTexture(szName, kind);
}

int32_t TextureManager::FindOrAddExistingTexture(const char* szName, TextureKind kind)
{
    if (!szName) return kNoTexture;
    if (m_pLowLevel->FindTexture(szName) == kNoTexture && CTextureLowLevel::ResolveTextureFile(szName).empty())
        return kNoTexture;
    return FindOrAddTexture(szName, kind);
}

IDirect3DBaseTexture9* TextureManager::GetD3DTexture(int32_t iId)
{
    if (iId != kNoTexture) {
        if (!m_pLowLevel->GetEntry(iId).infoLoaded) m_pLowLevel->LoadTextureInfo(iId);
        if (m_bUseDtm && m_pLowLevel->GetEntry(iId).dtm) {
            if (IDirect3DBaseTexture9* pTexture = m_pDtm->GetSlotTexture(iId)) return pTexture;
        } else if (IDirect3DBaseTexture9* pTexture = m_pLowLevel->GetStandaloneTexture(iId)) {
            return pTexture;
        }
    }
    if (m_iErrorTexture == kNoTexture)
        m_iErrorTexture = m_pLowLevel->AddTexture("Common/ui/system/error.dds", TextureKind::Standalone);
    return m_pLowLevel->GetStandaloneTexture(m_iErrorTexture);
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
        m_pDtm->Flush();
        m_pDtm->OnDeviceLost();
    }
    m_bUseDtm = bOn;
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
    return SaturateToInt32(double(m_pDtm->GetHalfMinSize()) / double(g_fDtmPriorityBoost.load()));
}

void TextureManager::UnloadTextureByFile(const char* szFile)
{
    if (!szFile || *szFile == '\0') return;
    UnloadTexture(FindTextureByFile(szFile));
}

void CreateTextureManager(bool bUseDtm)
{
    delete g_pTextureManager;
    g_pTextureManager = new TextureManager(bUseDtm);
}

void DestroyTextureManager()
{
    delete g_pTextureManager;
    g_pTextureManager = nullptr;
}

} // namespace GFX
