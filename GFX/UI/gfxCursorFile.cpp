/*
 * Turns an image file into 32-bit pixels, checking the size before the full decode. Reading and
 * decoding are separate steps, and a failure in either leaves the result empty.
 */
#include "GFX/UI/gfxCursorFile.h"

#include "GFX/Device/reRenderDevice.h"
#include "GFX/UI/gfxUIImageFile.h"
#include "Platform/D3DX/ImageFile.h"
#include "Platform/D3DX/ImagePixels.h"

namespace GFX {

bool DecodeCursorPixels(const std::string& strName, const std::vector<uint8_t>& bytes, CursorPixels& image)
{
    image = {};
    int32_t w = 0, h = 0;
    if (!UIL::ReadImageSize(strName, bytes, UIL::GetMaxImageSide(g_pD3DDevice), w, h))
        return false;
    Platform::D3DX::ImageFile file;
    // The decoded size must match the one that was checked, because w and h drive the copy below.
    if (!Platform::D3DX::ReadImageFile(bytes.data(), bytes.size(), file) || file.info.Width != uint32_t(w) ||
        file.info.Height != uint32_t(h))
        return false;
    Platform::D3DX::RgbaLevel level;
    // DDS data is still in its file format and its first entry gets decoded; other files already
    // arrive as RGBA bytes.
    if (file.IsDDS()) {
        if (file.faceBytes.empty() ||
            !Platform::D3DX::DecodeLevel(file.info.Format, file.faceBytes[0], uint32_t(w), uint32_t(h), level))
            return false;
    } else {
        level.texels = std::move(file.rgba);
    }
    const size_t uCount = size_t(w) * size_t(h);
    // Four bytes per pixel must be there, or the loop would read past the end.
    if (level.texels.size() < uCount * 4)
        return false;
    image.iWidth = w;
    image.iHeight = h;
    image.pixels.resize(uCount);
    for (size_t i = 0; i < uCount; ++i) {
        const uint8_t* p = &level.texels[i * 4];
        // Reorders RGBA bytes: 10, 20, 30, FF in hexadecimal become 0xFF102030.
        image.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

bool ReadCursorPixels(const std::string& strName, CursorPixels& image)
{
    std::vector<uint8_t> bytes;
    // Cleared here as well, since a failed read never reaches the decoder.
    image = {};
    return UIL::ReadWholeFile(strName, bytes) && DecodeCursorPixels(strName, bytes, image);
}

} // namespace GFX
