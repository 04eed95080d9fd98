#pragma once
// World units as the float geometry of scripts sees them: coordinates and
// radii are hundredths in single precision on the way in, and on the way
// out they are scaled back, nudged by 0.1 and truncated toward zero (so an
// exact negative value comes back one nearer zero). Out-of-range and NaN
// results saturate instead of being undefined.
#include <cstdint>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "BAS/Core/crPoint.h"

inline float ScriptToFloat(int32_t iValue) { return static_cast<float>(iValue) * 0.01f; }

inline int32_t FloatToScript(float fValue)
{
    const float fScaled = fValue * 100.0f + 0.1f;
    return BAS::TruncToInt32(fScaled);
}

inline BAS::Vector3f ScriptPointToFloat(const BAS::Point& p)
{
    return {ScriptToFloat(p.x), ScriptToFloat(p.y), ScriptToFloat(p.z)};
}

// Computed from points that all lack z, the result lacks z too.
inline BAS::Point FloatToScriptPoint(const BAS::Vector3f& v, bool bHasZ)
{
    return {FloatToScript(v.x), FloatToScript(v.y), bHasZ ? FloatToScript(v.z) : BAS::Point::kNoZ};
}
