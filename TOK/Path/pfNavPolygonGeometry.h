#pragma once
// Measures and tests of whole navigation polygons, their corners read from
// the vertex pool. The plane and the bounds are computed on first request and
// kept in the polygon.
#include <array>
#include <cstdint>
#include <vector>

#include "TOK/Path/pfNavGeometry.h"

namespace TOK {

inline uint32_t NextIndex(const NavPolygon& polygon, uint32_t i) { return (i + 1) % polygon.Size(); }
inline uint32_t PrevIndex(const NavPolygon& polygon, uint32_t i) { return i < 1 ? polygon.Size() - 1 : i - 1; }
inline const NavPoint& NextVertex(const NavPolygon& polygon, uint32_t i) { return polygon.Point(NextIndex(polygon, i)); }
inline const NavPoint& PrevVertex(const NavPolygon& polygon, uint32_t i) { return polygon.Point(PrevIndex(polygon, i)); }

// The midpoint of the edge the neighbour map names for that neighbour.
NavPoint EdgeMidpoint(const NavPolygon& polygon, int32_t iNeighbourId);
// Twice the signed area in the plane; positive counter-clockwise.
float PolygonArea2(const NavPolygon& polygon);
float PolygonPerimeter(const NavPolygon& polygon);
NavPoint PolygonCentroid(const NavPolygon& polygon);
// Newell's normal, unnormalised: twice the area along the normal, so a
// ring folded over points the other way.
std::array<double, 3> NewellNormal(const NavPolygon& polygon);
// Newell's plane, also setting the centre to the centroid; computed while d is 0.
const NavPlane& PolygonPlane(NavPolygon& polygon);
// Recomputed while invalid.
const NavBounds& PolygonBounds(NavPolygon& polygon);
NavBounds PolygonListBounds(NavPolygonList& list);
NavBounds BoundsUnion(const NavBounds& a, const NavBounds& b);
bool AllVerticesOnPlane(NavPolygon& polygon);
bool IsConvexCCW(const NavPolygon& polygon);
// Inside a counter-clockwise convex ring, by bisection over the fan from
// corner 0; that corner itself is outside.
bool PointInConvexPolygon(const NavPolygon& polygon, const NavPoint& p);
// Smallest y, then smallest x, the first on full ties.
uint32_t LowestVertex(const NavPolygon& polygon);
// The first of the smallest x.
uint32_t LeftmostVertex(const NavPolygon& polygon);
// Positions i < j of the two points farthest apart in 3-D; untouched when all coincide.
void FarthestVertexPair(const std::vector<uint32_t>& indices, uint32_t& i, uint32_t& j);
// Drops every corner equal to the one before it in the ring.
void RemoveRepeatedVertices(NavPolygon& polygon);
// Drops every corner the ring goes out to and straight back from (its two
// neighbours are one vertex), with the repeat it leaves, until none is left.
// Welding two crossings of a plane to one vertex leaves such corners.
void RemoveSpikes(NavPolygon& polygon);
// Drops every corner that lies on a level straight run between the last
// corner kept before it and the one after it.
void RemoveCollinearVertices(std::vector<uint32_t>& indices);

// Orders vertex indices by polar angle around a centre.
struct PolarAngleLess {
    NavPoint centre;
    bool operator()(uint32_t i, uint32_t j) const;
};

// Orders vertex indices by the angle between their direction from the
// centre (3-D) and a unit direction; the nearer first on equal angles.
struct DirectionAngleLess {
    NavPoint centre;
    NavPoint dir;
    bool operator()(uint32_t i, uint32_t j) const;
};

} // namespace TOK
