// Independent double-precision checks of polygon results: areas, convex
// intersections (Sutherland-Hodgman against a convex counter-clockwise
// ring) and rings compared up to rotation.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TOK/Path/pfNavPolygon.h"

using NavRing = std::vector<TOK::NavPoint>;

inline NavRing RingOf(const TOK::NavPolygon& polygon)
{
    NavRing ring;
    for (uint32_t i = 0; i < polygon.Size(); ++i)
        ring.push_back(polygon.Point(i));
    return ring;
}

inline double RingArea(const NavRing& ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const TOK::NavPoint& a = ring[i];
        const TOK::NavPoint& b = ring[(i + 1) % ring.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2;
}

inline double RingPerimeter(const NavRing& ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i)
        sum += std::hypot(double(ring[(i + 1) % ring.size()].x) - ring[i].x, double(ring[(i + 1) % ring.size()].y) - ring[i].y);
    return sum;
}

// Signed distance of p from the line a->b, positive on the left.
inline double SideDistance(const TOK::NavPoint& a, const TOK::NavPoint& b, const TOK::NavPoint& p)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
    return len == 0 ? 0 : (dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / len;
}

// Convex and counter-clockwise: no corner more than `slack` units beyond the
// chord of its neighbours, and no corner more than `slack` on the wrong side
// of a long edge (a short edge's direction says little about far corners).
inline bool IsConvexRing(const NavRing& ring, double slack = 1.0)
{
    const size_t n = ring.size();
    if (n < 3 || RingArea(ring) <= 0) return false;
    for (size_t i = 0; i < n; ++i) {
        const TOK::NavPoint& a = ring[i];
        const TOK::NavPoint& b = ring[(i + 1) % n];
        if (SideDistance(ring[(i + n - 1) % n], b, a) > slack) return false;
        if (std::hypot(double(b.x) - a.x, double(b.y) - a.y) < 50 * slack) continue;
        for (const TOK::NavPoint& p : ring)
            if (SideDistance(a, b, p) < -slack) return false;
    }
    return true;
}

// The part of `subject` inside the convex counter-clockwise `clip`.
inline NavRing ClipConvex(NavRing subject, const NavRing& clip)
{
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const TOK::NavPoint& a = clip[i];
        const TOK::NavPoint& b = clip[(i + 1) % clip.size()];
        NavRing kept;
        for (size_t k = 0; k < subject.size(); ++k) {
            const TOK::NavPoint& p = subject[k];
            const TOK::NavPoint& q = subject[(k + 1) % subject.size()];
            const double dp = SideDistance(a, b, p), dq = SideDistance(a, b, q);
            if (dp >= 0) kept.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                const double t = dp / (dp - dq);
                kept.push_back({float(p.x + t * (q.x - p.x)), float(p.y + t * (q.y - p.y)), 0});
            }
        }
        subject = kept;
    }
    return subject;
}

inline double OverlapArea(const NavRing& a, const NavRing& convexB) { return std::max(0.0, RingArea(ClipConvex(a, convexB))); }

inline bool SameRing(const NavRing& actual, const NavRing& expected, float tol = 0.01f)
{
    if (actual.size() != expected.size()) return false;
    const auto near = [&](const TOK::NavPoint& p, const TOK::NavPoint& q) {
        return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
    };
    for (size_t shift = 0; shift < actual.size(); ++shift) {
        bool bSame = true;
        for (size_t i = 0; i < actual.size() && bSame; ++i)
            bSame = near(actual[(i + shift) % actual.size()], expected[i]);
        if (bSame) return true;
    }
    return false;
}

inline std::string RingText(const NavRing& ring)
{
    std::string text;
    for (const TOK::NavPoint& p : ring)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ") ";
    return text;
}

// What is wrong with pieces meant to be a minus convex b, or "" when nothing:
// each must be convex, inside a and off b, their areas adding up to a's area
// less the overlap. The slack is a band of `band` units along every boundary.
inline std::string SubtractionFault(const std::vector<TOK::NavPolygon>& pieces, const NavRing& a, const NavRing& b,
                                    double band = 3.0)
{
    double sum = 0, slack = band * RingPerimeter(a);
    for (const TOK::NavPolygon& piece : pieces) {
        const NavRing ring = RingOf(piece);
        // A corner welded to a point within the band may bend a piece inwards by as much.
        if (!IsConvexRing(ring, std::max(1.0, band))) return "not convex: " + RingText(ring);
        const double area = RingArea(ring), perimeter = band * RingPerimeter(ring);
        if (OverlapArea(ring, b) > perimeter) return "inside b: " + RingText(ring);
        if (OverlapArea(ring, a) < area - perimeter) return "outside a: " + RingText(ring);
        sum += area;
        slack += perimeter;
    }
    const double expected = RingArea(a) - OverlapArea(a, b);
    if (std::fabs(sum - expected) > slack)
        return "area " + std::to_string(sum) + ", expected " + std::to_string(expected);
    return "";
}
