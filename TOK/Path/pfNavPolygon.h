#pragma once
// A convex polygon of the navigation mesh, its corners indices into the
// vertex pool, counter-clockwise seen from above. Its plane and bounds are
// caches filled on first use (pfNavPolygonGeometry.h); whoever changes the
// corners of a polygon that may have them clears them with ResetCaches.
#include <cstdint>
#include <map>
#include <vector>

#include "TOK/Path/pfNavPoint.h"
#include "TOK/Path/pfNavVertexPool.h"

namespace TOK {

// Kinds: 0..255 ground polygons of the bucket of that index (0 also for
// water squares and the ground polygon), negative ones surfaces off the ground.
inline constexpr int32_t kKindSteepTriangle = -3;

// Unit normal n, a point c of the plane and d = n · c; d exactly 0 means
// "not computed yet".
struct NavPlane {
    float d = 0, nx = 0, ny = 0, nz = 0, cx = 0, cy = 0, cz = 0;

    NavPoint Normal() const { return {nx, ny, nz}; }
    NavPoint Point() const { return {cx, cy, cz}; }
};

// Invalid while min x > max x.
struct NavBounds {
    float minX = 200000.0f, minY = 200000.0f, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;

    bool IsValid() const { return minX <= maxX; }
    // Overlap in x and y, edges included.
    bool Meets2D(const NavBounds& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

struct NavPolygon {
    int32_t m_iKind = 0;
    int32_t m_iId = 0;
    std::vector<uint32_t> m_vertices;
    // Neighbour id to the index of the edge shared with it.
    std::map<int32_t, int32_t> m_neighbours;
    // Edge index to every id across that edge.
    std::map<int32_t, std::vector<int32_t>> m_edgeNeighbours;
    NavPoint m_centre;
    NavPlane m_plane;
    NavBounds m_bounds;

    NavPolygon() = default;
    explicit NavPolygon(int32_t iKind) : m_iKind(iKind) {}

    uint32_t Size() const { return static_cast<uint32_t>(m_vertices.size()); }
    const NavPoint& Point(uint32_t i) const { return NavVertex(m_vertices[i]); }
    void ResetCaches()
    {
        m_plane = {};
        m_bounds = {};
    }
    void ClearNeighbours()
    {
        m_neighbours.clear();
        m_edgeNeighbours.clear();
    }
};

using NavPolygonList = std::vector<NavPolygon>;

} // namespace TOK
