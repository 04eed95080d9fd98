#pragma once
// The union, over every entity state, of its surface boxes relative to the
// object's position. Re-stamping widens an edited box by it, so that every
// object whose surfaces reach into the box is found. The entity loader
// keeps it; until entities declare surfaces it stays empty.
#include "BAS/Core/crPoint.h"

namespace TOK {

extern BAS::Box g_EntitySurfaceExtent;

// Minimum plus the extent's minimum, maximum plus its maximum; z only where
// both have one.
BAS::Box WidenBySurfaceExtent(const BAS::Box& box);

} // namespace TOK
