#include "GFX/Textures/reTextureManager.h"

#include <cstring>

namespace GFX {

TextureManager* g_pTextureManager = nullptr;

TextureManager::TextureManager() : m_pLowLevel(std::make_unique<CTextureLowLevel>()) {}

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
        if (IDirect3DBaseTexture9* pTexture = m_pLowLevel->GetStandaloneTexture(iId)) return pTexture;
    }
    if (m_iErrorTexture == kNoTexture)
        m_iErrorTexture = m_pLowLevel->AddTexture("Common/ui/system/error.dds", TextureKind::Standalone);
    return m_pLowLevel->GetStandaloneTexture(m_iErrorTexture);
}

const char* TextureManager::GetTextureName(int32_t iId) const
{
    return m_pLowLevel->GetEntry(iId).name.c_str();
}

const std::array<float, 4>& TextureManager::GetTextureRemap(int32_t)
{
    static constexpr std::array<float, 4> kWhole = {0.0f, 0.0f, 1.0f, 1.0f};
    return kWhole;
}

int32_t TextureManager::FindTextureByFile(const std::string& strFile) const
{
    return m_pLowLevel->FindTextureByFile(strFile);
}

void TextureManager::UnloadTexture(int32_t iId)
{
    if (iId != kNoTexture) m_pLowLevel->ReleaseTexture(iId);
}

void TextureManager::UnloadTextureByFile(const char* szFile)
{
    if (!szFile || *szFile == '\0') return;
    UnloadTexture(FindTextureByFile(szFile));
}

void TextureManager::SetMaterialTexturePriority(const Material*, float) {}

void CreateTextureManager()
{
    delete g_pTextureManager;
    g_pTextureManager = new TextureManager();
}

void DestroyTextureManager()
{
    delete g_pTextureManager;
    g_pTextureManager = nullptr;
}

} // namespace GFX
