#include "TOK/App/appRenderLog.h"

namespace TOK {

BAS::DebugCategory g_catGFX("GFX");

} // namespace TOK
