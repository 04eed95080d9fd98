#pragma once
// The key of the compiled-shader pack's entries: it changes with the
// graphics adapter, its driver's identity and every build. The adapter probe
// answers it from the identifier of adapter 0; without a probe it is
// kNoAdapterSignature.
#include <cstdint>

#include "BAS/Core/crVersion.h"
#include "Platform/D3D9/D3D9Types.h"

namespace GFX {

// (vendor << 16) ^ device ^ the four words of the device GUID ^ the build's
// major, minor, major x 100 + minor and fourth number.
uint32_t MakeHardwareSignature(const D3DADAPTER_IDENTIFIER9& identifier, BAS::IVersion& version);

} // namespace GFX
