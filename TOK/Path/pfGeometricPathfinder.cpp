/*
 * Turns a search over the navigation mesh into a walkable path. FindPath converts the points to
 * floats, finds a corridor of polygons, pulls a line through it and converts the result back to
 * integer points for a GeometricPath.
 */
#include "TOK/Path/pfGeometricPathfinder.h"

#include <cmath>
#include <limits>
#include <vector>

#include "TOK/Path/pfCorridor.h"
#include "TOK/Path/pfFunnel.h"
#include "TOK/Path/pfGeometricPath.h"
#include "TOK/Path/pfNavGeometry.h"

namespace TOK {

namespace {

NavPoint ToNav(const BAS::Point& p) { return {float(p.x), float(p.y), float(p.z)}; }

// Toward zero, saturating; NaN gives 0.
int32_t Truncate(float f)
{
    if (std::isnan(f)) return 0;
    // Casting a NaN or an out-of-range float to an integer is undefined, hence the checks. As a
    // float, 2147483647 rounds up to 2147483648, so the comparison must be >= to catch that value
    // too.
    if (f >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

// Points on the ground (height 0 in the mesh) walk at the terrain's height.
BAS::Point ToPathPoint(const NavPoint& p)
{
    return {Truncate(p.x), Truncate(p.y), std::fabs(p.z) < kNavEpsilon ? BAS::Point::kNoZ : Truncate(p.z)};
}

} // namespace

GeometricPathfinder* GeometricPathfinder::Create(IPathfindRealm* pRealm)
{
    GeometricPathfinder* pFinder = new GeometricPathfinder;
    pFinder->m_pRealm = pRealm;
    return pFinder;
}

IPath* GeometricPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                                     int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    if (pBegin == pEnd) return nullptr;
    // Only the first destination steers the search; the whole range is merely handed on to the
    // path.
    const NavPoint start = ToNav(ptStart), goal = ToNav(*pBegin);
    static std::vector<NavPolygon*> s_corridor;
    static std::vector<NavPoint> s_line;
    NavMesh& mesh = GetNavMesh(0);
    if (!FindCorridor(mesh, start, goal, s_corridor)) return nullptr;
    // The line is appended to, so points of the previous search must go first.
    s_line.clear();
    PullStringThroughCorridor(s_corridor, start, goal, s_line);
    PathPoints points;
    points.reserve(s_line.size());
    // Reversed, because the line runs from start to goal and a path stores its end first.
    for (auto it = s_line.rbegin(); it != s_line.rend(); ++it)
        points.push_back(ToPathPoint(*it));
    return new GeometricPath(this, pBegin, pEnd, std::move(points), iStepLength, iStepTime, iRadius, iClass);
}

IPath* GeometricPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                                     int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    return FindPath(ptStart, &ptDest, &ptDest + 1, iStepLength, iStepTime, iRadius, iClass);
}

} // namespace TOK
