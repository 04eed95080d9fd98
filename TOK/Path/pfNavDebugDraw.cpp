#include "TOK/Path/pfNavDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crTerminal.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Path/pfGeometricStats.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavDebugHarness.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

using Batch = IRenderEngine::DebugBatch;

constexpr float kMetres = 0.01f;
constexpr float kPairLift = 100;
constexpr float kNormalLength = 1000;
constexpr float kMarkerHalf = 50;
constexpr float kLabelLift = 20;
constexpr float kZeroPlaneLift = 2000;
constexpr float kFlatEpsilon = 0.0001f;
// Maps the sliverness onto the alpha above 96: a sliverness of 50 is opaque.
constexpr float kSlivernessScale = 50;
constexpr uint32_t kMinSliverAlpha = 96;

D3DXVECTOR3 Metres(const NavPoint& p) { return {p.x * kMetres, p.y * kMetres, p.z * kMetres}; }

// Vertices gathered for the engine, which takes them in one call at the end
// of each polygon, before a label and at the end of each batch: a call a
// vertex cost more than the walk that makes them. Empty between those.
std::vector<D3DXVECTOR3> s_vertices;

// Room for n more vertices, to be written at once.
D3DXVECTOR3* MoreVertices(size_t n)
{
    const size_t uAt = s_vertices.size();
    s_vertices.resize(uAt + n);
    return s_vertices.data() + uAt;
}

void Segment(const NavPoint& p, const NavPoint& q)
{
    s_vertices.push_back(Metres(p));
    s_vertices.push_back(Metres(q));
}

void SendVertices(IRenderEngine& engine)
{
    if (s_vertices.empty()) return;
    engine.AddDebugVertices(s_vertices.data(), s_vertices.size());
    s_vertices.clear();
}

const Terrain* RealmTerrain() { return g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr; }

// Scratch of the corners being drawn: the drawing runs under the game lock only.
std::vector<NavPoint> s_corners;

// The surface height (ground or water, the higher) under each pool point
// shifted by an offset, 0 without a realm, looked up once per point while
// it lives: a ground corner is shared by several polygons, and the outline
// and the fill of one list draw it again. Nothing moves the pool's points
// or changes the terrain meanwhile (the game lock is held). The entries are
// scratch shared by all instances; each trusts only those it stamped.
class SurfaceHeights {
public:
    SurfaceHeights(const Terrain* pTerrain, const NavPoint& offset) : m_pTerrain(pTerrain), m_offset(offset)
    {
        if (++s_uLastStamp == 0) {
            std::fill(s_stamps.begin(), s_stamps.end(), 0);
            s_uLastStamp = 1;
        }
        m_uStamp = s_uLastStamp;
    }

    const NavPoint& Offset() const { return m_offset; }

    float At(uint32_t uVertex, const NavPoint& placed)
    {
        if (!m_pTerrain) return 0;
        if (uVertex >= s_stamps.size()) {
            const size_t uCount = std::max<size_t>(NavVertexCount(), uVertex + 1);
            s_stamps.resize(uCount, 0);
            s_heights.resize(uCount);
        }
        if (s_stamps[uVertex] != m_uStamp) {
            const BAS::Point at(BAS::TruncToInt32(placed.x), BAS::TruncToInt32(placed.y));
            s_heights[uVertex] = float(GetSurfaceHeightAt(*m_pTerrain, at));
            s_stamps[uVertex] = m_uStamp;
        }
        return s_heights[uVertex];
    }

private:
    static inline std::vector<uint32_t> s_stamps;
    static inline std::vector<float> s_heights;
    static inline uint32_t s_uLastStamp = 0;

    const Terrain* m_pTerrain;
    NavPoint m_offset;
    uint32_t m_uStamp = 0;
};

// The drawn corners of a polygon, in world units, shifted by the offset;
// ground polygons stand on the surface under the shifted point. Placed once
// a polygon: every corner is drawn several times.
const std::vector<NavPoint>& Placed(const NavPolygon& polygon, SurfaceHeights& heights)
{
    const NavPoint& offset = heights.Offset();
    const bool bGround = polygon.m_iKind >= 0;
    s_corners.resize(polygon.Size());
    for (uint32_t i = 0, n = polygon.Size(); i < n; ++i) {
        const NavPoint& p = polygon.Point(i);
        NavPoint& placed = s_corners[i];
        placed = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
        if (bGround) placed.z = heights.At(polygon.m_vertices[i], placed) + offset.z;
    }
    return s_corners;
}

