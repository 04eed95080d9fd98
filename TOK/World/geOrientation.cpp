/*
 * Places local points by scaling, then turning, then moving them, with the sine and cosine kept in
 * LocalPlacement for reuse. Orientation vectors come from turning the unit z and x axes, 4096
 * being 1.0.
 */
#include "TOK/World/geOrientation.h"

#include <cmath>

#include "BAS/Core/crMath.h"
#include "TOK/World/geAngles.h"

namespace TOK {

namespace {

int32_t ScalePercent(int32_t v, int32_t iScale)
{
    // The unsigned product wraps where a signed one would overflow undefined. It must turn signed
    // again before the division, which rounds towards zero: -3 at 50 percent gives -150 and then
    // -1.
    return static_cast<int32_t>(uint32_t(v) * uint32_t(iScale)) / 100;
}

} // namespace

BAS::Point TransformLocalPoint(const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis, int32_t iScale,
                               const BAS::Point& local)
{
    return LocalPlacement(pos, iDegrees, axis, iScale).Place(local);
}

LocalPlacement::LocalPlacement(const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis, int32_t iScale)
    : m_pos(pos), m_axis(axis), m_iScale(iScale)
{
    const float radians = float(iDegrees) * BAS::kRadiansPerDegreeF;
    m_sine = std::sin(radians);
    m_cosine = std::cos(radians);
}

BAS::Point LocalPlacement::Place(const BAS::Point& local) const
{
    const BAS::Point scaled(ScalePercent(local.x, m_iScale), ScalePercent(local.y, m_iScale),
                            ScalePercent(local.z, m_iScale));
    return BAS::Point::RotateAxis(scaled, m_axis, m_sine, m_cosine) + m_pos;
}

void GetOrientationVectors(int32_t iDegrees, const BAS::Point& axis, BAS::Point& up, int32_t& iHeading)
{
    const float radians = float(iDegrees) * BAS::kRadiansPerDegreeF;
    const float s = BAS::FloatSin(radians), c = BAS::FloatCos(radians);
    up = BAS::Point::RotateAxis(BAS::Point(0, 0, 4096), axis, s, c);
    iHeading = AngleBetweenPoints(BAS::Point::RotateAxis(BAS::Point(4096, 0, 0), axis, s, c), BAS::Point(0, 0, 0));
}

} // namespace TOK
