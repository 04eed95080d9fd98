#pragma once
// Object-local points and orientation vectors, from whole-degree angles and
// 4.12 axes in single precision, as attachments and scripts share them.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

// The local point scaled by the percent, turned about the axis by the angle
// and moved to the position; no z when the position has none.
BAS::Point TransformLocalPoint(const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis, int32_t iScale,
                               const BAS::Point& local);

// A placement with its turn worked out once, for the many local points of
// its spots; each point lands where TransformLocalPoint puts it.
class LocalPlacement {
public:
    LocalPlacement(const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis, int32_t iScale);
    BAS::Point Place(const BAS::Point& local) const;

private:
    BAS::Point m_pos;
    BAS::Point m_axis;
    float m_sine;
    float m_cosine;
    int32_t m_iScale;
};

// The up vector (4.12) of an orientation and its heading, 0..359 degrees.
void GetOrientationVectors(int32_t iDegrees, const BAS::Point& axis, BAS::Point& up, int32_t& iHeading);

} // namespace TOK
