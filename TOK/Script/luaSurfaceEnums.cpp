/*
 * Filters the map's objects one at a time, cheapest test first, and fetches world triangles just
 * for those whose flags and surface box pass. One enumerator intersects those triangles with a
 * segment that it shortens at each hit. The other turns them into script tables. Both read the
 * surfaces of the object's current state, and both gather into a member list that is emptied for
 * each object.
 */
#include "TOK/Script/luaSurfaceEnums.h"

#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/Script/luaPointBox.h"
#include "lua.h"

namespace TOK {

namespace {

// An object outside every map counts as flags 1.
uint32_t EnumFlagsOf(GameObject& object)
{
    IMap* pMap = object.GetMap();
    return pMap ? pMap->GetEnumFlags(object) : 1;
}

// The world rectangle of the current state's surfaces; null entity for none.
const Entity* SurfaceEntity(GameObject& object, BAS::Box& worldBox)
{
    // The box is written only when there is an entity, so callers test the returned pointer before
    // they read it.
    const Entity* pEntity = object.GetEntity();
    if (!pEntity) return nullptr;
    BAS::Box local;
    pEntity->GetStateSurfaceBox(object.m_nState, local);
    worldBox = object.LocalBoxToWorld(local);
    return pEntity;
}

BAS::Vector3f ToFloat(const BAS::Point& p) { return {float(p.x), float(p.y), float(p.z)}; }

} // namespace

EnumIntersectSurfaces::EnumIntersectSurfaces(const BAS::Vector3f& start, const BAS::Vector3f& end,
                                             const IMapArea& area, int32_t iKind, uint32_t uExcludedFlags)
    : m_start(start), m_end(end), m_area(area), m_iKind(iKind), m_uExcludedFlags(uExcludedFlags)
{
}

int EnumIntersectSurfaces::OnObject(GameObject& object)
{
    const uint32_t uFlags = EnumFlagsOf(object);
    if ((uFlags & efTemplate) || (uFlags & m_uExcludedFlags)) return 1;
    BAS::Box worldBox;
    // The box is tested against the area, not against the segment. The area stays as given while
    // m_end moves, so it has to cover the whole original segment.
    if (!SurfaceEntity(object, worldBox) || m_area.Intersects(worldBox) == 0) return 1;
    m_triangles.clear();
    object.GetWorldSurfaces(m_iKind, m_triangles);
    for (const SurfaceTriangle& t : m_triangles) {
        BAS::Vector3f hit;
        if (BAS::IntersectSegmentTriangle(m_start, m_end, ToFloat(t.m_corners[0]), ToFloat(t.m_corners[1]),
                                          ToFloat(t.m_corners[2]), hit)) {
            // Later triangles are tested against the shortened segment. With hits at 60, 80 and 40
            // units from the start, 60 is taken, 80 is out of reach and 40 replaces 60.
            m_end = hit;
            m_hit = hit;
            m_pHit = &object;
        }
    }
    return 1;
}

int EnumAddSurfacesToTable::OnObject(GameObject& object)
{
    if (EnumFlagsOf(object) & efTemplate) return 1;
    BAS::Box worldBox;
    const Entity* pEntity = SurfaceEntity(object, worldBox);
    if (!pEntity || worldBox.Overlap(m_box) == 0 || pEntity->GetSurfaceCount(object.m_nState, m_iKind) == 0) return 1;
    m_triangles.clear();
    object.GetWorldSurfaces(m_iKind, m_triangles);
    for (const SurfaceTriangle& t : m_triangles) {
        lua_createtable(m_L, 3, 0);
        for (int i = 0; i < 3; ++i) {
            // The point lands above the new triangle table, which is why the store addresses that
            // table as -2.
            PushLuaPoint(m_L, t.m_corners[i]);
            lua_rawseti(m_L, -2, i + 1);
        }
        // The index runs on across objects: after one with 2 triangles, the next object's first
        // triangle is stored at 3.
        lua_rawseti(m_L, -2, m_iNextIndex++);
    }
    return 1;
}

} // namespace TOK
