/*
 * Moves splat maps between the texture slots and DDS files in a terrain pack. Loading checks each
 * file's header before making a texture of it, and hands the slot only a texture that was made.
 * Saving first turns all slots into bytes in memory and only then opens the pack. Errors the pack
 * throws as BAS::Exception end in a log line, so the caller is not told of a failure.
 */
#include "GFX/Terrain/trSplatFiles.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crString.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trTerrainPack.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/D3DXTexture.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

using Bytes = std::vector<uint8_t>;

// Truncating drops the old content, so a shorter new file keeps no tail of the old one.
constexpr uint32_t kWriteNew = BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;

uint32_t FullChainLevels(uint32_t uWidth, uint32_t uHeight)
{
    // The longer side decides: 256 x 64 has 9 levels, from 256 down to 1.
    uint32_t uLevels = 1;
    for (uint32_t uSide = std::max(uWidth, uHeight); uSide > 1; uSide >>= 1) ++uLevels;
    return uLevels;
}

// The texture the bytes make when they are a splat map of that size; else
// null with the reason.
IDirect3DTexture9* SplatTextureFrom(const Bytes& bytes, uint32_t uWidth, uint32_t uHeight, std::string& strReason)
{
    // The header is compared before any texture exists. A size or level count that differs would
    // put the later block writes and mip updates outside the texture or leave levels out.
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(bytes.data(), uint32_t(bytes.size()), &info))) {
        strReason = "it is no image the loader reads";
        return nullptr;
    }
    const uint32_t uLevels = FullChainLevels(uWidth, uHeight);
    if (info.ImageFileFormat != D3DXIFF_DDS || info.ResourceType != D3DRTYPE_TEXTURE || info.Format != D3DFMT_DXT1 ||
        info.Width != uWidth || info.Height != uHeight || info.MipLevels != uLevels) {
        strReason = BAS::FormatString("it is %u x %u in format %u with %u levels where the map needs %u x %u DXT1 "
                                      "with %u",
                                      info.Width, info.Height, uint32_t(info.Format), info.MipLevels, uWidth, uHeight,
                                      uLevels);
        return nullptr;
    }
    IDirect3DTexture9* pTexture = nullptr;
    // Size, levels and format come from the file and no filter runs, so the stored blocks are
    // taken over as they are. Without a device the call is replaced by an error and ends in the
    // same refusal as a file the loader rejects.
    const HRESULT hr = g_pD3DDevice ? D3DXCreateTextureFromFileInMemoryEx(
                                          g_pD3DDevice, bytes.data(), uint32_t(bytes.size()), 0, 0, D3DX_FROM_FILE, 0,
                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                          nullptr, nullptr, &pTexture)
                                    : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        strReason = "the loader refuses it";
        return nullptr;
    }
    return pTexture;
}

void LogRefused(const std::string& strFolder, const std::string& strName, const std::string& strReason)
{
    BAS_LOG(BAS::g_catDebug, "Splat map %s of %sterrain.qpk not loaded: %s", strName.c_str(), strFolder.c_str(),
            strReason.c_str());
}

// The texture as a DDS file; nothing when the saver fails.
std::optional<Bytes> SavedDDS(IDirect3DTexture9* pTexture)
{
    ID3DXBuffer* pBuffer = nullptr;
    // The saver's buffer is copied and released here, so the caller owns plain bytes.
    if (FAILED(D3DXSaveTextureToFileInMemory(&pBuffer, D3DXIFF_DDS, pTexture, nullptr)) || !pBuffer) return {};
    const auto* p = static_cast<const uint8_t*>(pBuffer->GetBufferPointer());
    Bytes bytes(p, p + pBuffer->GetBufferSize());
    pBuffer->Release();
    return bytes;
}

} // namespace

void LoadSplatTextures(const std::string& strFolder, const TOK::Terrain& terrain)
{
    const uint32_t uWidth = PowerOfTwoAtLeast(terrain.m_nTilesX), uHeight = PowerOfTwoAtLeast(terrain.m_nTilesY);
    // Held until the function returns, so file reading and texture creation also happen under it.
    BAS::ScopedLock lock(&GetSplatLock());
    // Empty while the pack itself is opened or closed.
    std::string strName;
    try {
        TerrainPackScope scope(strFolder);
        // A refused file affects only its own layer. An exception ends the loop: layers already
        // replaced keep their new textures, and the rest keep what they had.
        for (int32_t i = 0; i < GetSplatLayerCount(); ++i) {
            strName = SplatMapName(i);
            if (!scope.Pack().Exists(strName.c_str())) continue;
            BAS::RCPtr<BAS::IBlock> pFile = scope.Pack().Open(strName.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
            Bytes bytes(pFile->GetSize());
            pFile->Read(0, bytes.data(), uint32_t(bytes.size()));
            std::string strReason;
            if (IDirect3DTexture9* pTexture = SplatTextureFrom(bytes, uWidth, uHeight, strReason))
                ReplaceSplatTexture(i, pTexture);
            else
                LogRefused(strFolder, strName, strReason);
        }
        // From here an error comes from closing the pack, so it must not be blamed on the last
        // layer's map.
        strName.clear();
        scope.Close();
    } catch (const BAS::Exception& error) {
        const std::string strWhy = BAS::DescribeException(error);
        if (!strName.empty()) LogRefused(strFolder, strName, "it cannot be read (" + strWhy + ")");
        else
            BAS_LOG(BAS::g_catDebug, "Splat maps of %sterrain.qpk not loaded: the pack cannot be read (%s)",
                    strFolder.c_str(), strWhy.c_str());
    }
}

void SaveSplatTextures(const std::string& strFolder)
{
    // Indexed by layer; an entry without a value stands for an empty slot, not for a failed save,
    // as a failure returns before the pack is opened.
    std::vector<std::optional<Bytes>> files(static_cast<size_t>(GetSplatLayerCount()));
    for (int32_t i = 0; i < GetSplatLayerCount(); ++i) {
        IDirect3DTexture9* pTexture = GetSplatTexture(i);
        if (!pTexture) continue;
        files[size_t(i)] = SavedDDS(pTexture);
        if (!files[size_t(i)]) {
            BAS_LOG(BAS::g_catDebug, "Splat maps not saved to %sterrain.qpk: layer %d cannot be saved",
                    strFolder.c_str(), i);
            return;
        }
    }
    try {
        TerrainPackScope scope(strFolder);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string strName = SplatMapName(int32_t(i));
            if (!files[i]) {
                // A file left behind would be loaded into the empty slot next time. The check
                // first skips layers that never had one.
                if (scope.Pack().Exists(strName.c_str())) scope.Pack().Delete(strName.c_str());
                continue;
            }
            BAS::RCPtr<BAS::IBlock> pFile = scope.Pack().Open(strName.c_str(), kWriteNew);
            // The size is set before the write, so the file is exactly as long as the DDS.
            pFile->SetSize(uint32_t(files[i]->size()));
            pFile->Write(0, files[i]->data(), uint32_t(files[i]->size()));
        }
        // Closed inside the try block, so an error thrown by this call is logged like one from
        // writing.
        scope.Close();
    } catch (const BAS::Exception& error) {
        BAS_LOG(BAS::g_catDebug, "Splat maps not saved to %sterrain.qpk: %s", strFolder.c_str(),
                BAS::DescribeException(error).c_str());
    }
}

} // namespace GFX
