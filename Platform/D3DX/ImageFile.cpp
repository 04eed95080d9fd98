/*
 * Recognises an image by its first bytes and reads either its description alone or its pixels as
 * well. The DDS magic decides the path: such data goes through the header checks here and is never
 * offered to stb_image, even when those checks fail. Everything else goes to stb_image. On both
 * paths the size bounds are tested before any pixel is touched, so the full read starts with the
 * same header step as the info read.
 */
#include "Platform/D3DX/ImageFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace Platform::D3DX {

namespace {

constexpr uint32_t kDDSMagic = 0x20534444; // "DDS "
constexpr uint32_t kDDSHeaderSize = 124;
constexpr uint32_t kDDSFileHeaderBytes = 128;
constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRGB = 0x40;
constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

// Copies the bytes because the offset need not be aligned for a 32-bit load. The caller must have
// checked that four bytes lie there, and the value takes the host's byte order.
uint32_t WordAt(const uint8_t* p, uint32_t uOffset)
{
    uint32_t u;
    std::memcpy(&u, p + uOffset, 4);
    return u;
}

// Offsets count from the start of the file, magic included. A four-character code is accepted only
// if BytesPerBlock knows it as a block format. Uncompressed data is told apart by its bit count,
// and at 16 bits by the red mask too: 0xF800 covers the top five bits, which means R5G6B5.
D3DFORMAT DDSFormat(const uint8_t* p)
{
    const uint32_t uFlags = WordAt(p, 80);
    if (uFlags & kPixelFourCC) {
        const auto f = static_cast<D3DFORMAT>(WordAt(p, 84));
        return BytesPerBlock(f) ? f : D3DFMT_UNKNOWN;
    }
    if (!(uFlags & kPixelRGB)) return D3DFMT_UNKNOWN;
    switch (WordAt(p, 88)) {
    case 16: return WordAt(p, 92) == 0xF800 ? D3DFMT_R5G6B5 : D3DFMT_A4R4G4B4;
    case 24: return D3DFMT_R8G8B8;
    case 32: return D3DFMT_A8R8G8B8;
    default: return D3DFMT_UNKNOWN;
    }
}

// The 64-bit parameters keep w * h from wrapping, and a negative int passed in becomes a huge
// value that fails the upper bound.
bool SideInBounds(uint64_t w, uint64_t h)
{
    return w >= 1 && h >= 1 && w <= kD3DXMaxImageSide && h <= kD3DXMaxImageSide && w * h <= kD3DXMaxImageTexels;
}

// Also the bytes of one face's whole chain, for the caller's bounds check.
bool ReadDDSInfo(const uint8_t* p, uint64_t uSize, D3DXIMAGE_INFO& info, uint32_t& uFaces, uint64_t& uChainBytes)
{
    if (uSize < kDDSFileHeaderBytes || WordAt(p, 0) != kDDSMagic || WordAt(p, 4) != kDDSHeaderSize) return false;
    const uint32_t uHeight = WordAt(p, 12), uWidth = WordAt(p, 16);
    const uint32_t uCaps2 = WordAt(p, 112);
    const D3DFORMAT format = DDSFormat(p);
    if (format == D3DFMT_UNKNOWN || !SideInBounds(uWidth, uHeight) || (uCaps2 & kCaps2Volume)) return false;
    uint32_t uLevels = (WordAt(p, 8) & kFlagMipMapCount) ? WordAt(p, 28) : 1;
    if (uLevels == 0) uLevels = 1;
    // Besides refusing impossible chains, this keeps the shifts by i below smaller than the width
    // of the type.
    if (uLevels > FullChain(uWidth, uHeight)) return false;
    uFaces = 1;
    if (uCaps2 & kCaps2Cube) {
        // A cube is accepted only with all six faces present and square sides.
        if ((uCaps2 & kCaps2AllFaces) != kCaps2AllFaces || uWidth != uHeight) return false;
        uFaces = 6;
    }
    uChainBytes = 0;
    // Each side halves on its own and stops at 1: an 8 x 2 image with four levels adds up 8 x 2, 4
    // x 1, 2 x 1 and 1 x 1.
    for (uint32_t i = 0; i < uLevels; ++i)
        uChainBytes += LevelBytes(format, std::max(1u, uWidth >> i), std::max(1u, uHeight >> i));
    info.Width = uWidth;
    info.Height = uHeight;
    info.Depth = 1;
    info.MipLevels = uLevels;
    info.Format = format;
    info.ResourceType = uFaces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    info.ImageFileFormat = D3DXIFF_DDS;
    return true;
}

D3DXIMAGE_FILEFORMAT FileFormatOf(const uint8_t* p, uint64_t uSize)
{
    if (uSize >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return D3DXIFF_PNG;
    if (uSize >= 2 && p[0] == 0xFF && p[1] == 0xD8) return D3DXIFF_JPG;
    if (uSize >= 2 && p[0] == 'B' && p[1] == 'M') return D3DXIFF_BMP;
    // TGA has no signature at its start, so it is the answer for whatever stb_image accepted and
    // the tests above did not match.
    return D3DXIFF_TGA;
}

bool ReadOtherInfo(const uint8_t* p, uint64_t uSize, D3DXIMAGE_INFO& info)
{
    int w = 0, h = 0, iChannels = 0;
    // stb_image takes the length as an int, so the size is checked before the cast.
    if (uSize > INT32_MAX || !stbi_info_from_memory(p, int(uSize), &w, &h, &iChannels) || !SideInBounds(w, h))
        return false;
    info.Width = uint32_t(w);
    info.Height = uint32_t(h);
    info.Depth = 1;
    info.MipLevels = 1;
    // Two channels are grey with alpha and four are colour with alpha; one and three carry no
    // alpha.
    info.Format = (iChannels == 2 || iChannels == 4) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = FileFormatOf(p, uSize);
    return true;
}

} // namespace

// Counts the halvings of the longer side: 256 x 64 gives 9, and 5 x 5 gives 3 (5, 2, 1).
uint32_t FullChain(uint32_t uWidth, uint32_t uHeight)
{
    uint32_t n = 1;
    for (uint32_t s = std::max(uWidth, uHeight); s > 1; s >>= 1) ++n;
    return n;
}

uint64_t LevelBytes(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight)
{
    return uint64_t(RowPitch(format, uWidth)) * RowCount(format, uHeight);
}

bool ReadImageInfo(const uint8_t* pData, uint64_t uSize, D3DXIMAGE_INFO& info)
{
    uint32_t uFaces = 1;
    uint64_t uChainBytes = 0;
    if (uSize >= 4 && WordAt(pData, 0) == kDDSMagic) return ReadDDSInfo(pData, uSize, info, uFaces, uChainBytes);
    return ReadOtherInfo(pData, uSize, info);
}

bool ReadImageFile(const uint8_t* pData, uint64_t uSize, ImageFile& image)
{
    if (uSize >= 4 && WordAt(pData, 0) == kDDSMagic) {
        uint64_t uChainBytes = 0;
        // The header check must come first: it guarantees at least 128 bytes, without which the
        // subtraction would wrap.
        if (!ReadDDSInfo(pData, uSize, image.info, image.faces, uChainBytes) ||
            uChainBytes * image.faces > uSize - kDDSFileHeaderBytes)
            return false;
        image.faceBytes.clear();
        // The file stores a face's whole chain before the next face begins, so face f starts f
        // chains after the header.
        for (uint32_t f = 0; f < image.faces; ++f)
            image.faceBytes.push_back(pData + kDDSFileHeaderBytes + f * uChainBytes);
        return true;
    }
    if (!ReadOtherInfo(pData, uSize, image.info)) return false;
    int w = 0, h = 0, iChannels = 0;
    // The last argument asks for four channels whatever the file holds, which is why rgba is sized
    // with 4 and not with iChannels.
    stbi_uc* pPixels = stbi_load_from_memory(pData, int(uSize), &w, &h, &iChannels, 4);
    if (!pPixels) return false;
    // The bounds were tested on the header's size, so pixels of another size are refused. The
    // decoder's buffer is freed either way.
    const bool bSameSize = uint32_t(w) == image.info.Width && uint32_t(h) == image.info.Height;
    if (bSameSize) image.rgba.assign(pPixels, pPixels + uint64_t(w) * h * 4);
    stbi_image_free(pPixels);
    image.faces = 1;
    return bSameSize;
}

} // namespace Platform::D3DX
