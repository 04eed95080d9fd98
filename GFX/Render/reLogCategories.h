#pragma once
// The render core's log categories, enabled at start: "Core" for the
// range allocator, "DX9" for failed Direct3D calls, "GFX" for the device and
// the fatal path.
#include "BAS/Core/crDebug.h"

namespace GFX {

extern BAS::DebugCategory g_catCore;
extern BAS::DebugCategory g_catDX9;
extern BAS::DebugCategory g_catGFX;

} // namespace GFX
