#include "TOK/geEntityLog.h"

namespace TOK {

BAS::DebugCategory g_catEntity("TOK_Entity");

} // namespace TOK
