#pragma once
// Vector arithmetic by value for the camera code, in single precision.
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

inline D3DXVECTOR3 Vec3Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3DXVECTOR3 Vec3Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3DXVECTOR3 Vec3Scale(const D3DXVECTOR3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

} // namespace GFX
