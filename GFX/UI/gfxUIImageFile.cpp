/*
 * Reads a picture file whole into memory and finds its width and height from the header, so that a
 * bad file is refused before a texture is made for it. GetMaxImageSide gives the limit a caller
 * hands to ReadImageSize, which works on the bytes that ReadWholeFile filled. None of the three
 * keeps state between calls.
 */
#include "GFX/UI/gfxUIImageFile.h"

#include <stb_image.h>

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Textures/txDDSHeader.h"

namespace GFX::UIL {

uint32_t GetMaxImageSide(IDirect3DDevice9* pDevice)
{
    // Caps of 4096 x 2048 give 2048. With no device, or when the caps call fails, kMaxImageSide
    // stands.
    D3DCAPS9 caps;
    if (pDevice && SUCCEEDED(pDevice->GetDeviceCaps(&caps)))
        return std::min({kMaxImageSide, caps.MaxTextureWidth, caps.MaxTextureHeight});
    return kMaxImageSide;
}

bool ReadWholeFile(const std::string& strName, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!BAS::FSExists(strName.c_str()))
        return false;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strName.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        if (!pFile)
            return false;
        bytes.resize(pFile->GetSize());
        // An empty file still counts as read; ReadImageSize then refuses its zero bytes.
        if (!bytes.empty())
            pFile->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const BAS::FS::Exception&) {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadImageSize(const std::string& strName, const std::vector<uint8_t>& bytes, uint32_t uMaxSide,
                   int32_t& iWidth, int32_t& iHeight)
{
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    bool bDecoded = false;
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        bDecoded = true;
    } else if (bytes.size() >= kDDSHeaderBytes) {
        DDSHeaderInfo info;
        // The DDS sides are unsigned: one above INT32_MAX would turn negative in the casts below.
        if (!ParseDDSHeader(bytes.data(), info) || info.width > uint32_t(INT32_MAX) || info.height > uint32_t(INT32_MAX))
            return false;
        w = int(info.width);
        h = int(info.height);
    } else {
        return false;
    }
    const uint32_t uLimit = std::min(kMaxImageSide, uMaxSide);
    if (w <= 0 || h <= 0 || uint32_t(w) > uLimit || uint32_t(h) > uLimit) {
        BAS::Log(BAS::g_catDebug, "UI image '%s' of %d x %d refused: sides above %u", strName.c_str(), w, h, uLimit);
        return false;
    }
    if (bDecoded) {
        // Only a full decode shows that the rest of the file holds up.
        stbi_uc* pPixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
        if (!pPixels)
            return false;
        stbi_image_free(pPixels);
    }
    // The outputs are written on success alone, so a refusal leaves the caller's values as they
    // were.
    iWidth = w;
    iHeight = h;
    return true;
}

} // namespace GFX::UIL
