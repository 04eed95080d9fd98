/*
 * Gives the render core's four shared log categories their single definition.
 */
#include "GFX/Render/reLogCategories.h"

namespace GFX {

BAS::DebugCategory g_catCore("Core");
BAS::DebugCategory g_catDX9("DX9");
BAS::DebugCategory g_catGFX("GFX");
BAS::DebugCategory g_catGFXShader("GFX_Shader");

} // namespace GFX
