/*
 * Walks a view's visible patches under the game lock and turns them into grass, updated objects
 * and submitted render objects. Each record is measured against the eye, and its distance decides
 * which map flags are demanded and whether small objects are looked at. The helpers share the
 * object list, the current view and the object pass's plane mask, so records are handled strictly
 * one after another.
 */
#include "GFX/Terrain/trCollectVisible.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Scene/gfxObjectPass.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/trVisiblePatch.h"
#include "GFX/Terrain/trGrassBake.h"
#include "GFX/Terrain/trGrassVars.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"
#include "GFX/Terrain/trMapRenderData.h"

namespace GFX {

namespace {

constexpr int32_t kPatchUnits = 3200;

bool IsReflection(const MapRenderData& data) { return data.pView && data.pView->Is(kViewIsReflection); }

// A coarse record covers its whole block: x = 2 with iSize = 4 spans 6400 to 19200 units.
BAS::Box PatchBox(const VisiblePatch& record)
{
    return {BAS::Point(record.x * kPatchUnits, record.y * kPatchUnits),
            BAS::Point((record.x + record.iSize) * kPatchUnits, (record.y + record.iSize) * kPatchUnits)};
}

// 64-bit because the gaps are squared later: 50000 units squared is 2.5e9, past the 32-bit range.
int64_t AxisGap(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo - v : v > hi ? v - hi : 0;
}

// Squared world units from the point to the record's square; 0 inside.
int64_t DistanceSq(int32_t x, int32_t y, const VisiblePatch& record)
{
    const BAS::Box box = PatchBox(record);
    const int64_t dx = AxisGap(x, box.min.x, box.max.x), dy = AxisGap(y, box.min.y, box.max.y);
    return dx * dx + dy * dy;
}

int32_t Units(float fMetres) { return int32_t(fMetres * 100.0f + 0.1f); }

void CollectFromMap(MapRenderData& data, TOK::IMap& map, const VisiblePatch& record, uint32_t uRequired)
{
    // The list is shared by both maps and by every record, so the previous contents go before the
    // map fills it.
    data.objects.clear();
    map.CollectBox(PatchBox(record), data.objects, uRequired, 0xFFFFFFFFu);
    // Set before the update, so that the pass holds this record's remaining planes while its
    // objects are handled.
    if (g_pSceneEngine) g_pSceneEngine->GetObjectPass().uObjectPlaneMask = record.uPlaneMask;
    UpdateObjectList(data.objects, std::sqrt(record.fDistance));
}

// Every cell of the record, x outer, y inner, at the record's distance
// from the eye over the ground under it.
void GenerateRecordGrass(MapRenderData& data, const VisiblePatch& record, const D3DXVECTOR3& eye, float fGroundZ)
{
    // The record holds a squared horizontal distance, so height is added before the root: 3 m
    // above the ground and 16 m² give 5 m.
    const float dz = eye.z - fGroundZ;
    const float fDistance = std::sqrt(dz * dz + record.fDistance);
    for (int32_t x = record.x; x < record.x + record.iSize; ++x)
        for (int32_t y = record.y; y < record.y + record.iSize; ++y)
            GenerateGrassCell(*data.pGrassRenderer, x, y, fDistance, record.fDistance);
}

uint32_t RequiredFlags(const MapRenderData& data)
{
    return IsReflection(data) ? kCollectVisible | kCollectReflected : kCollectVisible;
}

} // namespace

void CreatePendingRenderObjects(TOK::IMap& map)
{
    // The check keeps an object that already has a render object from getting a second one.
    for (TOK::GameObject* pObject : map.TakePendingRenderObjects())
        if (!pObject->GetRenderObj() && g_pSceneEngine) g_pSceneEngine->CreateObjectRenderObj(*pObject);
}

void CollectPatchObjects(MapRenderData& data, const VisiblePatch& record, bool bNear)
{
    // A far patch in the normal view demands 0x8 | 0x2 = 0xA, in the reflection 0x100A.
    if (data.pMainMap) CollectFromMap(data, *data.pMainMap, record, RequiredFlags(data) | (bNear ? 0 : kCollectFar));
}

void CollectPatchSmallObjects(MapRenderData& data, const VisiblePatch& record)
{
    if (data.pSmallMap) CollectFromMap(data, *data.pSmallMap, record, RequiredFlags(data));
}

void UpdateObjectList(const TOK::MapObjectList& objects, float fDistance)
{
    for (TOK::GameObject* pObject : objects)
        if (!pObject->GetParent()) g_pSceneEngine->UpdateObjectRender(*pObject, 0, 1.0f, fDistance);
}

void CollectVisible(MapRenderData& data, RenderView& view)
{
    BAS::ScopedLock lock(&GameLock);
    // Set before anything asks IsReflection, which reads it, and cleared at the end so that the
    // pointer does not outlast the walk.
    data.pView = &view;
    if (const TOK::GameSession* pSession = TOK::g_pGameSession)
        UpdatePointLights(pSession->GetGameTime(), pSession->GetAnimTime());
    if (data.pMainMap) CreatePendingRenderObjects(*data.pMainMap);
    if (data.pSmallMap) CreatePendingRenderObjects(*data.pSmallMap);
    // An earlier walk leaves its last record's mask behind, so each view starts again from all
    // planes.
    if (g_pSceneEngine) g_pSceneEngine->GetObjectPass().uObjectPlaneMask = kFrustumAllPlanes;

    const D3DXVECTOR3& eye = view.camera.transform.P;
    const int32_t x = Units(eye.x), y = Units(eye.y);
    const float f = view.camera.fLodFactor;
    // Metres, scaled by the camera's detail factor, to world units: 250 m at factor 1 gives 25000.
    // 64 bits keep the squares compared below from overflowing.
    const auto rObjects = int64_t(float(TOK::FadeCullRadius()) * f * 100.0f);
    const auto rSmall = int64_t(float(g_varSmallObjFadeMax.Get()) * f * 100.0f);
    // The terrain pointer is tested here, which lets the height sample below dereference it only
    // when grass is wanted.
    const bool bGrass = data.pGrassRenderer && data.pTerrain && !IsReflection(data) && g_varGrassDensity.Get() > 0;
    const float fGroundZ =
        bGrass ? float(TOK::SampleHeightGrid(BAS::Point(x, y), *data.pTerrain, data.pTerrain->m_pHeight)) * 0.01f : 0.0f;
    for (const VisiblePatch& record : view.visiblePatches) {
        if (bGrass) GenerateRecordGrass(data, record, eye, fGroundZ);
        if (g_varMapObjects.Get()) {
            const int64_t D = DistanceSq(x, y, record);
            // Beyond the radius the main map is still searched, with the extra flag demanded;
            // small objects are dropped altogether beyond theirs.
            CollectPatchObjects(data, record, D <= rObjects * rObjects);
            if (g_varShowSmallObjects.Get() && D <= rSmall * rSmall) CollectPatchSmallObjects(data, record);
        }
        if (g_varMapRenderObjects.Get()) SubmitPatchObjects(record.x, record.y, data);
    }
    data.pView = nullptr;
}

} // namespace GFX
