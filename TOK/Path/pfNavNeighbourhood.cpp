#include "TOK/Path/pfNavNeighbourhood.h"

#include <algorithm>
#include <cmath>

#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

constexpr float kGatherMargin = 100.0f;
constexpr float kJunctionTolerance = 2.0f;
// Linked ground and surface corners farther apart in height than this are
// a bridge over the ground, not a way onto it.
constexpr float kLinkHeight = 100.0f;

// Scratch kept between rebuilds: per pool vertex the ids of the polygons
// with a corner within welding distance of it, per id the positions that
// the collapse drops, and the near-vertex lists of the checks.
struct Scratch {
    std::vector<std::vector<int32_t>> incidence;
    std::vector<std::vector<uint32_t>> removals;
    std::vector<uint32_t> near, nearOther;
    std::vector<NavPolygon*> polygons;
};

Scratch& Work()
{
    static Scratch scratch;
    return scratch;
}

bool Uses(const NavPolygon& polygon, uint32_t v)
{
    return std::find(polygon.m_vertices.begin(), polygon.m_vertices.end(), v) != polygon.m_vertices.end();
}

bool Contains(const std::vector<uint32_t>& list, uint32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

bool ContainsId(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

NavBounds Widened(NavBounds bounds, float by)
{
    bounds.minX -= by, bounds.minY -= by, bounds.maxX += by, bounds.maxY += by;
    return bounds;
}

bool ContainsPoint2D(const NavBounds& bounds, const NavPoint& p)
{
    return p.x >= bounds.minX && p.x <= bounds.maxX && p.y >= bounds.minY && p.y <= bounds.maxY;
}

// Welds v into the first edge of the polygon that it lies on, right after
// the edge's start.
void InsertJunction(NavPolygon& polygon, uint32_t v)
{
    const NavPoint& p = NavVertex(v);
    for (uint32_t i = 0; i < polygon.Size(); ++i) {
        const NavPoint a = polygon.Point(i), c = NextVertex(polygon, i);
        if (!PointOnSegment(a, p, c, kJunctionTolerance)) continue;
        const float length = Length2D(c - a);
        if (length <= kNavEpsilon) return;
        const uint32_t w = FindOrAddNavVertex(a + (c - a) * (Length2D(p - a) / length));
        if (!Uses(polygon, w)) {
            polygon.m_vertices.insert(polygon.m_vertices.begin() + i + 1, w);
            polygon.ResetCaches();
        }
        return;
    }
}

void InsertJunctions(NavMesh& mesh)
{
    NavGlobals& nav = Nav();
    std::vector<uint32_t> vertices;
    for (int32_t i = 0; i < kNavBucketsPerSide; ++i)
        for (int32_t j = 0; j < kNavBucketsPerSide; ++j) {
            const int32_t b = i * kNavBucketsPerSide + j;
            NavPolygonList& bucket = mesh.m_current[b];
            if (bucket.empty()) continue;
            vertices.clear();
            for (const NavPolygon& polygon : bucket)
                vertices.insert(vertices.end(), polygon.m_vertices.begin(), polygon.m_vertices.end());
            const NavBounds reach = b < int32_t(nav.m_bucketCells.size())
                                        ? Widened(PolygonBounds(nav.m_bucketCells[b]), kGatherMargin)
                                        : PolygonListBounds(bucket);
            const auto gather = [&](int32_t other) {
                for (NavPolygon& polygon : mesh.m_current[other])
                    if (PolygonBounds(polygon).Meets2D(reach))
                        vertices.insert(vertices.end(), polygon.m_vertices.begin(), polygon.m_vertices.end());
            };
            if (i > 0) gather(b - kNavBucketsPerSide);
            if (i < kNavBucketsPerSide - 1) gather(b + kNavBucketsPerSide);
            if (j > 0) gather(b - 1);
            if (j < kNavBucketsPerSide - 1) gather(b + 1);
            std::sort(vertices.begin(), vertices.end());
            vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
            // Each polygon takes its junctions in ascending vertex order; the
            // polygons do not affect each other.
            for (NavPolygon& polygon : bucket)
                for (uint32_t v : vertices)
                    if (!Uses(polygon, v) && ContainsPoint2D(Widened(PolygonBounds(polygon), kJunctionTolerance), NavVertex(v)))
                        InsertJunction(polygon, v);
        }
}

void NumberPolygons(NavMesh& mesh)
{
    Scratch& work = Work();
    work.incidence.resize(NavVertexCount());
    for (std::vector<int32_t>& ids : work.incidence)
        ids.clear();
    work.polygons.clear();
    mesh.m_locators.clear();
    for (int32_t b = 0; b < kNavBuckets; ++b) {
        NavPolygonList& bucket = mesh.m_current[b];
        for (uint32_t k = 0; k < bucket.size(); ++k) {
            NavPolygon& polygon = bucket[k];
            const int32_t id = static_cast<int32_t>(work.polygons.size());
            polygon.m_iId = id;
            work.polygons.push_back(&polygon);
            mesh.m_locators.push_back({k, uint32_t(b / kNavBucketsPerSide), uint32_t(b % kNavBucketsPerSide)});
            polygon.m_centre = PolygonCentroid(polygon);
            polygon.ClearNeighbours();
            for (uint32_t v : polygon.m_vertices) {
                FindNavVerticesNear(NavVertex(v).x, NavVertex(v).y, work.near);
                for (uint32_t u : work.near) {
                    std::vector<int32_t>& ids = work.incidence[u];
                    if (ids.empty() || ids.back() != id) ids.push_back(id);
                }
            }
        }
    }
    work.removals.assign(work.polygons.size(), {});
}

void LinkEdges()
{
    Scratch& work = Work();
    for (NavPolygon* p : work.polygons)
        for (uint32_t i = 0; i < p->Size(); ++i) {
            const std::vector<int32_t>& second = work.incidence[p->m_vertices[NextIndex(*p, i)]];
            for (int32_t q : work.incidence[p->m_vertices[i]]) {
                if (q == p->m_iId || p->m_neighbours.count(q) || !ContainsId(second, q)) continue;
                p->m_edgeNeighbours[int32_t(i)].push_back(q);
                p->m_neighbours[q] = int32_t(i);
            }
        }
}

// Positions walked forward from just after start until a vertex of the
// list; -1 when a whole turn finds none.
int32_t StepsToVertexIn(const NavPolygon& polygon, uint32_t start, const std::vector<uint32_t>& list, uint32_t& found)
{
    const uint32_t n = polygon.Size();
    for (uint32_t s = 0; s < n; ++s) {
        const uint32_t v = polygon.m_vertices[(start + 1 + s) % n];
        if (Contains(list, v)) {
            found = v;
            return int32_t(s);
        }
    }
    return -1;
}

bool HeightsAgree(const NavPolygon& p, uint32_t pv, const NavPolygon& q, uint32_t w)
{
    const NavPoint& a = NavVertex(pv);
    const NavPoint& b = NavVertex(w);
    if (p.m_iKind >= 0 && q.m_iKind >= 0) return true;
    if (p.m_iKind >= 0) return std::fabs(b.z - NavTerrainHeight(a.x, a.y)) < kLinkHeight;
    if (q.m_iKind >= 0) return std::fabs(a.z - NavTerrainHeight(b.x, b.y)) < kLinkHeight;
    return w == pv;
}

void Unlink(NavPolygon& p, int32_t k, size_t j, NavPolygon& q)
{
    std::vector<int32_t>& list = p.m_edgeNeighbours[k];
    list[j] = list.back();
    list.pop_back();
    p.m_neighbours.erase(q.m_iId);
    const auto back = q.m_neighbours.find(p.m_iId);
    if (back == q.m_neighbours.end()) return;
    std::vector<int32_t>& other = q.m_edgeNeighbours[back->second];
    const auto at = std::find(other.begin(), other.end(), p.m_iId);
    if (at != other.end()) {
        *at = other.back();
        other.pop_back();
    }
    q.m_neighbours.erase(back);
}

// Keeps the links whose edges meet along one stretch with the same number
// of inner corners on both sides, running opposite ways at agreeing
// heights; the inner corners are marked for the collapse.
void CheckSharedStretches()
{
    Scratch& work = Work();
    for (NavPolygon* p : work.polygons)
        for (uint32_t k = 0; k < p->Size(); ++k) {
            const auto edge = p->m_edgeNeighbours.find(int32_t(k));
            if (edge == p->m_edgeNeighbours.end()) continue;
            for (size_t j = 0; j < edge->second.size();) {
                NavPolygon& q = *work.polygons[edge->second[j]];
                const auto back = q.m_neighbours.find(p->m_iId);
                bool bKeep = back != q.m_neighbours.end();
                int32_t sp = -1, sq = -1;
                uint32_t kq = 0, w = 0, unused = 0;
                if (bKeep) {
                    kq = uint32_t(back->second);
                    const uint32_t pv = p->m_vertices[k];
                    FindNavVerticesNear(q.Point(kq).x, q.Point(kq).y, work.near);
                    FindNavVerticesNear(NavVertex(pv).x, NavVertex(pv).y, work.nearOther);
                    sp = StepsToVertexIn(*p, k, work.near, unused);
                    sq = StepsToVertexIn(q, kq, work.nearOther, w);
                    bKeep = sp >= 0 && sq >= 0 && !Contains(work.near, pv) && sp == sq && HeightsAgree(*p, pv, q, w);
                }
                if (!bKeep) {
                    Unlink(*p, int32_t(k), j, q);
                    continue;
                }
                for (int32_t s = 1; s <= sp; ++s) {
                    work.removals[p->m_iId].push_back((k + uint32_t(s)) % p->Size());
                    work.removals[q.m_iId].push_back((kq + uint32_t(s)) % q.Size());
                }
                ++j;
            }
        }
}

// Drops the marked corners, moving every edge's neighbour list with the
// corner that starts it. A polygon that would keep fewer than three corners
// keeps the ones it has, and its lists with them.
void Collapse(NavPolygon& polygon, const std::vector<uint32_t>& removal)
{
    std::erase_if(polygon.m_edgeNeighbours, [](const auto& edge) { return edge.second.empty(); });
    if (!removal.empty()) {
        std::vector<uint32_t> vertices;
        std::map<int32_t, std::vector<int32_t>> edges;
        for (uint32_t i = 0; i < polygon.Size(); ++i) {
            if (std::find(removal.begin(), removal.end(), i) != removal.end()) continue;
            const auto edge = polygon.m_edgeNeighbours.find(int32_t(i));
            if (edge != polygon.m_edgeNeighbours.end()) edges[int32_t(vertices.size())] = edge->second;
            vertices.push_back(polygon.m_vertices[i]);
        }
        if (vertices.size() >= 3) {
            polygon.m_vertices = std::move(vertices);
            polygon.m_edgeNeighbours = std::move(edges);
            polygon.ResetCaches();
        }
    }
    // Every id of an edge's list, so that links stay mutual where two
    // polygons lie across one edge.
    polygon.m_neighbours.clear();
    for (const auto& [edge, ids] : polygon.m_edgeNeighbours)
        for (int32_t id : ids)
            polygon.m_neighbours[id] = edge;
}

} // namespace

void RebuildNeighbourhood(NavMesh& mesh)
{
    NavGlobals& nav = Nav();
    if (!nav.m_bNeighbourhoodDirty) return;
    CompactNavVertices(true);
    nav.m_bNeighbourhoodDirty = false;
    mesh.m_locators.clear();
    InsertJunctions(mesh);
    NumberPolygons(mesh);
    LinkEdges();
    CheckSharedStretches();
    Scratch& work = Work();
    for (NavPolygon* polygon : work.polygons)
        Collapse(*polygon, work.removals[polygon->m_iId]);
}

} // namespace TOK
