#pragma once
// The interface's colour wheel: hue on 0..254 (a full turn is 255), saturation
// and value on 0..255, in single precision so every build gives the same
// integers.
#include <cstdint>

namespace GFX::UIL {

struct Triple {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    bool operator==(const Triple&) const = default;
};

Triple RGBtoHSV(int32_t r, int32_t g, int32_t b);
// Any hue is taken modulo a full turn, so 255 is red again and negative hues
// wrap too.
Triple HSVtoRGB(int32_t h, int32_t s, int32_t v);

} // namespace GFX::UIL
