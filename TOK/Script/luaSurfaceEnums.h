#pragma once
// Map enumerators over the objects' world surfaces of one kind: the hit of a
// segment nearest its start, and every triangle into a script array.
// Templates take no part. Each keeps one triangle list for all its objects,
// so neither is re-entrant.
#include <cstdint>
#include <vector>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crPoint.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geMapEnum.h"

struct lua_State;

namespace TOK {

class IMapArea;

// Every hit shortens the segment, so the hit left at the end is the one
// nearest the start over all objects, whatever order they came in.
class EnumIntersectSurfaces : public IMapEnum {
public:
    EnumIntersectSurfaces(const BAS::Vector3f& start, const BAS::Vector3f& end, const IMapArea& area, int32_t iKind,
                          uint32_t uExcludedFlags);
    int OnObject(GameObject& object) override;

    BAS::Vector3f m_start;
    BAS::Vector3f m_end;
    GameObject* m_pHit = nullptr;
    BAS::Vector3f m_hit;

private:
    const IMapArea& m_area;
    int32_t m_iKind;
    uint32_t m_uExcludedFlags;
    std::vector<SurfaceTriangle> m_triangles;
};

// Appends {p1, p2, p3} for each triangle of the objects whose surface box
// overlaps the query box to the array at the top of the script stack.
class EnumAddSurfacesToTable : public IMapEnum {
public:
    EnumAddSurfacesToTable(lua_State* L, const BAS::Box& box, int32_t iKind) : m_L(L), m_box(box), m_iKind(iKind) {}
    int OnObject(GameObject& object) override;

    int32_t m_iNextIndex = 1;

private:
    lua_State* m_L;
    BAS::Box m_box;
    int32_t m_iKind;
    std::vector<SurfaceTriangle> m_triangles;
};

} // namespace TOK
