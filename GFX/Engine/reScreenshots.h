#pragma once
// What screenshots share beyond the device's writers: the formats chosen by
// a file's extension, the bound of an image's sides, and the request a
// script posts for the frame to carry out at its point of the frame.
#include <cstdint>
#include <string>

namespace GFX {

enum class ShotFormat { eNone, eJpeg, eTga, ePng, eBmp };

// By the last four characters, any case; eNone for a name of four or fewer.
ShotFormat ShotFormatOf(const std::string& strFile);

// A TGA header holds each side in 16 bits.
inline constexpr uint32_t kMaxImageSide = 65535;
// At least 1, and the image F times the back buffer within the sides.
bool IsUpsampleFactorValid(int64_t iFactor, uint32_t uWidth, uint32_t uHeight);

} // namespace GFX
