#pragma once
// Whole-degree turns and directions of world points in the ground plane, as
// game objects and script geometry share them. Results follow the integer
// tables exactly: 4.12 fixed-point sines, 32-bit wrapping products.
#include <cstdint>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "BAS/Core/crPoint.h"

namespace TOK {

// The point turned about the vertical axis; z is kept as it is, so a point
// on the ground stays on the ground. Any angle, reduced modulo 360.
BAS::Point RotatePointZ(const BAS::Point& p, int32_t iDegrees);
// The same with the turn's 4.12 sine and cosine (ISinCos) taken once for
// many points; inline, as footprints turn every point they place.
inline BAS::Point RotatePointZ(const BAS::Point& p, const BAS::SinCosFixed& turn)
{
    using namespace BAS;
    const int32_t x = Sub32(Mul32(p.x, turn.cos), Mul32(p.y, turn.sin)) / 4096;
    const int32_t y = Add32(Mul32(p.x, turn.sin), Mul32(p.y, turn.cos)) / 4096;
    return {x, y, p.z};
}

// The direction from b to a in whole degrees 0..359; 0 when they coincide.
int32_t AngleBetweenPoints(const BAS::Point& a, const BAS::Point& b);

} // namespace TOK
