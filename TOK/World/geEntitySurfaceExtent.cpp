/*
 * Widens a box by the shared extent, which is zero until set.
 */
#include "TOK/World/geEntitySurfaceExtent.h"

namespace TOK {

BAS::Box g_EntitySurfaceExtent{BAS::Point(0, 0, 0), BAS::Point(0, 0, 0)};

BAS::Box WidenBySurfaceExtent(const BAS::Box& box)
{
    // Per axis, extent -2..5 and box 10..20 give 5..22.
    return {box.min - g_EntitySurfaceExtent.max, box.max - g_EntitySurfaceExtent.min};
}

} // namespace TOK
