#pragma once
// Frames of surface polygons: the transform that lays one polygon into the
// plane of another, and copies of polygons moved or flattened. Row vectors:
// p · M, and M1 · M2 applies M1 first.
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

// Brings b into a's plane: the identity between ground polygons, a lift
// between parallel planes, else a turn about the planes' common line.
D3DXMATRIX Unfold(NavPolygon& a, NavPolygon& b);
// A copy with every corner moved by m and welded into the pool; its plane
// and bounds are computed afresh.
// The turn by angle about the line through point along axis.
D3DXMATRIX RotationAboutLine(const NavPoint& point, const NavPoint& axis, float angle);
NavPolygon TransformPolygon(const NavPolygon& polygon, const D3DXMATRIX& m);
// A copy with every corner at height z (a plain copy of a ground polygon).
NavPolygon FlattenPolygon(const NavPolygon& polygon, float z);

} // namespace TOK
