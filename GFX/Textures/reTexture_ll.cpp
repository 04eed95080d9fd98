/*
 * Stores the texture entries and turns names into files, files into sizes and device textures.
 * AddTexture gives a name its id and file once; from there a standalone entry loads when
 * GetStandaloneTexture first needs it, an asynchronous one goes from StartAsyncRead through
 * PollPendingTextures to PlaceReadTexture, and a managed one has its levels read into a given
 * texture by RequestDDSLevels. Releasing a texture keeps the entry, so ids stay valid and the file
 * can load again. Creating textures needs a device from SetDevice; until then the loads give null.
 */
#include "GFX/Textures/reTexture_ll.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/blk.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Textures/reTextureVars.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "GFX/Textures/txDtmVars.h"

namespace GFX {

namespace {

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

CTextureLowLevel::CTextureLowLevel() = default;

// The readers' workers stop before the buffers they write into are freed.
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

// Names are kept per kind, so one name registered as Standalone and as Async has two entries and
// two ids.
int32_t CTextureLowLevel::FindUnder(TextureKind kind, std::string_view name) const
{
    return m_names.Find(static_cast<uint32_t>(kind), name,
                        [this](int32_t iId) -> const std::string& { return GetEntry(iId).name; });
}

int32_t CTextureLowLevel::AddTexture(std::string_view name, TextureKind kind)
{
    if (const int32_t iKnown = FindUnder(kind, name); iKnown != kNoTexture) {
        TextureEntry& entry = GetEntry(iKnown);
        if (kind == TextureKind::Dynamic && !entry.dtm && HasDDSExtensionAnyCase(entry.fileName)) {
            BAS_LOG(BAS::g_catDebug, "LowLevel::warring: texture %s switched to DTM\n", entry.name.c_str());
            entry.dtm = true;
            ReleaseTexture(iKnown);
        }
        // No texture and no read under way: it was released or its last read failed, so it is read
        // again.
        if (entry.async && !entry.texture && entry.readRequest == -1) StartAsyncRead(iKnown);
        return iKnown;
    }
    // The id is the entry's place in the table; entries are not removed, so ids stay good.
    const auto iId = static_cast<int32_t>(m_entries.size());
    // Copied first: the name may be an entry's own, moved as the table grows.
    std::string strName(name);
    TextureEntry& entry = m_entries.emplace_back();
    entry.name = std::move(strName);
    entry.fileName = ResolveTextureFile(entry.name);
    // Without a file there is nothing to read ahead: the entry goes on as standalone.
    entry.async = kind == TextureKind::Async && !entry.fileName.empty();
    entry.dtm = kind == TextureKind::Dynamic && HasDDSExtension(entry.fileName);
    m_names.Insert(static_cast<uint32_t>(kind), entry.name, iId);
    // A file reached under several names or kinds keeps the id registered last.
    m_files[entry.fileName] = iId;
    if (entry.async) StartAsyncRead(iId);
    return iId;
}

void CTextureLowLevel::SetDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    for (CAsyncDDSReader* pReader : {m_pSyncDDSReader.get(), m_pAsyncDDSReader.get()})
        if (pReader) pReader->SetDevice(pDevice);
}

// Made on first use, so a registry that never reads starts no reader thread.
CAsyncDDSReader& CTextureLowLevel::GetDDSReader()
{
    const bool bAsync = g_bDtmUseAsyncReader.load();
    std::unique_ptr<CAsyncDDSReader>& pReader = bAsync ? m_pAsyncDDSReader : m_pSyncDDSReader;
    if (!pReader) pReader = CAsyncDDSReader::Create(bAsync, m_pDevice);
    return *pReader;
}

int32_t CTextureLowLevel::FindTexture(const std::string& strName) const
{
    // A name known under several kinds answers Dynamic first, then Standalone, then Async.
    for (const TextureKind kind : {TextureKind::Dynamic, TextureKind::Standalone, TextureKind::Async})
        if (const int32_t iId = FindUnder(kind, strName); iId != kNoTexture) return iId;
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
    // For "a/b.bmp" the tries are a/b.bmp, a/b.tga and a/b.dds, then the same three under the
    // set's folder; a name without a dot gets one before the extension.
    const std::string strBase = uDot == std::string::npos ? strName + "." : strName.substr(0, uDot + 1);
    const std::string strFolder = "Textures/" + g_varTextureSet.Get() + "/";
    for (const std::string& strCandidate : {strName, strBase + "tga", strBase + "dds", strFolder + strName,
                                            strFolder + strBase + "tga", strFolder + strBase + "dds"})
        if (BAS::FSExists(strCandidate.c_str())) return strCandidate;
    return {};
}

// Shrinks a size to the device's limits, keeping its proportions in whole numbers. With a limit of
// 2048 a side, 4096 x 1024 becomes 2048 x 512. Without a device the size stays.
void CTextureLowLevel::ClampToDevice(uint32_t& uWidth, uint32_t& uHeight) const
{
    if (!m_pDevice) return;
    D3DCAPS9 caps;
    if (FAILED(m_pDevice->GetDeviceCaps(&caps))) return;
    if (uWidth > caps.MaxTextureWidth) {
        // The height is scaled first, as it needs the width from before the clamp; dividing first
        // would lose the fraction.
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
    // An asynchronous entry gets its size in PlaceReadTexture. In both cases infoLoaded stays
    // false here, so callers come back at little cost.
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
    // A failure counts as loaded with size (0, 0), so the info is not tried again; noting the file
    // keeps TellDamaged from logging it a second time.
    if (!bRead) {
        BAS_LOG(BAS::g_catDebug, "Can't get image info for texture %s (file name: %s)", entry.name.c_str(),
                entry.fileName.c_str());
        m_damagedFiles.insert(entry.fileName);
    }
    ClampToDevice(uWidth, uHeight);
    entry.size = BAS::Point(static_cast<int32_t>(uWidth), static_cast<int32_t>(uHeight));
    entry.infoLoaded = true;
}

IDirect3DBaseTexture9* CTextureLowLevel::GetStandaloneTexture(int32_t iId)
{
    TextureEntry& entry = GetEntry(iId);
    // An asynchronous entry is not loaded here: it gives null until a poll has placed its texture.
    if (entry.texture || entry.async || entry.fileName.empty()) return entry.texture;
    entry.texture = LoadTextureFromFile(entry.fileName);
    // Every use tries again; the log names a file that does not load once.
    if (!entry.texture && m_pDevice) TellDamaged(entry);
    return entry.texture;
}

void CTextureLowLevel::TellDamaged(const TextureEntry& entry)
{
    if (m_damagedFiles.insert(entry.fileName).second)
        BAS_LOG(BAS::g_catDebug, "Can't load texture %s (file name: %s)", entry.name.c_str(), entry.fileName.c_str());
}

IDirect3DBaseTexture9* CTextureLowLevel::LoadTextureFromFile(const std::string& strFile)
{
    if (!m_pDevice) return nullptr;
    const std::vector<uint8_t> bytes = ReadWholeFile(strFile);
    const auto uCount = static_cast<uint32_t>(bytes.size());
    // Looked for anywhere in the path, so "sky.cube.dds" makes a cube texture.
    if (strFile.find(".cube") != std::string::npos) {
        IDirect3DCubeTexture9* pCube = nullptr;
        return SUCCEEDED(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, bytes.data(), uCount, &pCube)) ? pCube
                                                                                                           : nullptr;
    }
    return CreateTextureFromBytes(bytes.data(), uCount);
}

// The caller owns the reference returned, and checks for a device before the call.
IDirect3DTexture9* CTextureLowLevel::CreateTextureFromBytes(const uint8_t* pBytes, uint32_t uCount) const
{
    uint32_t uWidth = 0, uHeight = 0;
    ComputeLoadSize(pBytes, uCount, uWidth, uHeight);
    IDirect3DTexture9* pTexture = nullptr;
    // D3DX_DEFAULT as the level count asks for a full mip chain; the managed pool lets the texture
    // outlive a device reset.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, pBytes, uCount, uWidth, uHeight, D3DX_DEFAULT, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                   D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &pTexture)))
        return nullptr;
    return pTexture;
}

void CTextureLowLevel::StartAsyncRead(int32_t iId)
{
    TextureEntry& entry = GetEntry(iId);
    const uint64_t uSize = BAS::FSOpen(entry.fileName.c_str(), BAS::FS::omRead | BAS::FS::omShareRead)->GetSize();
    BAS::IAsyncReader& reader = GetDDSReader().GetFileReader();
    // Kept with the entry, since the flag may pick the other reader by the time of the poll, and
    // the request number means something only to the reader that gave it.
    entry.reader = &reader;
    // A file the reader cannot take whole counts as a read that failed.
    entry.readRequest = 0;
    if (uSize <= UINT32_MAX) {
        entry.readSize = static_cast<uint32_t>(uSize);
        // At least one byte, as malloc may return null for zero.
        entry.readBuffer = static_cast<uint8_t*>(std::malloc(std::max<uint64_t>(uSize, 1)));
        entry.readRequest = static_cast<int32_t>(reader.Request(entry.fileName.c_str(), 0, entry.readSize, entry.readBuffer));
    }
    // A retry comes from a poll with the id still in the list; a second copy would be polled twice
    // a frame.
    if (std::find(m_pending.begin(), m_pending.end(), iId) == m_pending.end()) m_pending.push_back(iId);
}

// Only for a read that has ended, as the reader writes into the buffer until then. A readRequest
// of -1 marks the entry as free for a new read.
void CTextureLowLevel::FreeReadBuffer(TextureEntry& entry)
{
    std::free(entry.readBuffer);
    entry.readBuffer = nullptr;
    entry.readSize = 0;
    entry.readRequest = -1;
    entry.reader = nullptr;
}

void CTextureLowLevel::PollAsyncTexture(int32_t iId)
{
    TextureEntry& entry = GetEntry(iId);
    if (!entry.async) return;
    if (entry.readRequest == -1) {
        if (!entry.texture) StartAsyncRead(iId);
        return;
    }
    const int32_t iStatus = entry.reader->GetStatus(static_cast<uint32_t>(entry.readRequest));
    if (iStatus == BAS::kReadPending) return;
    // PlaceReadTexture runs on a finished read alone, and its failure is told like a failed read.
    // Without a device the bytes are dropped and a later poll reads them again.
    if (m_pDevice && !(iStatus == BAS::kReadDone && PlaceReadTexture(entry))) TellDamaged(entry);
    FreeReadBuffer(entry);
}

bool CTextureLowLevel::PlaceReadTexture(TextureEntry& entry) const
{
    IDirect3DTexture9* pTexture = CreateTextureFromBytes(entry.readBuffer, entry.readSize);
    if (!pTexture) return false;
    // The created texture's top level is measured, not the file, so a size clamped on loading is
    // the one recorded.
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(0, &desc);
    entry.size = BAS::Point(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height));
    entry.format = desc.Format;
    entry.infoLoaded = true;
    if (entry.texture) entry.texture->Release();
    entry.texture = pTexture;
    return true;
}

