/*
 * Finds the point of a cursor image that marks the pointer's position, by averaging the lit pixels
 * of a companion image named after it.
 */
#include "GFX/UI/gfxCursorHotspot.h"

#include <strings.h>

namespace GFX {

std::string GetHotspotFileName(const std::string& strImage)
{
    const size_t n = strImage.size();
    // The length test comes first, as a shorter name would put the pointer before its start. Case
    // is ignored: "a.TGA" gives "a.hotspot".
    if (n >= 4 && (::strcasecmp(strImage.c_str() + n - 4, ".tga") == 0 ||
                   ::strcasecmp(strImage.c_str() + n - 4, ".dds") == 0))
        return strImage.substr(0, n - 4) + ".hotspot";
    return strImage;
}

bool FindHotspot(const CursorPixels& image, int32_t& iX, int32_t& iY)
{
    // A side may be 8192: the sums of a whole image pass 32 bits.
    int64_t iSumX = 0, iSumY = 0, iCount = 0;
    for (int32_t y = 0; y < image.iHeight; ++y)
        for (int32_t x = 0; x < image.iWidth; ++x)
            if (image.pixels[size_t(y) * size_t(image.iWidth) + size_t(x)] & 0x00FFFFFFu) {
                iSumX += x;
                iSumY += y;
                ++iCount;
            }
    if (iCount == 0)
        return false;
    // Lit pixels at (3,4), (4,4) and (4,5) sum to 11 and 13, which gives (3,4).
    iX = int32_t(iSumX / iCount);
    iY = int32_t(iSumY / iCount);
    return true;
}

void ReadCursorHotspot(const std::string& strImage, int32_t& iX, int32_t& iY)
{
    iX = iY = 0;
    CursorPixels hotspot;
    if (ReadCursorPixels(GetHotspotFileName(strImage), hotspot))
        FindHotspot(hotspot, iX, iY);
}

} // namespace GFX
