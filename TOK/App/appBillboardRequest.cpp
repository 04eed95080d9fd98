/*
 * Defines the one process-wide request flag, which starts out clear.
 */
#include "TOK/App/appBillboardRequest.h"

namespace TOK {

std::atomic<bool> g_bBillboardRequest{false};

} // namespace TOK
