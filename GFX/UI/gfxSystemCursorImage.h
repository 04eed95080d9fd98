#pragma once
// Desktop cursors made from a cursor image and its hotspot. Desktops that
// know per-pixel alpha (the version codes 8, 9 and 10) get the image as it
// is; any other, including the unknown 0 this system answers, gets the
// masked form: each pixel either opaque or clear.
#include <cstdint>
#include <string>

#include "BAS/Core/crSystem.h"

namespace GFX {

// The masked form's mask may take at most this many bytes (a bit a pixel).
inline constexpr uint64_t kMaxCursorMaskBytes = 1024;

// A handle of the window system; Platform::kNoCursor when none was made.
uint64_t CreateWindowsCursorFromFile(const std::string& strImage, int iOSVersion = BAS::GetOSVersion());
uint64_t CreateAlphaCursorFromFile(const std::string& strImage);
// Alpha below 128 clear, else opaque; none above kMaxCursorMaskBytes.
uint64_t CreateMaskedCursorFromFile(const std::string& strImage);

} // namespace GFX
