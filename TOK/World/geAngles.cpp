/*
 * Wraps the fixed-point turn and the arctangent for callers that work in whole degrees.
 */
#include "TOK/World/geAngles.h"

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"

namespace TOK {

BAS::Point RotatePointZ(const BAS::Point& p, int32_t iDegrees) { return RotatePointZ(p, BAS::ISinCos(iDegrees)); }

int32_t AngleBetweenPoints(const BAS::Point& a, const BAS::Point& b)
{
    using namespace BAS;
    const int32_t dx = Sub32(a.x, b.x), dy = Sub32(a.y, b.y);
    // Truncation goes towards zero: -0.5 gives 0, and -90.7 gives -90, which becomes 270.
    const int32_t iDegrees = TruncToInt32(Atan2(dy, dx) / kRadiansPerDegree);
    return iDegrees < 0 ? iDegrees + 360 : iDegrees;
}

} // namespace TOK
