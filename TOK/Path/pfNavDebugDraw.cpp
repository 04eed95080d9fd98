#include "TOK/Path/pfNavDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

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

// Scratch that only grows: what it hands out is written in full before it
// is read, so its elements are never value-initialised again.
template <class T>
class Scratch {
public:
    // Room for n more, to be written at once.
    T* More(size_t n)
    {
        if (m_uUsed + n > m_items.size()) Grow(n);
        T* p = m_items.data() + m_uUsed;
        m_uUsed += n;
        return p;
    }
    const T* Data() const { return m_items.data(); }
    size_t Size() const { return m_uUsed; }
    void Clear() { m_uUsed = 0; }
    // The same items bit for bit: what is drawn from them is then the same.
    bool SameBits(const Scratch& other) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return m_uUsed == other.m_uUsed &&
               (m_uUsed == 0 || std::memcmp(Data(), other.Data(), m_uUsed * sizeof(T)) == 0);
    }

private:
    // Out of line: the hot path is the check alone.
    [[gnu::noinline]] void Grow(size_t n) { m_items.resize(std::max(2 * m_items.size(), m_uUsed + n)); }

    std::vector<T> m_items;
    size_t m_uUsed = 0;
};

// Vertices gathered for the engine, which takes them in one call at the end
// of each list or batch, before a colour change or a label: a call a vertex
// cost more than the walk that makes them. Empty between those.
Scratch<D3DXVECTOR3> s_vertices;

void Segment(const NavPoint& p, const NavPoint& q)
{
    D3DXVECTOR3* pOut = s_vertices.More(2);
    pOut[0] = Metres(p);
    pOut[1] = Metres(q);
}

void SendVertices(IRenderEngine& engine)
{
    if (s_vertices.Size() == 0) return;
    engine.AddDebugVertices(s_vertices.Data(), s_vertices.Size());
    s_vertices.Clear();
}

const Terrain* RealmTerrain() { return g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr; }

// Scratch of the corners being drawn, polygon after polygon: the drawing
// runs under the game lock only.
Scratch<NavPoint> s_corners;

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
            std::fill(s_entries.begin(), s_entries.end(), Entry{});
            s_uLastStamp = 1;
        }
        m_uStamp = s_uLastStamp;
    }

    const NavPoint& Offset() const { return m_offset; }

    float At(uint32_t uVertex, const NavPoint& placed)
    {
        if (!m_pTerrain) return 0;
        if (uVertex >= s_entries.size()) s_entries.resize(std::max<size_t>(NavVertexCount(), uVertex + 1));
        Entry& entry = s_entries[uVertex];
        if (entry.uStamp != m_uStamp) {
            const BAS::Point at(BAS::TruncToInt32(placed.x), BAS::TruncToInt32(placed.y));
            entry = {m_uStamp, float(GetSurfaceHeightAt(*m_pTerrain, at))};
        }
        return entry.fHeight;
    }

private:
    // Side by side: a corner reads both.
    struct Entry {
        uint32_t uStamp = 0;
        float fHeight = 0;
    };
    static inline std::vector<Entry> s_entries;
    static inline uint32_t s_uLastStamp = 0;

    const Terrain* m_pTerrain;
    NavPoint m_offset;
    uint32_t m_uStamp = 0;
};

// Appends the drawn corners of every polygon, in world units, shifted by
// the offset; ground polygons stand on the surface under the shifted point.
// Placed once a list: every corner is drawn several times.
void PlaceList(const NavPolygonList& list, SurfaceHeights& heights, Scratch<NavPoint>& corners)
{
    const NavPoint& offset = heights.Offset();
    for (const NavPolygon& polygon : list) {
        const bool bGround = polygon.m_iKind >= 0;
        NavPoint* pPlaced = corners.More(polygon.Size());
        for (uint32_t index : polygon.m_vertices) {
            const NavPoint& p = NavVertex(index);
            NavPoint& placed = *pPlaced++;
            placed = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
            if (bGround) placed.z = heights.At(index, placed) + offset.z;
        }
    }
}

// Appends the corners of every polygon as the pool holds them, whatever the kind.
void StoreList(const NavPolygonList& list, Scratch<NavPoint>& corners)
{
    for (const NavPolygon& polygon : list) {
        NavPoint* pStored = corners.More(polygon.Size());
        for (uint32_t index : polygon.m_vertices) *pStored++ = NavVertex(index);
    }
}

