#pragma once
// The log category of entity loading and lookups.
#include "BAS/Core/crDebug.h"

namespace TOK {

extern BAS::DebugCategory g_catEntity;

} // namespace TOK