// The corners as the pool holds them, whatever the kind.
const std::vector<NavPoint>& Stored(const NavPolygon& polygon)
{
    s_corners.clear();
    for (uint32_t i = 0, n = polygon.Size(); i < n; ++i) s_corners.push_back(polygon.Point(i));
    return s_corners;
}

// The triangles (P0, P(i-1), Pi); none below three corners.
void Fan(IRenderEngine& engine, const std::vector<NavPoint>& corners)
{
    if (corners.size() < 3) return;
    D3DXVECTOR3* pOut = MoreVertices(3 * (corners.size() - 2));
    const D3DXVECTOR3 first = Metres(corners[0]);
    D3DXVECTOR3 previous = Metres(corners[1]);
    for (size_t i = 2; i < corners.size(); ++i) {
        const D3DXVECTOR3 current = Metres(corners[i]);
        *pOut++ = first;
        *pOut++ = previous;
        *pOut++ = current;
        previous = current;
    }
    SendVertices(engine);
}

uint32_t Scaled(uint32_t uByte, float k) { return uint32_t(BAS::TruncToInt32(float(uByte) * k)) & 0xFF; }

uint32_t ShadedColour(NavPolygon& polygon, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t uShading)
{
    if (uShading & kShadeSliverness) {
        const float fRange = float(a > kMinSliverAlpha ? a - kMinSliverAlpha : 0);
        const int64_t iAlpha =
            int64_t(kMinSliverAlpha) + BAS::TruncToInt32(fRange * PolygonSliverness(polygon) / kSlivernessScale);
        return DebugColour(r, g, b, uint32_t(std::clamp<int64_t>(iAlpha, 0, 255)));
    }
    const NavPlane& plane = PolygonPlane(polygon);
    const float k = 1.0f - 0.5f * std::max(0.0f, plane.nx - plane.nz);
    return DebugColour(Scaled(r, k), Scaled(g, k), Scaled(b, k), a);
}

void Marker(const NavPoint& p)
{
    const float x0 = p.x - kMarkerHalf, x1 = p.x + kMarkerHalf, y0 = p.y - kMarkerHalf, y1 = p.y + kMarkerHalf;
    Segment({x1, y1, p.z}, {x0, y1, p.z});
    Segment({x0, y1, p.z}, {x0, y0, p.z});
    Segment({x0, y0, p.z}, {x1, y0, p.z});
    Segment({x1, y0, p.z}, {x1, y1, p.z});
}

// Every edge with the closing one; with bMarkVertices a marker before each
// edge and its end's pool index after it.
void Outline(IRenderEngine& engine, const NavPolygon& polygon, const std::vector<NavPoint>& corners, bool bMarkVertices)
{
    for (size_t i = 0, n = corners.size(); i < n; ++i) {
        const size_t j = i + 1 == n ? 0 : i + 1;
        const NavPoint &p = corners[i], &q = corners[j];
        if (bMarkVertices) Marker(p);
        Segment(p, q);
        if (bMarkVertices) {
            SendVertices(engine);
            engine.AddDebugLabel(Metres({q.x, q.y, q.z + kLabelLift}), std::to_string(polygon.m_vertices[j]));
        }
    }
    SendVertices(engine);
}

void FillPlaced(IRenderEngine& engine, NavPolygonList& list, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                uint32_t uShading, SurfaceHeights& heights)
{
    for (NavPolygon& polygon : list) {
        if (uShading & (kShadeSliverness | kShadeNormal))
            engine.SetDebugColour(ShadedColour(polygon, r, g, b, a, uShading));
        if (polygon.Size() < 3) continue;
        Fan(engine, Placed(polygon, heights));
    }
}

void OutlinePlaced(IRenderEngine& engine, const NavPolygonList& list, SurfaceHeights& heights, bool bMarkVertices)
{
    for (const NavPolygon& polygon : list) Outline(engine, polygon, Placed(polygon, heights), bMarkVertices);
}

