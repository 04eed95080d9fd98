#pragma once
// Scripts' request for new billboard atlases (game.GenerateBillboards); the
// renderer takes it before the next frame it can draw.
#include <atomic>

namespace TOK {

extern std::atomic<bool> g_bBillboardRequest;

} // namespace TOK
