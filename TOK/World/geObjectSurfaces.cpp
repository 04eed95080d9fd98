// Stamping object surfaces into the realm's grids and taking them out
// again. Children stamp through their root. Clearing restores the grids
// under what was stamped and lets the neighbours stamp their share again,
// all but heights, which only the base grid gives back.
#include "TOK/World/geObjectSurfaces.h"

#include <algorithm>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geSurfacesTerrainRemap.h"

namespace TOK {

LuaInt g_varIgnoreHeightHackMax("const.IgnoreHeightHackMax", nullptr, 10);
LuaInt g_varIgnoreHeightHackMin("const.IgnoreHeightHackMin", nullptr, 10);

namespace {

constexpr uint32_t kNoSurfaceFlags = efNoSurfaces | efNoGeometricSurf;

// The realm whose grids take stamps now; null when there is none, it has
// no terrain yet or its pass edits are suspended.
Realm* StampingRealm()
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return pRealm && pRealm->m_pTerrain && !pRealm->m_bPassEditsSuspended ? pRealm : nullptr;
}

bool HasInvalidPos(const GameObject& object) { return object.m_ptPos.x == -1 && object.m_ptPos.y == -1; }

bool InsideMap(const StampTriangle& t, const Terrain& terrain)
{
    for (const BAS::Point* p : {&t.p0, &t.p1, &t.p2})
        if (p->x < 0 || p->x >= terrain.m_nSizeX || p->y < 0 || p->y >= terrain.m_nSizeY) return false;
    return true;
}

int32_t Centroid(int32_t a, int32_t b, int32_t c) { return static_cast<int32_t>((int64_t{a} + b + c) / 3); }

int32_t CountOf(const std::vector<StampTriangle>& list) { return static_cast<int32_t>(list.size()); }

void StampPassability(const SurfaceCollection& c, int32_t iKind, Terrain& terrain, uint8_t uKeep, uint8_t uValue)
{
    const std::vector<StampTriangle>& list = c.triangles[static_cast<size_t>(iKind)];
    if (!list.empty()) Terrain::StampTrianglesPassability(CountOf(list), list.data(), terrain, uKeep, uValue);
}

// Restoring copies the file's types back under the triangles.
void StampTiles(const SurfaceCollection& c, Terrain& terrain, bool bRestore)
{
    const std::vector<StampTriangle>& list = c.triangles[skTerrain];
    Terrain::StampTrianglesTiles(CountOf(list), list.data(), terrain, c.values[skTerrain].data(), bRestore);
}

// Restoring copies the height grid back under the triangles.
void StampHeights(const SurfaceCollection& c, Terrain& terrain, bool bRestore)
{
    const std::vector<StampTriangle>& list = c.triangles[skHeight];
    Terrain::StampTrianglesVisibleHeights(CountOf(list), list.data(), terrain, bRestore);
}

SurfaceCollection& Scratch(bool bClearing)
{
    // Clearing re-stamps the neighbours while its own collection is in use.
    static SurfaceCollection s_apply, s_clear;
    SurfaceCollection& c = bClearing ? s_clear : s_apply;
    c.Clear();
    return c;
}

} // namespace

bool InBlockpassHeightBand(const StampTriangle& t, const Terrain& terrain)
{
    return g_varIgnoreHeightHackMax.Get() < 0 || ReachesBlockpassHeightBand(t, terrain);
}

bool ReachesBlockpassHeightBand(const StampTriangle& t, const Terrain& terrain)
{
    const int32_t iAbove = g_varIgnoreHeightHackMax.Get();
    const BAS::Point centre(Centroid(t.p0.x, t.p1.x, t.p2.x), Centroid(t.p0.y, t.p1.y, t.p2.y));
    const int64_t h = SampleHeightGrid(centre, terrain, terrain.m_pHeight);
    const int64_t lo = std::min({t.p0.z, t.p1.z, t.p2.z});
    const int64_t hi = std::max({t.p0.z, t.p1.z, t.p2.z});
    // Below the ground, not above it: a blocker lying on the ground counts.
    return lo < h + iAbove && hi > h - g_varIgnoreHeightHackMin.Get();
}

void SurfaceCollection::Clear()
{
    box = BAS::Box();
    for (std::vector<StampTriangle>& list : triangles) list.clear();
    for (std::vector<uint8_t>& list : values) list.clear();
}

