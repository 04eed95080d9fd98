/*
 * Reads a cursor image's pixels and hotspot and has the window system build a colour cursor from
 * them. The version code picks one of two paths, which differ only in how they treat alpha and in
 * the size limit, and both end in MakeCursor. An empty name or unreadable pixels give kNoCursor.
 */
#include "GFX/UI/gfxSystemCursorImage.h"

#include "GFX/UI/gfxCursorFile.h"
#include "GFX/UI/gfxCursorHotspot.h"
#include "Platform/Window/WindowSystem.h"

namespace GFX {

namespace {

uint64_t MakeCursor(const std::string& strImage, const CursorPixels& image)
{
    int32_t iHotX = 0, iHotY = 0;
    ReadCursorHotspot(strImage, iHotX, iHotY);
    return Platform::GetWindowSystem().CreateColorCursor(image.pixels.data(), image.iWidth, image.iHeight, iHotX,
                                                         iHotY);
}

} // namespace

uint64_t CreateWindowsCursorFromFile(const std::string& strImage, int iOSVersion)
{
    return iOSVersion == 8 || iOSVersion == 9 || iOSVersion == 10 ? CreateAlphaCursorFromFile(strImage)
                                                                 : CreateMaskedCursorFromFile(strImage);
}

uint64_t CreateAlphaCursorFromFile(const std::string& strImage)
{
    CursorPixels image;
    if (strImage.empty() || !ReadCursorPixels(strImage, image))
        return Platform::kNoCursor;
    return MakeCursor(strImage, image);
}

uint64_t CreateMaskedCursorFromFile(const std::string& strImage)
{
    CursorPixels image;
    // The product is taken in 64 bits so that it cannot wrap. 64 × 64 needs 512 bytes and passes;
    // 96 × 96 needs 1152 and is refused.
    if (strImage.empty() || !ReadCursorPixels(strImage, image) ||
        uint64_t(image.iWidth) * uint64_t(image.iHeight) / 8 > kMaxCursorMaskBytes)
        return Platform::kNoCursor;
    // A clear pixel is black as well: the desktop would invert what lies
    // under a coloured one.
    for (uint32_t& u : image.pixels)
        u = (u >> 24) < 128 ? 0u : (u | 0xFF000000u);
    return MakeCursor(strImage, image);
}

} // namespace GFX
