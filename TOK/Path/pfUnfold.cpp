/*
 * Builds transforms between polygon planes and applies them to copies of polygons. Corners are
 * indices into a vertex pool, so a moved copy is pointed at found or added vertices while the
 * original polygon keeps its own; its caches are then reset, as they describe the old corners.
 */
#include "TOK/Path/pfUnfold.h"

#include <algorithm>
#include <cmath>

#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

D3DXMATRIX Translation(const NavPoint& p)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, p.x, p.y, p.z);
    return m;
}

} // namespace

D3DXMATRIX Unfold(NavPolygon& a, NavPolygon& b)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    if (a.m_iKind >= 0 && b.m_iKind >= 0) return m;
    const NavPlane& planeA = PolygonPlane(a);
    const NavPlane& planeB = PolygonPlane(b);
    // Rounding can push the dot product of two unit normals just past 1, where acos has no result,
    // hence the clamp.
    const float angle = -std::acos(std::clamp(Dot(planeA.Normal(), planeB.Normal()), -1.0f, 1.0f));
    NavPoint point, dir;
    if (std::fabs(angle) < 0.01f || !PlanesLine(planeA, planeB, point, dir)) return Translation({0, 0, planeA.cz - planeB.cz});
    return RotationAboutLine(point, Normalised(dir), angle);
}

// D3DXMatrixRotationAxis turns about a line through the origin, so the point is moved there first
// and back afterwards.
D3DXMATRIX RotationAboutLine(const NavPoint& point, const NavPoint& axis, float angle)
{
    const D3DXVECTOR3 d3dAxis = ToD3DX(axis);
    D3DXMATRIX rotation, m;
    D3DXMatrixRotationAxis(&rotation, &d3dAxis, angle);
    const D3DXMATRIX to = Translation(point * -1.0f), back = Translation(point);
    D3DXMatrixMultiply(&m, &to, &rotation);
    return *D3DXMatrixMultiply(&m, &m, &back);
}

NavPolygon TransformPolygon(const NavPolygon& polygon, const D3DXMATRIX& m)
{
    NavPolygon copy = polygon;
    for (uint32_t& index : copy.m_vertices)
        index = FindOrAddNavVertex(TransformPoint(NavVertex(index), m));
    copy.ResetCaches();
    return copy;
}

NavPolygon FlattenPolygon(const NavPolygon& polygon, float z)
{
    NavPolygon copy = polygon;
    if (polygon.m_iKind >= 0) return copy;
    for (uint32_t& index : copy.m_vertices) {
        const NavPoint p = NavVertex(index);
        index = FindOrAddNavVertex(p.x, p.y, z);
    }
    copy.ResetCaches();
    return copy;
}

} // namespace TOK
