// An object's surface triangles in world coordinates at its drawn pose:
// mirrored, scaled, turned by whole degrees about the axis and moved to the
// drawn position. The cache answers for an object until its next clearing.
#include <algorithm>

#include "BAS/Core/crMath.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectSurfaces.h"
#include "TOK/World/geSurfaceCache.h"

namespace TOK {

LuaInt g_varObjSurfaceCache("const.ObjSurfaceCache", nullptr, 1);

namespace {

int32_t ScalePercent(int32_t v, int32_t iScale)
{
    return static_cast<int32_t>(uint32_t(v) * uint32_t(iScale)) / 100;
}

// The drawn pose at the object's clock, turned into one transform.
class DrawnPose {
public:
    explicit DrawnPose(GameObject& object) : m_iScale(object.m_nScale)
    {
        const int32_t t = object.GetTime();
        const float radians = float(object.GetVisualAngle(t) / 60) * BAS::kRadiansPerDegreeF;
        m_sine = BAS::FloatSin(radians);
        m_cosine = BAS::FloatCos(radians);
        m_axis = object.GetVisualAxis(t);
        m_ptPos = object.GetVisualPos(t);
    }

    // A local point without z turns as if at z 0; the result has no z
    // where the drawn position has none.
    BAS::Point ToWorld(const BAS::Point& local) const
    {
        const BAS::Point scaled(ScalePercent(local.x, m_iScale), ScalePercent(local.y, m_iScale),
                                local.HasZ() ? ScalePercent(local.z, m_iScale) : 0);
        return m_ptPos + BAS::Point::RotateAxis(scaled, m_axis, m_sine, m_cosine);
    }

private:
    int32_t m_iScale;
    float m_sine = 0;
    float m_cosine = 1;
    BAS::Point m_axis;
    BAS::Point m_ptPos;
};

} // namespace

void GameObject::GetWorldSurfaces(int32_t iKind, std::vector<SurfaceTriangle>& triangles)
{
    const bool bCache = g_varObjSurfaceCache.Get() != 0;
    if (bCache && FindCachedSurfaces(*this, iKind, triangles)) return;
    const Entity* pEntity = GetEntity();
    const EntityState* pState = pEntity ? pEntity->GetState(m_nState, true) : nullptr;
    if (!pState || pState->m_surfaces[static_cast<size_t>(iKind)].empty()) return;
    const DrawnPose pose(*this);
    const bool bMirrored = (m_gofFlags & gofMirrored) != 0;
    for (SurfaceTriangle triangle : pState->m_surfaces[static_cast<size_t>(iKind)]) {
        for (BAS::Point& corner : triangle.m_corners) {
            if (bMirrored) corner.x = -corner.x;
            corner = pose.ToWorld(corner);
        }
        triangles.push_back(triangle);
    }
    if (bCache) StoreCachedSurfaces(*this, iKind, triangles);
}

BAS::Box GameObject::LocalBoxToWorld(const BAS::Box& local)
{
    const DrawnPose pose(*this);
    BAS::Box world;
    bool bFirst = true;
    for (const int32_t x : {local.min.x, local.max.x}) {
        for (const int32_t y : {local.min.y, local.max.y}) {
            const BAS::Point p = pose.ToWorld(BAS::Point(x, y));
            if (bFirst) world.min = world.max = BAS::Point(p.x, p.y);
            world.min = BAS::Point(std::min(world.min.x, p.x), std::min(world.min.y, p.y));
            world.max = BAS::Point(std::max(world.max.x, p.x), std::max(world.max.y, p.y));
            bFirst = false;
        }
    }
    return world;
}

} // namespace TOK
