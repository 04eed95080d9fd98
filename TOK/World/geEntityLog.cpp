/*
 * Holds the one definition of the category declared in the header.
 */
#include "TOK/World/geEntityLog.h"

namespace TOK {

BAS::DebugCategory g_catEntity("TOK_Entity");

} // namespace TOK
