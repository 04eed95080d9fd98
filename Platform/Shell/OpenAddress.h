#pragma once
// Opens an address with the desktop's handler (the user's browser for a
// web page): xdg-open started directly, the address its one argument, no
// command shell in between. The child is reaped when it ends.
#include <string>

namespace Platform::Shell {

// False when the address is empty or begins with '-' (the opener would take
// it for an option), or the opener could not be started.
bool OpenAddress(const std::string& strAddress);

// Tests record instead of starting a program; null restores xdg-open. The
// launcher gets the program's arguments.
using AddressLauncher = bool (*)(const char* const* argv);
void SetAddressLauncher(AddressLauncher pfnLauncher);

} // namespace Platform::Shell
