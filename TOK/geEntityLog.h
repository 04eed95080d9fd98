#pragma once
// The log category of entity loading and lookups.
#include "BAS/crDebug.h"

namespace TOK {

extern BAS::DebugCategory g_catEntity;

} // namespace TOK
