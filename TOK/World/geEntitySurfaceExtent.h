#pragma once
// The union, over every entity state, of its surface boxes relative to the
// object's position. Re-stamping widens an edited box by it, so that every
// object whose surfaces reach into the box is found. The entity loader
// sets it when loading ends.
#include "BAS/Core/crPoint.h"

namespace TOK {

extern BAS::Box g_EntitySurfaceExtent;

// The positions from which an object's surfaces can reach into the box:
// minimum less the extent's maximum, maximum less its minimum; z only where
// both have one.
BAS::Box WidenBySurfaceExtent(const BAS::Box& box);

} // namespace TOK
