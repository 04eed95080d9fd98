#pragma once
// Opens an address with the desktop's handler (the user's browser for a
// web page): xdg-open started directly, the address its one argument, no
// command shell in between. The child is reaped when it ends.
#include <string>

namespace Platform::Shell {

// Only web pages: the opener would run a local file or another scheme's
// handler, and an address from a script or a server is outside input.
bool IsWebAddress(const std::string& strAddress);

// False when the address is no web address, or the opener could not be
// started.
bool OpenAddress(const std::string& strAddress);

// Tests record instead of starting a program; null restores xdg-open. The
// launcher gets the program's arguments.
using AddressLauncher = bool (*)(const char* const* argv);
void SetAddressLauncher(AddressLauncher pfnLauncher);

} // namespace Platform::Shell
