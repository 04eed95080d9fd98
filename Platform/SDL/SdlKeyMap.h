#pragma once
// Desktop virtual-key codes for SDL scancodes, in both directions.
#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace Platform {

// The code a key message carries for the key: both control keys give
// CONTROL, both shift keys SHIFT, both alt keys ALT, as the desktop's key
// messages do. 0 for a key without a code.
int32_t VirtualKeyFromScancode(SDL_Scancode scancode);

// Every scancode whose state a query of the code reads: the sided codes
// (LSHIFT, RCTRL, ...) name one key, the plain ones both.
std::vector<SDL_Scancode> ScancodesOfVirtualKey(int32_t iVirtualKey);

} // namespace Platform