// The polygon under the point in the first bucket that has one, and copies
// of its neighbours in ascending id; ids gone stale give none.
void FindNeighbourhood(NavMesh& mesh, const NavPoint& query, NavPolygonList& found, NavPolygonList& neighbours)
{
    for (NavPolygonList& bucket : mesh.m_current) {
        const NavPolygon* pPolygon = FindPolygonInBucket(bucket, query);
        if (!pPolygon) continue;
        found.push_back(*pPolygon);
        for (const auto& [iId, iEdge] : pPolygon->m_neighbours)
            if (const NavPolygon* pNeighbour = GetNavPolygonById(mesh, iId)) neighbours.push_back(*pNeighbour);
        return;
    }
}

void DrawModes(IRenderEngine& engine, NavDebugState& debug, NavMesh& mesh)
{
    if (debug.IsOn(NavDebugMode::ImpassableVolumes)) {
        engine.BeginDebugBatch(Batch::eFill, DebugColour(255, 128, 128, 255));
        for (NavObstacle& record : mesh.m_obstacles) DrawPolygonList(record.m_polygons, 255, 128, 128, 255, kShadeNormal, {});
        engine.EndDebugBatch();
        engine.BeginDebugBatch(Batch::eLines, 0xFFFF0000);
        for (const NavObstacle& record : mesh.m_obstacles) DrawPolygonOutlines(record.m_polygons, {}, false);
        engine.EndDebugBatch();
    }
    // The cursor's terrain point; unset, as without a renderer, it finds nothing.
    const BAS::Point mouse = BAS::Terminal::GetMousePos();
    const BAS::Point cursor = engine.PickTerrainPoint(mouse.x, mouse.y);

    if (debug.IsOn(NavDebugMode::Impassable)) {
        FillPolygonListColoured(mesh.m_impassable, DebugColour(0, 255, 255, 255), {});
        OutlinePolygonListColoured(mesh.m_impassable, 0xFF0080FF, {}, false);
    }
    if (debug.IsOn(NavDebugMode::Walkable))
        for (NavObstacle& record : Nav().m_obstacles) {
            FillPolygonListColoured(record.m_polygons, 0x40FFFF00, {});
            OutlinePolygonListColoured(record.m_polygons, 0x40804020, {}, false);
        }
    if (debug.IsOn(NavDebugMode::Neighbours)) {
        NavPolygonList found, neighbours;
        if (cursor.HasZ())
            FindNeighbourhood(mesh, {float(cursor.x), float(cursor.y), float(cursor.z)}, found, neighbours);
        FillPolygonListColoured(found, 0x8000FF00, {});
        FillPolygonListColoured(neighbours, 0x8000FFFF, {});
        OutlinePolygonListColoured(found, 0xFF008000, {}, true);
    }
    if (debug.IsOn(NavDebugMode::Normals))
        for (NavPolygonList& bucket : mesh.m_current) DrawPolygonNormals(bucket);
    if (debug.IsOn(NavDebugMode::Path)) DrawPathHarness(debug.params);
    if (debug.IsOn(NavDebugMode::WingsTest)) DrawWingsTest(mesh, cursor);
    if (debug.IsOn(NavDebugMode::SubstractionAutotests)) DrawSubtractionTests();
    if (debug.IsOn(NavDebugMode::PolygonIntersection3D)) DrawPolygonTests3D();
    if (debug.IsOn(NavDebugMode::Passable)) {
        // One look-up per corner for both passes over every bucket.
        SurfaceHeights heights(RealmTerrain(), {});
        engine.BeginDebugBatch(Batch::eLines, 0xFF80FF80);
        for (const NavPolygonList& bucket : mesh.m_current) OutlinePlaced(engine, bucket, heights, false);
        engine.EndDebugBatch();
        engine.BeginDebugBatch(Batch::eFill, DebugColour(100, 200, 100, 255));
        for (NavPolygonList& bucket : mesh.m_current)
            FillPlaced(engine, bucket, 100, 200, 100, 255, kShadeSliverness, heights);
        engine.EndDebugBatch();
    }
}

} // namespace

