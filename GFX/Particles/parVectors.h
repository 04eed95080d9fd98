#pragma once
// Vector helpers of the behaviours. Settings and states come from data
// makers, so a vector without a direction (zero, or not finite) is never
// divided by: the callers say what it becomes.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX::Particles {

inline D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline D3DXVECTOR3 operator*(const D3DXVECTOR3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline D3DXVECTOR3& operator+=(D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    a = a + b;
    return a;
}
inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// False, leaving vOut alone, when v has no direction.
bool TryNormalise(const D3DXVECTOR3& v, D3DXVECTOR3& vOut);
// The unit vector, or zero for a vector without direction.
D3DXVECTOR3 NormaliseOrZero(const D3DXVECTOR3& v);
// The same through the fast inverse square root.
D3DXVECTOR3 FastNormaliseOrZero(const D3DXVECTOR3& v);

// Two unit vectors across a unit normal n: u = n x r, v = n x u, with the
// reference r = x, or y where n lies along x.
void TangentsOf(const D3DXVECTOR3& n, D3DXVECTOR3& u, D3DXVECTOR3& v);

// A direction times W without its translation row; a point with it.
D3DXVECTOR3 RotateByMatrix(const D3DXVECTOR3& v, const D3DXMATRIX& W);
D3DXVECTOR3 TransformPoint(const D3DXVECTOR3& p, const D3DXMATRIX& W);
// 1 / |first row of W| by the fast inverse square root; 0 for a zero row.
float InverseRowScale(const D3DXMATRIX& W);

// Metres to game units, trunc(m x 100 + 0.1) per axis, saturating.
BAS::Point MetresToWorldUnits(const D3DXVECTOR3& metres);

} // namespace GFX::Particles
