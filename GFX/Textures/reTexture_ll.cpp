#include "GFX/Textures/reTexture_ll.h"

#include <cstdlib>
#include <strings.h>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/blk.h"
#include "GFX/Render/reEngineVars.h"
#include "GFX/Render/reRenderVars.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/D3DX/D3DXTexture.h"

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

std::vector<uint8_t> ReadWholeFile(const std::string& strFile)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strFile.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
    std::vector<uint8_t> bytes(pFile->GetSize());
    pFile->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

} // namespace

CTextureLowLevel::~CTextureLowLevel()
{
    m_pDevice = nullptr;
    m_pAsyncDDSReader.reset();
    m_pSyncDDSReader.reset();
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

void CTextureLowLevel::ClampToDevice(uint32_t& uWidth, uint32_t& uHeight) const
{
    if (!m_pDevice) return;
    D3DCAPS9 caps;
    if (FAILED(m_pDevice->GetDeviceCaps(&caps))) return;
    if (uWidth > caps.MaxTextureWidth) {
        uHeight = uHeight * caps.MaxTextureWidth / uWidth;
        uWidth = caps.MaxTextureWidth;
    }
    if (uHeight > caps.MaxTextureHeight) {
        uWidth = uWidth * caps.MaxTextureHeight / uHeight;
        uHeight = caps.MaxTextureHeight;
    }
}

void CTextureLowLevel::LoadTextureInfo(int32_t iId)
{
    TextureEntry& entry = GetEntry(iId);
    if (entry.fileName.empty() || entry.async) return;
    uint32_t uWidth = 0, uHeight = 0;
    bool bRead = false;
    if (HasDDSExtensionAnyCase(entry.fileName)) {
        if (const DDSHeaderInfo* pHeader = m_headerCache.GetHeader(entry.fileName)) {
            uWidth = pHeader->width;
            uHeight = pHeader->height;
            entry.format = pHeader->format;
            bRead = true;
        }
    } else {
        const std::vector<uint8_t> bytes = ReadWholeFile(entry.fileName);
        D3DXIMAGE_INFO info;
        if (SUCCEEDED(D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &info))) {
            uWidth = info.Width;
            uHeight = info.Height;
            entry.format = info.Format;
            bRead = true;
        }
    }
    if (!bRead)
        BAS_LOG(BAS::g_catDebug, "Can't get image info for texture %s (file name: %s)", entry.name.c_str(),
                entry.fileName.c_str());
    ClampToDevice(uWidth, uHeight);
    entry.size = BAS::Point(static_cast<int32_t>(uWidth), static_cast<int32_t>(uHeight));
    entry.infoLoaded = true;
}

IDirect3DBaseTexture9* CTextureLowLevel::GetStandaloneTexture(int32_t iId)
{
    TextureEntry& entry = GetEntry(iId);
    if (entry.texture || entry.async || entry.fileName.empty()) return entry.texture;
    entry.texture = LoadTextureFromFile(entry.fileName);
    return entry.texture;
}

IDirect3DBaseTexture9* CTextureLowLevel::LoadTextureFromFile(const std::string& strFile)
{
    if (!m_pDevice) return nullptr;
    const std::vector<uint8_t> bytes = ReadWholeFile(strFile);
    const auto uCount = static_cast<uint32_t>(bytes.size());
    if (strFile.find(".cube") != std::string::npos) {
        IDirect3DCubeTexture9* pCube = nullptr;
        return SUCCEEDED(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, bytes.data(), uCount, &pCube)) ? pCube
                                                                                                           : nullptr;
    }
    uint32_t uWidth = 0, uHeight = 0;
    ComputeLoadSize(bytes.data(), uCount, uWidth, uHeight);
    IDirect3DTexture9* pTexture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, bytes.data(), uCount, uWidth, uHeight, D3DX_DEFAULT, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                   D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &pTexture)))
        return nullptr;
    return pTexture;
}

void CTextureLowLevel::ComputeLoadSize(const uint8_t* pBytes, uint32_t uCount, uint32_t& uWidth,
                                       uint32_t& uHeight) const
{
    uWidth = uHeight = D3DX_DEFAULT;
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(pBytes, uCount, &info))) return;
    uint32_t w = info.Width, h = info.Height;
    ClampToDevice(w, h);
    if (w == info.Width && h == info.Height) return;
    uWidth = w;
    uHeight = h;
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

IDirect3DTexture9* CTextureLowLevel::CreateSquareTexture(uint32_t uSize, D3DFORMAT format)
{
    if (!m_pDevice) return nullptr;
    if (g_varEvictManagedAtCreate.Get()) m_pDevice->EvictManagedResources();
    const bool bManaged = g_varDtmUseManagedPool.Get() != 0;
    IDirect3DTexture9* pTexture = nullptr;
    if (FAILED(m_pDevice->CreateTexture(uSize, uSize, 0, bManaged ? 0 : D3DUSAGE_DYNAMIC, format,
                                        bManaged ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &pTexture, nullptr)))
        return nullptr;
    return pTexture;
}

int32_t CTextureLowLevel::RequestDDSLevels(int32_t iId, IDirect3DTexture9* pTarget)
{
    return GetDDSReader().RequestTexture(GetEntry(iId).fileName, pTarget);
}

CAsyncDDSReader& CTextureLowLevel::GetDDSReader()
{
    const bool bAsync = g_bDtmUseAsyncReader.load();
    std::unique_ptr<CAsyncDDSReader>& pReader = bAsync ? m_pAsyncDDSReader : m_pSyncDDSReader;
    if (!pReader) pReader = CAsyncDDSReader::Create(bAsync, m_pDevice);
    return *pReader;
}

} // namespace GFX