void GameObject::CollectSurfaces(SurfaceCollection& collection, uint32_t uKinds)
{
    if (uKinds == 0) return;
    const Entity* pEntity = GetEntity();
    if (!pEntity || (GetEnumFlags() & kNoSurfaceFlags) == kNoSurfaceFlags) return;
    Realm* pRealm = StampingRealm();
    if (!pRealm || HasInvalidPos(*this)) return;
    BAS::Box local;
    pEntity->GetStateSurfaceBox(m_nState, local);
    if (local.IsEmpty()) return;
    if (m_gofFlags & gofMirrored) {
        const int32_t iMinX = local.min.x;
        local.min.x = -local.max.x;
        local.max.x = -iMinX;
    }
    collection.box.AddBox(LocalBoxToWorld(local));

    const Terrain& terrain = *pRealm->m_pTerrain;
    static std::vector<SurfaceTriangle> s_world;
    for (int32_t k = 0; k < kSurfaceKindCount; ++k) {
        if (!(uKinds & (1u << k))) continue;
        s_world.clear();
        GetWorldSurfaces(k, s_world);
        for (const SurfaceTriangle& w : s_world) {
            const StampTriangle t{w.m_corners[0], w.m_corners[1], w.m_corners[2]};
            if (!InsideMap(t, terrain)) continue;
            if (k == skBlockPass && !InBlockpassHeightBand(t, terrain)) continue;
            collection.triangles[static_cast<size_t>(k)].push_back(t);
            collection.values[static_cast<size_t>(k)].push_back(
                k == skTerrain ? RemapSurfaceTerrainType(static_cast<int8_t>(w.m_value)) : w.m_value);
            // Cached triangles lie where they were stamped, which the drawn
            // pose may have left: the area must cover them too.
            for (const BAS::Point* p : {&t.p0, &t.p1, &t.p2}) collection.box.AddPoint(BAS::Point(p->x, p->y));
        }
    }
    for (GameObject* pChild : m_pEx->m_attaches) pChild->CollectSurfaces(collection, uKinds);
}

void GameObject::ApplySurfaces(uint32_t uKinds)
{
    if (GetParent() || uKinds == 0 || !GetEntity() || (GetEnumFlags() & efNoSurfaces)) return;
    Realm* pRealm = StampingRealm();
    if (!pRealm || HasInvalidPos(*this)) return;
    // A bridge blocks beside its deck.
    if (uKinds & (1u << skBridgeArc)) uKinds |= 1u << skBlockPass;
    SurfaceCollection& c = Scratch(false);
    CollectSurfaces(c, uKinds);
    Terrain& terrain = *pRealm->m_pTerrain;
    // A gate clears the block of its own blockpass; a bridge's blockpass
    // blocks again where its arcs cleared the bit.
    StampPassability(c, skBridgeArc, terrain, 0x7, 0x2);
    StampPassability(c, skBridgeColumn, terrain, 0x7, 0x6);
    StampPassability(c, skBlockPass, terrain, 0xF, 0x8);
    StampPassability(c, skGate, terrain, 0x7, 0x1);
    if (c.Has(skTerrain)) StampTiles(c, terrain, false);
    if (c.Has(skHeight)) StampHeights(c, terrain, false);
}

void GameObject::ClearSurfaces(uint32_t uKinds)
{
    if (HasInvalidPos(*this)) return;
    if (GetParent()) {
        DropCachedSurfaces(*this);
        return;
    }
    if (uKinds == 0 || (GetEnumFlags() & efNoSurfaces) || !GetEntity()) return;
    Realm* pRealm = StampingRealm();
    if (!pRealm) return;
    SurfaceCollection& c = Scratch(true);
    CollectSurfaces(c, uKinds);
    DropCachedSurfaces(*this);
    // Out of the re-stamping below.
    const uint32_t uSaved = GetEnumFlags() & kNoSurfaceFlags;
    SetEnumFlags(kNoSurfaceFlags);
    Terrain& terrain = *pRealm->m_pTerrain;
    if (c.Has(skTerrain)) {
        StampTiles(c, terrain, true);
        ReapplySurfaces(c.box, pRealm, 1u << skTerrain);
    }
    if (c.Has(skBlockPass) || c.Has(skGate)) ReapplySurfaces(c.box, pRealm, (1u << skBlockPass) | (1u << skGate));
    if (c.Has(skBridgeArc)) ReapplySurfaces(c.box, pRealm, 1u << skBridgeArc);
    if (c.Has(skBridgeColumn)) ReapplySurfaces(c.box, pRealm, 1u << skBridgeColumn);
    // The neighbours' heights there are not stamped again.
    if (c.Has(skHeight)) StampHeights(c, terrain, true);
    ClearEnumFlags(kNoSurfaceFlags);
    SetEnumFlags(uSaved);
}

namespace {

// The object core reaches the surfaces through its hooks.
const bool s_bHooked = [] {
    g_objectHooks.pfnEraseSurfaceCache = DropCachedSurfaces;
    g_objectHooks.pfnClearSurfaces = [](GameObject& o, uint32_t uKinds) { o.ClearSurfaces(uKinds); };
    g_objectHooks.pfnApplySurfaces = [](GameObject& o, uint32_t uKinds) { o.ApplySurfaces(uKinds); };
    return true;
}();

} // namespace

} // namespace TOK
