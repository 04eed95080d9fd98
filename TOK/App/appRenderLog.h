#pragma once
// The renderer's "GFX" log category. It lives below the renderer so that the
// headless engine, which stands in for it, logs where the renderer does.
#include "BAS/Core/crDebug.h"

namespace TOK {

extern BAS::DebugCategory g_catGFX;

} // namespace TOK