void DrawPolygonList(NavPolygonList& list, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t uShading,
                     const NavPoint& offset)
{
    SurfaceHeights heights(RealmTerrain(), offset);
    FillPlaced(*g_pRenderEngine, list, r, g, b, a, uShading, heights);
}

void DrawPolygonOutlines(const NavPolygonList& list, const NavPoint& offset, bool bMarkVertices)
{
    SurfaceHeights heights(RealmTerrain(), offset);
    OutlinePlaced(*g_pRenderEngine, list, heights, bMarkVertices);
}

void FillPolygonList(const NavPolygonList& list)
{
    IRenderEngine& engine = *g_pRenderEngine;
    for (const NavPolygon& polygon : list) Fan(engine, Stored(polygon));
}

void OutlinePolygonList(const NavPolygonList& list)
{
    IRenderEngine& engine = *g_pRenderEngine;
    for (const NavPolygon& polygon : list) Outline(engine, polygon, Stored(polygon), false);
}

void FillPolygonListColoured(NavPolygonList& list, uint32_t uColour, const NavPoint& offset)
{
    g_pRenderEngine->BeginDebugBatch(Batch::eFill, uColour);
    DrawPolygonList(list, (uColour >> 16) & 0xFF, (uColour >> 8) & 0xFF, uColour & 0xFF, uColour >> 24, 0, offset);
    g_pRenderEngine->EndDebugBatch();
}

void OutlinePolygonListColoured(const NavPolygonList& list, uint32_t uColour, const NavPoint& offset,
                                bool bMarkVertices)
{
    g_pRenderEngine->BeginDebugBatch(Batch::eLines, uColour);
    DrawPolygonOutlines(list, offset, bMarkVertices);
    g_pRenderEngine->EndDebugBatch();
}

void DrawSegmentPairs(const std::vector<NavPoint>& points, uint32_t r, uint32_t b, uint32_t a)
{
    if (points.size() < 2) return;
    IRenderEngine& engine = *g_pRenderEngine;
    engine.BeginDebugBatch(Batch::eLines, DebugColour(r, 0, b, a));
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const NavPoint &p = points[i], &q = points[i + 1];
        Segment({p.x, p.y, p.z + kPairLift}, {q.x, q.y, q.z + kPairLift});
    }
    SendVertices(engine);
    engine.EndDebugBatch();
}

void DrawPolyline(const std::vector<NavPoint>& points, uint32_t uColour, bool bLift)
{
    if (points.size() < 2) return;
    // A point on the zero plane would hide in the ground: it stands well up.
    const auto drawn = [bLift](NavPoint p) {
        const float fLift = (bLift ? kPairLift : 0) + (std::fabs(p.z) < kFlatEpsilon ? kZeroPlaneLift : 0);
        p.z += fLift;
        return p;
    };
    IRenderEngine& engine = *g_pRenderEngine;
    // The batch takes segments, so the strip goes in as consecutive pairs.
    engine.BeginDebugBatch(Batch::eLines, uColour);
    for (size_t i = 1; i < points.size(); ++i) Segment(drawn(points[i - 1]), drawn(points[i]));
    SendVertices(engine);
    engine.EndDebugBatch();
}

void DrawPolygonNormals(NavPolygonList& list)
{
    std::vector<NavPoint> points;
    points.reserve(list.size() * 2);
    for (NavPolygon& polygon : list) {
        const NavPlane& plane = PolygonPlane(polygon);
        points.push_back(plane.Point());
        points.push_back(plane.Point() + plane.Normal() * kNormalLength);
    }
    DrawSegmentPairs(points, 200, 200, 255);
}

void DrawNavigationDebug()
{
    BAS::ScopedLock lock(&GameLock);
    NavDebugState& debug = NavDebug();
    if (!debug.IsOn(NavDebugMode::Enabled) || !g_pRenderEngine) {
        debug.pSender.reset();
        return;
    }
    if (!debug.pSender) debug.pSender = std::make_unique<GeometricPFStatsSender>();
    NavGlobals& nav = Nav();
    if (nav.m_iDebugMesh < 0) nav.m_iDebugMesh = 0;
    DrawModes(*g_pRenderEngine, debug, nav.m_meshes[size_t(nav.m_iDebugMesh)]);
}

} // namespace TOK
