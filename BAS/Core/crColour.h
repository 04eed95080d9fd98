#pragma once
// Colours packed as hue (bits 20-29), saturation (10-19) and brightness
// (0-9), each 0 to 1023, as particle systems vary them.
#include <cstdint>

namespace BAS {

// 0x00RRGGBB. The hue runs through six sectors of 170; the few hues past the
// sixth (1020-1023) give the colour of its last hue.
uint32_t HsbToRgb(uint32_t uPacked);

} // namespace BAS
