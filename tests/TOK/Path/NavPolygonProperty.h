// The property that random convex polygons must keep through subtraction,
// clipping, merging and compaction; shared by the seeded test and the fuzz
// target, which feed it numbers from a generator or from the fuzzer's bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonMerge.h"
#include "TOK/Path/pfPolygonSubtract.h"
#include "tests/TOK/Path/NavOracle.h"

using NumberSource = std::function<uint32_t()>;

// The hull of 3 to 8 lattice points around a centre within 10^5, all at one
// height; empty when the points are too close to weld apart or too thin.
inline NavRing RandomConvexRing(const NumberSource& next, int32_t cx, int32_t cy, float z)
{
    const int32_t radius = 10 + int32_t(next() % 5000);
    const int count = 3 + int(next() % 6);
    std::vector<std::pair<int64_t, int64_t>> points;
    for (int k = 0; k < count; ++k) {
        // One statement each: argument order is unspecified, and every compiler must draw the same points.
        const int64_t x = cx + int32_t(next() % uint32_t(2 * radius + 1)) - radius;
        const int64_t y = cy + int32_t(next() % uint32_t(2 * radius + 1)) - radius;
        points.emplace_back(x, y);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    // Monotone chain, strictly convex corners only.
    std::vector<std::pair<int64_t, int64_t>> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    NavRing ring;
    for (const auto& [x, y] : hull)
        ring.push_back({float(x), float(y), z});
    if (ring.size() < 3) return {};
    for (size_t i = 0; i < ring.size(); ++i)
        for (size_t j = 0; j < ring.size(); ++j) {
            if (i == j) continue;
            const double dx = double(ring[i].x) - ring[j].x, dy = double(ring[i].y) - ring[j].y;
            if (dx * dx + dy * dy < 100.0) return {};
            // Thin slivers: a corner close to an edge of its own ring.
            const size_t e = (j + 1) % ring.size();
            if (i != e && std::fabs(SideDistance(ring[j], ring[e], ring[i])) < 10.0) return {};
        }
    return ring;
}

// What went wrong with one random pair, or "".
inline std::string CheckRandomPolygonPair(const NumberSource& next)
{
    TOK::ResetNavigation();
    const int32_t cx = int32_t(next() % 100001), cy = int32_t(next() % 100001);
    const float z = float(next() % 5000);
    const int32_t dx = int32_t(next() % 8001) - 4000, dy = int32_t(next() % 8001) - 4000;
    const NavRing a = RandomConvexRing(next, cx, cy, z), b = RandomConvexRing(next, cx + dx, cy + dy, z);
    if (a.empty() || b.empty()) return "";
    TOK::NavPolygon pa(5), pb(5);
    for (const TOK::NavPoint& p : a) pa.m_vertices.push_back(TOK::FindOrAddNavVertex(p));
    for (const TOK::NavPoint& p : b) pb.m_vertices.push_back(TOK::FindOrAddNavVertex(p));
    TOK::NavPolygonList clipped, subtracted;
    TOK::ClipByConvexPolygon(pa, pb, clipped);
    std::string fault = SubtractionFault(clipped, a, b);
    if (!fault.empty()) return "ClipByConvexPolygon: " + fault + " of " + RingText(a) + "less " + RingText(b);
    TOK::SubtractPolygon(pa, pb, subtracted);
    fault = SubtractionFault(subtracted, a, b);
    if (!fault.empty()) return "SubtractPolygon: " + fault + " of " + RingText(a) + "less " + RingText(b);
    for (const TOK::NavPolygon& piece : subtracted)
        if (piece.m_iKind != 5) return "a piece lost its kind";
    double before = 0, after = 0, perimeter = 0;
    for (const TOK::NavPolygon& piece : clipped) {
        before += RingArea(RingOf(piece));
        perimeter += RingPerimeter(RingOf(piece));
    }
    TOK::NavPolygonList merged = clipped;
    TOK::MergePolygonList(merged);
    for (const TOK::NavPolygon& piece : merged) {
        // Merged pieces keep the welded corners of what they merge.
        if (!IsConvexRing(RingOf(piece), TOK::kWeldDistance)) return "merge made " + RingText(RingOf(piece));
        after += RingArea(RingOf(piece));
    }
    // A merge drops corners within 2 units of a straight run.
    if (std::fabs(before - after) > 2.0 * perimeter) return "merge changed the area";
    // Compaction keeps what the mesh holds and leaves no two points within welding distance.
    TOK::GetNavMesh(0).m_current[0] = merged;
    TOK::GetNavMesh(0).m_base[0] = subtracted;
    TOK::CompactNavVertices(true);
    const uint32_t n = TOK::NavVertexCount();
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j) {
            const TOK::NavPoint d = TOK::NavVertex(i) - TOK::NavVertex(j);
            if (TOK::Dot(d, d) < 9.0f) return "compaction left two points within 3 units";
        }
    return "";
}
