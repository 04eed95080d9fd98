/*
 * Moves a point along the shown navigation mesh in two ways and records the course it took. The
 * slide goes straight until a collision polygon stops it, turns the rest of the movement along the
 * contact plane and tries again. The sweep goes from polygon to polygon instead, carrying a mesh
 * polygon, a terrain triangle and a contact plane from step to step, and tests each step against
 * the nearby walls. Both append to the caller's segment and hit lists without emptying them.
 */
#include "TOK/Path/pfMeshMoveQueries.h"

#include <algorithm>
#include <cmath>

#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Path/pfHitTestMovement.h"
#include "TOK/Path/pfMoveGeometry.h"
#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

constexpr float kShortestMove = 0.0001f;
constexpr int32_t kMaxSlides = 7;
constexpr int32_t kMaxSweepSteps = 6;
constexpr float kLeastSlide = 1.0f;
const NavPoint kUp{0, 0, 100};

NavMesh& ShownMesh()
{
    NavGlobals& nav = Nav();
    // A negative index is replaced by 0 in the global state itself, so at least one mesh must
    // exist before either query runs.
    if (nav.m_iDebugMesh < 0) nav.m_iDebugMesh = 0;
    return nav.m_meshes[size_t(nav.m_iDebugMesh)];
}

NavBounds GrownBy(NavBounds box, const NavPoint& p)
{
    box.minX = std::min(box.minX, p.x), box.minY = std::min(box.minY, p.y), box.minZ = std::min(box.minZ, p.z);
    box.maxX = std::max(box.maxX, p.x), box.maxY = std::max(box.maxY, p.y), box.maxZ = std::max(box.maxZ, p.z);
    return box;
}

// The mesh polygon across the edge; none for an open edge or an id gone stale.
NavPolygon* NeighbourAcross(NavMesh& mesh, const NavPolygon& polygon, int32_t iEdge)
{
    const auto it = polygon.m_edgeNeighbours.find(iEdge);
    return it == polygon.m_edgeNeighbours.end() || it->second.empty() ? nullptr
                                                                      : GetNavPolygonById(mesh, it->second.front());
}

NavPlane VerticalPlaneThroughEdge(const NavPolygon& polygon, int32_t iEdge)
{
    const NavPoint& v = polygon.Point(uint32_t(iEdge));
    return PlaneFromPoints(v, NextVertex(polygon, uint32_t(iEdge)), v + kUp);
}

// The terrain triangle across the floor's edge: its far corner mirrors the
// corner before the edge, on whole units, at the terrain's height.
NavPolygon TriangleAcross(const NavPolygon& floor, int32_t iEdge)
{
    const uint32_t e = uint32_t(iEdge);
    // With the corner before the edge at (0, 0) and the edge from (100, 0) to (0, 100), the far
    // corner is (100, 100).
    const NavPoint q = floor.Point(e) + NextVertex(floor, e) - PrevVertex(floor, e);
    const float x = std::floor(q.x + 0.5f), y = std::floor(q.y + 0.5f);
    NavPolygon triangle(kCollisionTerrainFloor);
    triangle.m_vertices = {floor.m_vertices[e], floor.m_vertices[NextIndex(floor, e)],
                           FindOrAddNavVertex(x, y, NavTerrainHeight(x, y))};
    return triangle;
}

class Sweep {
public:
    Sweep(const NavPoint& s, const NavPoint& m, NavPolygonList& nearby, std::vector<NavPoint>& first,
          std::vector<NavPoint>& second, NavPolygonList& hits)
        : m_mesh(ShownMesh()), m_s(s), m_m(m), m_length(Length(m)), m_nearby(nearby), m_first(first),
          m_second(second), m_hits(hits), m_bFallAllowed(g_varFallFromEdges.Get() != 0)
    {
    }

