#pragma once
// The float point of navigation geometry: x and y span the ground, z is the
// height, all in world units. Single precision, as the mesh stores it.
#include <cmath>

#include "Platform/D3DXMath/D3DXMath.h"

namespace TOK {

struct NavPoint {
    float x = 0, y = 0, z = 0;

    NavPoint operator+(const NavPoint& o) const { return {x + o.x, y + o.y, z + o.z}; }
    NavPoint operator-(const NavPoint& o) const { return {x - o.x, y - o.y, z - o.z}; }
    NavPoint operator*(float f) const { return {x * f, y * f, z * f}; }
    bool operator==(const NavPoint&) const = default;
};

inline float Dot(const NavPoint& a, const NavPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline NavPoint Cross(const NavPoint& a, const NavPoint& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const NavPoint& v) { return std::sqrt(Dot(v, v)); }
inline float Length2D(const NavPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline D3DXVECTOR3 ToD3DX(const NavPoint& p) { return {p.x, p.y, p.z}; }
inline NavPoint FromD3DX(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }
// A zero vector stays zero.
inline NavPoint Normalised(const NavPoint& v)
{
    const D3DXVECTOR3 in = ToD3DX(v);
    D3DXVECTOR3 out;
    return FromD3DX(*D3DXVec3Normalize(&out, &in));
}
inline NavPoint TransformPoint(const NavPoint& p, const D3DXMATRIX& m)
{
    const D3DXVECTOR3 in = ToD3DX(p);
    D3DXVECTOR3 out;
    return FromD3DX(*D3DXVec3TransformCoord(&out, &in, &m));
}

} // namespace TOK
