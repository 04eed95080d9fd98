/*
 * Holds the renderer's hook table pointer, null until one is installed.
 */
#include "TOK/World/geRenderObj.h"

namespace TOK {

const RendererHooks* g_pRendererHooks = nullptr;

} // namespace TOK
