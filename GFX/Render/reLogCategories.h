#pragma once
// The render core's log categories, enabled at start: "Core" for the
// range allocator, "DX9" for failed Direct3D calls, "GFX" for the device and
// the fatal path, "GFX_Shader" for effects and the shader cache.
#include "BAS/Core/crDebug.h"

namespace GFX {

extern BAS::DebugCategory g_catCore;
extern BAS::DebugCategory g_catDX9;
extern BAS::DebugCategory g_catGFX;
extern BAS::DebugCategory g_catGFXShader;

} // namespace GFX
