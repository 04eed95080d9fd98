#include "GFX/Textures/reTexture_ll.h"

#include <cstdlib>
#include <strings.h>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Render/reRenderVars.h"

namespace GFX {

namespace {

constexpr char kKindLetters[] = {'s', 'd', 'a'};

std::string KeyOf(char cLetter, const char* szName)
{
    std::string strKey(1, cLetter);
    strKey += szName;
    return strKey;
}

// The text after the last '.', null when the name has none.
const char* ExtensionOf(const std::string& strFile)
{
    const size_t uDot = strFile.rfind('.');
    return uDot == std::string::npos ? nullptr : strFile.c_str() + uDot + 1;
}

bool HasDDSExtensionAnyCase(const std::string& strFile)
{
    const char* szExt = ExtensionOf(strFile);
    return szExt && ::strcasecmp(szExt, "dds") == 0;
}

bool HasDDSExtension(const std::string& strFile)
{
    const char* szExt = ExtensionOf(strFile);
    return szExt && std::string_view(szExt) == "dds";
}

} // namespace

CTextureLowLevel::~CTextureLowLevel()
{
    for (TextureEntry& entry : m_entries) {
        if (entry.texture) entry.texture->Release();
        std::free(entry.readBuffer);
    }
}

int32_t CTextureLowLevel::AddTexture(const char* szName, TextureKind kind)
{
    const std::string strKey = KeyOf(kKindLetters[static_cast<int32_t>(kind)], szName);
    if (const auto it = m_names.find(strKey); it != m_names.end()) {
        TextureEntry& entry = GetEntry(it->second);
        if (kind == TextureKind::Dynamic && !entry.dtm && HasDDSExtensionAnyCase(entry.fileName)) {
            BAS_LOG(BAS::g_catDebug, "LowLevel::warring: texture %s switched to DTM\n", entry.name.c_str());
            entry.dtm = true;
            ReleaseTexture(it->second);
        }
        return it->second;
    }
    const auto iId = static_cast<int32_t>(m_entries.size());
    TextureEntry& entry = m_entries.emplace_back();
    entry.name = szName;
    entry.fileName = ResolveTextureFile(entry.name);
    // Without a file there is nothing to read ahead: the entry goes on as standalone.
    entry.async = kind == TextureKind::Async && !entry.fileName.empty();
    entry.dtm = kind == TextureKind::Dynamic && HasDDSExtension(entry.fileName);
    m_names.emplace(strKey, iId);
    m_files[entry.fileName] = iId;
    return iId;
}

int32_t CTextureLowLevel::FindTexture(const std::string& strName) const
{
    for (const char cLetter : {'d', 's', 'a'})
        if (const auto it = m_names.find(KeyOf(cLetter, strName.c_str())); it != m_names.end())
            return it->second;
    return kNoTexture;
}

int32_t CTextureLowLevel::FindTextureByFile(const std::string& strFile) const
{
    const auto it = m_files.find(strFile);
    return it == m_files.end() ? kNoTexture : it->second;
}

std::string CTextureLowLevel::ResolveTextureFile(const std::string& strName)
{
    const size_t uDot = strName.rfind('.');
    const std::string strBase = uDot == std::string::npos ? strName + "." : strName.substr(0, uDot + 1);
    const std::string strFolder = "Textures/" + g_varTextureSet.Get() + "/";
    for (const std::string& strCandidate : {strName, strBase + "tga", strBase + "dds", strFolder + strName,
                                            strFolder + strBase + "tga", strFolder + strBase + "dds"})
        if (BAS::FSExists(strCandidate.c_str())) return strCandidate;
    return {};
}

void CTextureLowLevel::ReleaseTexture(int32_t iId)
{
    if (!IsValid(iId)) return;
    TextureEntry& entry = GetEntry(iId);
    if (!entry.texture) return;
    entry.texture->Release();
    entry.texture = nullptr;
}

void CTextureLowLevel::ReleaseAllTextures()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        ReleaseTexture(static_cast<int32_t>(i));
}

} // namespace GFX
