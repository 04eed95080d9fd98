#pragma once
// A cursor's hotspot comes from a companion image: the mean position of its
// lit pixels (any of red, green or blue not 0), so one lit pixel marks it
// exactly. "x.tga" and "x.dds" have "x.hotspot"; any other image is its own.
#include <cstdint>
#include <string>

#include "GFX/UI/gfxCursorFile.h"

namespace GFX {

std::string GetHotspotFileName(const std::string& strImage);
// The means truncate toward zero; false, leaving both as they are, when no
// pixel is lit.
bool FindHotspot(const CursorPixels& image, int32_t& iX, int32_t& iY);
// Both start at 0; a missing or unreadable file, or one without a lit
// pixel, leaves them there.
void ReadCursorHotspot(const std::string& strImage, int32_t& iX, int32_t& iY);

} // namespace GFX
