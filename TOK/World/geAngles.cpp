#include "TOK/World/geAngles.h"

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"

namespace TOK {

BAS::Point RotatePointZ(const BAS::Point& p, int32_t iDegrees) { return RotatePointZ(p, BAS::ISinCos(iDegrees)); }

BAS::Point RotatePointZ(const BAS::Point& p, const BAS::SinCosFixed& sc)
{
    using namespace BAS;
    const int32_t x = Sub32(Mul32(p.x, sc.cos), Mul32(p.y, sc.sin)) / 4096;
    const int32_t y = Add32(Mul32(p.x, sc.sin), Mul32(p.y, sc.cos)) / 4096;
    return {x, y, p.z};
}

int32_t AngleBetweenPoints(const BAS::Point& a, const BAS::Point& b)
{
    using namespace BAS;
    const int32_t dx = Sub32(a.x, b.x), dy = Sub32(a.y, b.y);
    const int32_t iDegrees = TruncToInt32(Atan2(dy, dx) / kRadiansPerDegree);
    return iDegrees < 0 ? iDegrees + 360 : iDegrees;
}

} // namespace TOK
