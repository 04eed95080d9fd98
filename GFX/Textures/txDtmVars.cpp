#include "GFX/Textures/txDtmVars.h"

namespace GFX {

TOK::LuaInt g_varDtmUseManagedPool("DTM.UseManagedPool", nullptr, 0);
std::atomic<bool> g_bDtmUseAsyncReader{true};

} // namespace GFX
