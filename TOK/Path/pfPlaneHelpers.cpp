/*
 * Projects a point onto a segment, and solves line against circle and line against line from
 * determinants of x and y differences. Each function works from its arguments alone.
 */
#include "TOK/Path/pfPlaneHelpers.h"

#include <cmath>

namespace TOK {

float DistPointToSegment2D(const NavPoint& p, const NavPoint& a, const NavPoint& b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float t = (p.x - a.x) * abx + (p.y - a.y) * aby;
    const float len2 = abx * abx + aby * aby;
    NavPoint nearest = a;
    // t and len2 both carry the factor |ab| squared, so no division is needed to choose. With a
    // equal to b both are 0, neither branch runs and nearest stays a.
    if (t > len2)
        nearest = b;
    else if (t > 0)
        nearest = {a.x + t / len2 * abx, a.y + t / len2 * aby, 0.0f};
    const float dx = p.x - nearest.x, dy = p.y - nearest.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool PathIntersectLineCircle(float r, const NavPoint& a, const NavPoint& b, const NavPoint& c, NavPoint& x1,
                             NavPoint& x2)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float dr2 = dx * dx + dy * dy;
    // |det| is the line's distance from c times |ab|. With c (0,0), r 5, a (0,3), b (1,3): det -3,
    // delta 25 - 9 = 16, x1 (-4,3), x2 (4,3).
    const float det = (b.y - c.y) * (a.x - c.x) - (b.x - c.x) * (a.y - c.y);
    const float delta = r * r * dr2 - det * det;
    if (delta <= 0) return false;
    const float sg = dy > 0 ? 1.0f : -1.0f, root = std::sqrt(delta);
    x1 = {(sg * root * dx + det * dy) / dr2 + c.x, (std::fabs(dy) * root - det * dx) / dr2 + c.y, 0.0f};
    x2 = {(det * dy - sg * root * dx) / dr2 + c.x, (-det * dx - std::fabs(dy) * root) / dr2 + c.y, 0.0f};
    return true;
}

bool LineIntersectionParams(const NavPoint& a, const NavPoint& b, const NavPoint& c, const NavPoint& d, NavPoint& x,
                            double& ua, double& ub)
{
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double cdx = double(d.x) - c.x, cdy = double(d.y) - c.y;
    const double acx = double(a.x) - c.x, acy = double(a.y) - c.y;
    const double den = cdy * abx - aby * cdx;
    if (den == 0) return false;
    // Values outside 0..1 mean a crossing beyond the segment's ends. a (0,0), b (4,0), c (1,-1), d
    // (1,1) give den 8, ua 0.25, ub 0.5.
    ua = (cdx * acy - acx * cdy) / den;
    ub = (abx * acy - aby * acx) / den;
    x = {float(a.x + ua * abx), float(a.y + ua * aby), 0.0f};
    return true;
}

} // namespace TOK
