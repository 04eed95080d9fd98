/*
 * Serves game objects whose current state is a terrain decal. Two functions go into
 * g_objectRenderHooks: one makes the render object with its sort value and material but no
 * geometry, the other lays the geometry on the terrain from the object's position, angle and
 * scale. A height edit calls neither of them: UpdateTerrainDecals finds the decals near the edit
 * and drops their render objects, which leaves the making of new ones to the object render update.
 */
#include "GFX/Terrain/trTerrainDecals.h"

#include <memory>

#include "GFX/Render/reMaterialCache.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainDecal.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapEnum.h"

namespace GFX {

namespace {

// Objects within this many world units of an edit may lie over it.
constexpr int32_t kDecalEditReach = 1000;
constexpr uint32_t kVisibleMapFlag = 8;

// The state shown by the object, its entity's own record; null when it is no decal.
const TOK::EntityState* DecalState(const TOK::GameObject& object)
{
    const TOK::Entity* pEntity = object.GetEntity();
    const TOK::EntityState* pState = pEntity ? pEntity->GetState(object.m_nState, false) : nullptr;
    return pState && pState->m_bTerrainDecal ? pState : nullptr;
}

// The first material of the first mesh of the state's defining record.
BAS::RCPtr<Material> DecalMaterial(const TOK::GameObject& object)
{
    BAS::RCPtr<Material> pMaterial;
    const TOK::Entity* pEntity = object.GetEntity();
    const TOK::EntityState* pState = pEntity ? pEntity->GetState(object.m_nState, true) : nullptr;
    // The mesh count is tested before m_pMeshes[0] is read and the cache before it is used. On a
    // miss the caller gets a null material.
    if (!pState || pState->m_nMeshes < 1 || pState->m_pMeshes[0].m_materials.empty() || !g_pMaterialCache)
        return pMaterial;
    g_pMaterialCache->GetMaterial(pMaterial, pState->m_pMeshes[0].m_materials[0].m_file);
    return pMaterial;
}

std::unique_ptr<IRenderObj> MakeTerrainDecal(TOK::GameObject& object, uint32_t uSortValue)
{
    auto pDecal = std::make_unique<TerrainDecalRenderObj>();
    pDecal->SetSortValue(uSortValue);
    pDecal->SetMaterial(DecalMaterial(object));
    return pDecal;
}

void RebuildDecal(IRenderObj& renderObj, TOK::GameObject& object, int32_t iTime)
{
    const MapRenderData* pMap = GetFrameSubsystems().pMapData;
    const TOK::EntityState* pState = DecalState(object);
    // The type check is what makes the cast below valid. When a condition fails, the render object
    // keeps the geometry it has.
    if (!pMap || !pMap->pTerrain || !pState || renderObj.GetTypeId() != kTerrainDecalRenderObjId) return;
    const BAS::Point pos = object.GetVisualPos(iTime);
    static_cast<TerrainDecalRenderObj&>(renderObj)
        .BuildGeometry(*pMap->pTerrain, pState->m_nWidth, pState->m_nHeight, pos.x, pos.y, pos.z,
                       object.GetVisualAngleDegrees(iTime), object.GetWorldScale());
}

class TerrainDecalEnum final : public TOK::IMapEnum {
public:
    int OnObject(TOK::GameObject& object) override
    {
        // Tests the state first, so that other objects found in the box keep their render objects.
        if (DecalState(object)) object.SetRenderObj(nullptr);
        return 0;
    }
    uint32_t GetRequiredFlags() override { return kVisibleMapFlag; }
};

} // namespace

void InstallTerrainDecalHooks()
{
    g_objectRenderHooks.pfnMakeTerrainDecal = MakeTerrainDecal;
    g_objectRenderHooks.pfnRebuildDecal = RebuildDecal;
}

void UninstallTerrainDecalHooks()
{
    g_objectRenderHooks.pfnMakeTerrainDecal = nullptr;
    g_objectRenderHooks.pfnRebuildDecal = nullptr;
}

void UpdateTerrainDecals(MapRenderData& data, const BAS::Box& heightBox)
{
    if (heightBox.IsEmpty() || !data.pMainMap) return;
    BAS::Box box = heightBox;
    // An edit over x 5000 to 5400 searches x 4000 to 6400.
    box.min.x -= kDecalEditReach;
    box.min.y -= kDecalEditReach;
    box.max.x += kDecalEditReach;
    box.max.y += kDecalEditReach;
    TerrainDecalEnum decals;
    data.pMainMap->EnumBox(box, decals);
}

} // namespace GFX