    bool Run(NavPoint& e)
    {
        const NavPoint reach{m_length, m_length, m_length};
        // Contacts can turn the sweep aside, so the area reaches the movement's length in every
        // direction; it is gathered once for all steps.
        GatherAlongMovement(m_s - reach, m_s + reach, m_mesh, m_nearby, true);
        // Until a wall is hit, the contact is the upright plane through the movement, so its
        // crease with the ground follows the movement's own course.
        m_contact = PlaneFromPoints(m_s, m_s + m_m, m_s + kUp);
        m_pCurrent = FindContainingPolygon(m_mesh, m_s);
        NavPoint x;
        // Without a mesh polygon or a floor at the start nothing moves, and the answer is the same
        // as for a fall.
        if (!m_pCurrent || !FindFloorAtPoint(m_nearby, m_s, m_floor, x)) {
            e = m_s;
            return true;
        }
        float t;
        if (m_pCurrent->m_iKind < 0) LinePlaneIntersection(m_s, m_s + kUp, PolygonPlane(m_floor), x, t);
        m_p = x + NavPoint{0, 0, 1};
        m_remaining = m_length;
        // Six steps bound the sweep even if distance is left. A step without an exit edge ends it
        // where it stands, without settling.
        for (int32_t step = 0; step < kMaxSweepSteps && !m_bFell && !m_bArrived; ++step)
            if (!Step()) {
                e = m_p;
                return false;
            }
        Settle();
        e = m_p;
        return m_bFell;
    }

private:
    // False when no exit edge is found.
    bool Step()
    {
        // Kept to take the step back, because the polygon and the floor change before the walls
        // are tested.
        const NavPoint p0 = m_p;
        const NavPolygon floor0 = m_floor;
        NavPolygon* const pCurrent0 = m_pCurrent;
        NavPolygon left;
        if (m_pCurrent->m_iKind >= 0 ? !StepOnGround(left) : !StepOnSurface()) return false;
        NavPoint step = m_p - p0, x;
        NavPlane plane;
        const int32_t i = HitTestMovement(m_mesh, p0, step, true, x, plane, m_nearby, true);
        if (i >= 0) {
            m_hits.push_back(m_nearby[size_t(i)]);
            // The wall cuts the step short at x, before any fall or change of polygon, so those
            // are undone. The next step then runs along the wall's plane.
            m_contact = plane, m_bFell = false, m_p = x, step = x - p0;
            m_pCurrent = pCurrent0, m_floor = floor0;
        } else {
            m_hits.push_back(left);
        }
        const float stepLength = Length(step);
        // A step counts as the last from one unit short of the remaining distance. With 10 left, a
        // step of 25 is cut to 0.4 of itself and one of 9.5 is stretched by 10 / 9.5.
        const bool bLast = stepLength - m_remaining > -1.0f;
        if (bLast) {
            // A step of no length stays where it began.
            m_p = stepLength > 0 ? p0 + step * (m_remaining / stepLength) : p0;
            m_remaining = 0;
        }
        m_second.push_back(p0);
        m_second.push_back(m_p);
        if (bLast)
            m_bArrived = true;
        else
            m_remaining -= stepLength;
        return true;
    }

    bool StepOnGround(NavPolygon& left)
    {
        const NavPoint v = CreaseDirection(m_contact, PolygonPlane(m_floor), m_m, m_length);
        m_first.push_back(m_p);
        m_first.push_back(m_p + v);
        NavPoint x1, x2;
        const int32_t e1 = FarthestEdgeCrossing(v, m_floor, m_p, x1);
        const int32_t e2 = FarthestEdgeCrossing(v, *m_pCurrent, m_p, x2);
        if (e1 < 0 || e2 < 0) return false;
        // The point goes to whichever border comes first, that of the terrain triangle (d1) or of
        // the mesh polygon (d2); on a tie it can change both in one step.
        const float d1 = Length2D(x1 - m_p);
        float d2 = Length2D(x2 - m_p);
        if (d2 <= d1) {
            left = *m_pCurrent;
            if (NavPolygon* pNext = NeighbourAcross(m_mesh, *m_pCurrent, e2)) {
                m_pCurrent = pNext;
            } else if (m_bFallAllowed) {
                m_bFell = true;
            } else {
                m_contact = VerticalPlaneThroughEdge(*m_pCurrent, e2);
                // One unit short of the blocked edge, but not back past the point where the step
                // began.
                d2 = std::max(0.0f, d2 - 1);
            }
            // Scaled along the way to x1, so the height follows the terrain triangle: with d1 = 40
            // and d2 = 10 the point goes a quarter of the way.
            if (d1 > 0) m_p = m_p + (x1 - m_p) * (d2 / d1);
        }
        if (d2 >= d1) {
            left = m_floor;
            m_p = x1;
            m_floor = TriangleAcross(left, e1);
        }
        return true;
    }