// The triangles (P0, P(i-1), Pi) of n corners; none below three.
void Fan(const NavPoint* pCorners, size_t n, Scratch<D3DXVECTOR3>& out = s_vertices)
{
    if (n < 3) return;
    D3DXVECTOR3* pOut = out.More(3 * (n - 2));
    const D3DXVECTOR3 first = Metres(pCorners[0]);
    D3DXVECTOR3 previous = Metres(pCorners[1]);
    for (size_t i = 2; i < n; ++i) {
        const D3DXVECTOR3 current = Metres(pCorners[i]);
        *pOut++ = first;
        *pOut++ = previous;
        *pOut++ = current;
        previous = current;
    }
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

// The n edges (Pi, Pi+1), the last closing on P0, each corner in metres once.
void Edges(const NavPoint* pCorners, size_t n, Scratch<D3DXVECTOR3>& out = s_vertices)
{
    if (n == 0) return;
    D3DXVECTOR3* pOut = out.More(2 * n);
    const D3DXVECTOR3 first = Metres(pCorners[0]);
    D3DXVECTOR3 previous = first;
    for (size_t i = 1; i < n; ++i) {
        const D3DXVECTOR3 current = Metres(pCorners[i]);
        *pOut++ = previous;
        *pOut++ = current;
        previous = current;
    }
    *pOut++ = previous;
    *pOut = first;
}

// The edges with a marker before each and its end's pool index after it.
void MarkedEdges(IRenderEngine& engine, const NavPolygon& polygon, const NavPoint* pCorners)
{
    for (size_t i = 0, n = polygon.Size(); i < n; ++i) {
        const size_t j = i + 1 == n ? 0 : i + 1;
        const NavPoint &p = pCorners[i], &q = pCorners[j];
        Marker(p);
        Segment(p, q);
        SendVertices(engine);
        engine.AddDebugLabel(Metres({q.x, q.y, q.z + kLabelLift}), std::to_string(polygon.m_vertices[j]));
    }
}

// Every edge with the closing one of each polygon, its corners taken from
// pCorners on; with bMarkVertices a marker before each edge and its end's
// pool index after it. The last vertices stay gathered for the caller to send.
void OutlineList(IRenderEngine& engine, const NavPolygonList& list, const NavPoint*& pCorners, bool bMarkVertices)
{
    for (const NavPolygon& polygon : list) {
        if (bMarkVertices)
            MarkedEdges(engine, polygon, pCorners);
        else
            Edges(pCorners, polygon.Size());
        pCorners += polygon.Size();
    }
}

// The fan of each polygon, its corners taken from pCorners on; with a
// shading bit each polygon's colour is set before its triangles. As with
// OutlineList, the caller sends the last vertices.
void FillList(IRenderEngine& engine, NavPolygonList& list, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
              uint32_t uShading, const NavPoint*& pCorners)
{
    for (NavPolygon& polygon : list) {
        if (uShading & (kShadeSliverness | kShadeNormal)) {
            SendVertices(engine);
            engine.SetDebugColour(ShadedColour(polygon, r, g, b, a, uShading));
        }
        Fan(pCorners, polygon.Size());
        pCorners += polygon.Size();
    }
}

void FillPlaced(IRenderEngine& engine, NavPolygonList& list, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                uint32_t uShading, SurfaceHeights& heights)
{
    s_corners.Clear();
    PlaceList(list, heights, s_corners);
    const NavPoint* pCorners = s_corners.Data();
    FillList(engine, list, r, g, b, a, uShading, pCorners);
    SendVertices(engine);
}

void OutlinePlaced(IRenderEngine& engine, const NavPolygonList& list, SurfaceHeights& heights, bool bMarkVertices)
{
    s_corners.Clear();
    PlaceList(list, heights, s_corners);
    const NavPoint* pCorners = s_corners.Data();
    OutlineList(engine, list, pCorners, bMarkVertices);
    SendVertices(engine);
}

// The "Passable" draw, kept from one frame to the next. What it sends
// depends on the polygons' sizes, their corners as the pool holds them (the
// shades) and as they are drawn (the vertices) alone; a draw whose key of
// these matches the last one's bit for bit sends what that one built. The
// key is taken afresh each draw, so a change to the mesh, the pool or the
// ground under it is never missed, whoever makes it.
class KeptPassableDraw {
public:
    void Draw(IRenderEngine& engine, NavMesh& mesh)
    {
        TakeKey(mesh, m_fresh);
        if (!m_key.SameAs(m_fresh)) {
            std::swap(m_key, m_fresh);
            Build(mesh);
        }
        Send(engine);
    }

private:
    struct Key {
        Scratch<uint32_t> sizes;
        Scratch<NavPoint> stored;
        Scratch<NavPoint> drawn;

        bool SameAs(const Key& o) const
        {
            return sizes.SameBits(o.sizes) && stored.SameBits(o.stored) && drawn.SameBits(o.drawn);
        }
    };
    // The colour a polygon's fan is sent in, from that fill vertex on.
    struct Shade {
        uint32_t uColour;
        size_t uFirstVertex;
    };

    static void TakeKey(const NavMesh& mesh, Key& key)
    {
        key.sizes.Clear();
        key.stored.Clear();
        key.drawn.Clear();
        SurfaceHeights heights(RealmTerrain(), {});
        for (const NavPolygonList& bucket : mesh.m_current) {
            uint32_t* pSize = key.sizes.More(bucket.size());
            for (const NavPolygon& polygon : bucket) *pSize++ = polygon.Size();
            StoreList(bucket, key.stored);
            PlaceList(bucket, heights, key.drawn);
        }
    }

    void Build(NavMesh& mesh)
    {
        m_outline.Clear();
        m_fill.Clear();
        m_shades.clear();
        const uint32_t* pSize = m_key.sizes.Data();
        const NavPoint* pCorners = m_key.drawn.Data();
        for (size_t i = 0, n = m_key.sizes.Size(); i < n; pCorners += pSize[i++]) Edges(pCorners, pSize[i], m_outline);
        pCorners = m_key.drawn.Data();
        for (NavPolygonList& bucket : mesh.m_current)
            for (NavPolygon& polygon : bucket) {
                m_shades.push_back({ShadedColour(polygon, 100, 200, 100, 255, kShadeSliverness), m_fill.Size()});
                Fan(pCorners, polygon.Size(), m_fill);
                pCorners += polygon.Size();
            }
    }

    // Outline and fill batches, the gathered fan sent before each colour
    // change as the engine would be handed it while building.
    void Send(IRenderEngine& engine) const
    {
        const auto send = [&engine](const Scratch<D3DXVECTOR3>& vertices, size_t uFrom, size_t uTo) {
            if (uTo > uFrom) engine.AddDebugVertices(vertices.Data() + uFrom, uTo - uFrom);
        };
        engine.BeginDebugBatch(Batch::eLines, 0xFF80FF80);
        send(m_outline, 0, m_outline.Size());
        engine.EndDebugBatch();
        engine.BeginDebugBatch(Batch::eFill, DebugColour(100, 200, 100, 255));
        size_t uSent = 0;
        for (const Shade& shade : m_shades) {
            send(m_fill, uSent, shade.uFirstVertex);
            uSent = shade.uFirstVertex;
            engine.SetDebugColour(shade.uColour);
        }
        send(m_fill, uSent, m_fill.Size());
        engine.EndDebugBatch();
    }

    Key m_key, m_fresh;
    Scratch<D3DXVECTOR3> m_outline, m_fill;
    std::vector<Shade> m_shades;
};

KeptPassableDraw s_passable;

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
    if (debug.IsOn(NavDebugMode::Passable)) s_passable.Draw(engine, mesh);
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
    s_corners.Clear();
    StoreList(list, s_corners);
    const NavPoint* pCorners = s_corners.Data();
    for (const NavPolygon& polygon : list) {
        Fan(pCorners, polygon.Size());
        pCorners += polygon.Size();
    }
    SendVertices(*g_pRenderEngine);
}

void OutlinePolygonList(const NavPolygonList& list)
{
    s_corners.Clear();
    StoreList(list, s_corners);
    const NavPoint* pCorners = s_corners.Data();
    OutlineList(*g_pRenderEngine, list, pCorners, false);
    SendVertices(*g_pRenderEngine);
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