void CTextureLowLevel::PollPendingTextures()
{
    for (size_t i = 0; i < m_pending.size();) {
        PollAsyncTexture(m_pending[i]);
        if (GetEntry(m_pending[i]).texture) {
            // The last id takes the place of a finished one and i stays, so that id is polled
            // next: with 4, 7, 9 and 4 done, the list becomes 9, 7. Ids without a texture wait for
            // the next call.
            m_pending[i] = m_pending.back();
            m_pending.pop_back();
        } else {
            ++i;
        }
    }
}

IDirect3DTexture9* CTextureLowLevel::CreateSquareTexture(uint32_t uSize, D3DFORMAT format)
{
    if (!m_pDevice) return nullptr;
    if (g_varEvictManagedAtCreate.Get()) m_pDevice->EvictManagedResources();
    // Direct3D does not allow dynamic usage in the managed pool, so usage and pool change
    // together. A default-pool texture must be released before a device reset.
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

void CTextureLowLevel::ComputeLoadSize(const uint8_t* pBytes, uint32_t uCount, uint32_t& uWidth,
                                       uint32_t& uHeight) const
{
    // D3DX_DEFAULT leaves the size to D3DX; explicit numbers are given only when the device's
    // limits change it.
    uWidth = uHeight = D3DX_DEFAULT;
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(pBytes, uCount, &info))) return;
    uint32_t w = info.Width, h = info.Height;
    ClampToDevice(w, h);
    if (w == info.Width && h == info.Height) return;
    uWidth = w;
    uHeight = h;
}

// Size and file name stay in the entry, so a later use can load it again; an invalid id is
// ignored.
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