    // On a polygon of negative kind the crease is taken with the polygon's own plane; the terrain
    // floor matters again once a neighbour of kind 0 or more is entered.
    bool StepOnSurface()
    {
        const NavPoint v = CreaseDirection(m_contact, PolygonPlane(*m_pCurrent), m_m, m_length);
        NavPoint x;
        const int32_t e = FarthestEdgeCrossing(v, *m_pCurrent, m_p, x);
        if (e < 0) return false;
        if (NavPolygon* pNext = NeighbourAcross(m_mesh, *m_pCurrent, e)) {
            m_pCurrent = pNext;
            NavPoint onFloor;
            if (pNext->m_iKind >= 0) FindFloorAtPoint(m_nearby, m_p, m_floor, onFloor);
        } else if (m_bFallAllowed) {
            m_bFell = true;
        } else {
            m_contact = VerticalPlaneThroughEdge(*m_pCurrent, e);
        }
        m_p = x;
        return true;
    }

    // Back towards the start a unit at a time until over the mesh.
    void Settle()
    {
        float len = Length(m_p - m_s);
        if (len <= 0) return;
        const NavPoint u = (m_p - m_s) * (1.0f / len);
        while (!FindContainingPolygon(m_mesh, m_p) && len > 0) {
            // From a length of 2.5 the tries are 1.5, 0.5 and 0; the last is the start, where the
            // loop ends in any case.
            len = len > 1 ? len - 1 : 0;
            m_p = m_s + u * len;
        }
    }

    NavMesh& m_mesh;
    const NavPoint m_s, m_m;
    const float m_length;
    NavPolygonList& m_nearby;
    std::vector<NavPoint>& m_first;
    std::vector<NavPoint>& m_second;
    NavPolygonList& m_hits;
    const bool m_bFallAllowed;
    NavPoint m_p;
    // Held by value, since TriangleAcross builds floors that belong to no list, whereas m_pCurrent
    // points to a polygon of the mesh.
    NavPolygon m_floor;
    NavPolygon* m_pCurrent = nullptr;
    NavPlane m_contact;
    float m_remaining = 0;
    bool m_bFell = false;
    bool m_bArrived = false;
};

} // namespace

int32_t SlideAlongMesh(NavPoint s, NavPoint m, NavPoint& e, NavPolygonList& nearby, std::vector<NavPoint>& positions,
                       std::vector<NavPoint>& segments, NavPolygonList& hits)
{
    float remaining = Length(m);
    // Too short to be worth a test; the lists stay as the caller passed them.
    if (remaining < kShortestMove) {
        e = s;
        return 0;
    }
    NavMesh& mesh = ShownMesh();
    positions.clear();
    positions.push_back(s);
    // Ends as the kind of the last polygon hit, even if the stretch after it runs free, or 0
    // without a hit.
    int32_t result = 0;
    NavBounds covered{s.x, s.y, s.z, s.x, s.y, s.z};
    NavPoint end;
    NavPolygonList list;
    for (int32_t slides = 0;; ++slides) {
        const NavPoint target = s + m;
        covered = GrownBy(covered, target);
        GatherAlongMovement(s, target, mesh, list, false);
        end = target;
        if (list.empty()) break;
        NavPlane plane;
        const int32_t i = HitTestMovement(mesh, s, m, slides > 0, end, plane, list, false);
        if (i < 0) break;
        hits.push_back(list[size_t(i)]);
        result = list[size_t(i)].m_iKind;
        // A floor ends the movement at once; a wall does so at the eighth contact, after seven
        // slides.
        if (IsCollisionFloor(result) || slides == kMaxSlides) break;
        // Only the way up to the contact is used up: of 100, a stop after 40 leaves 60 for the
        // slide.
        remaining -= Length(end - s);
        if (remaining < kLeastSlide) break;
        const NavPoint v = SlideVector(m, end, plane, remaining);
        positions.push_back(end);
        segments.push_back(end);
        segments.push_back(end + v);
        s = end, m = v;
    }
    positions.push_back(end);
    // The box holds every target aimed at, not just the stops, so polygons beyond a contact are
    // listed too.
    covered.minX -= kGatherMargin, covered.minY -= kGatherMargin;
    covered.maxX += kGatherMargin, covered.maxY += kGatherMargin;
    GatherCollisionPolygons(covered, nearby, false);
    e = end;
    return result;
}

bool SweepAlongMesh(const NavPoint& s, const NavPoint& m, NavPoint& e, NavPolygonList& nearby,
                    std::vector<NavPoint>& firstSegments, std::vector<NavPoint>& secondSegments, NavPolygonList& hits)
{
    return Sweep(s, m, nearby, firstSegments, secondSegments, hits).Run(e);
}

} // namespace TOK
