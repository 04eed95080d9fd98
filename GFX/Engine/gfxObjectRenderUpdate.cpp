// The per-frame update of one visible game object and its attachments: the
// distance fade, the render object made on demand (or asked for again on
// the device thread), the animation clock, texture priorities, and the
// hand-over to the submission.
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxTrailRenderObj.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

// Submission flag bits.
constexpr uint32_t kSubmitRed = 0x2;
constexpr uint32_t kSubmitNoCull = 0x20;

struct FadeRange {
    int16_t iNear;
    int16_t iFar;
};

constexpr FadeRange kNoFadeRange{kNoFade, kNoFade};

int16_t ClampToInt16(int64_t i)
{
    return int16_t(std::clamp<int64_t>(i, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Each object of a class fades at a distance of its own within the class's
// range, spread by its handle so that a crowd does not vanish at once. The
// whole attach tree fades with its root.
FadeRange ComputeFadeRange(const TOK::GameObject& root)
{
    const TOK::StaticClassInfo* pClass = root.GetStaticClassInfo();
    if (!pClass || pClass->fade_distance_min == -1 || pClass->fade_distance_max == -1)
        return kNoFadeRange;
    const int64_t mn = pClass->fade_distance_min, mx = pClass->fade_distance_max;
    const int64_t span = pClass->fade_distance_range == -1 ? mx - mn : pClass->fade_distance_range;
    int64_t centre = mn;
    if (mx > mn) {
        const uint32_t uSpread = (root.GetHandle().m_value * 0x5B76FC6Au) >> 8;
        centre = mn + int64_t(uSpread % uint32_t(mx - mn));
    }
    const int64_t half = span / 2;
    return {ClampToInt16(centre - half), ClampToInt16(centre + half)};
}

// Stored in the object's render object once it has one. A render object
// made outside the update (for the mesh counts, or to be kept) holds no
// range yet and would never fade, so "no fade" is worked out again.
FadeRange FindFadeRange(const TOK::GameObject& object, const GameRenderObj* pHolder)
{
    if (pHolder && (pHolder->GetFadeNear() != kNoFade || pHolder->GetFadeFar() != kNoFade))
        return {pHolder->GetFadeNear(), pHolder->GetFadeFar()};
    return ComputeFadeRange(object.GetRoot());
}

float HeightInMetres(const TOK::GameObject& object)
{
    if (object.m_ptPos.HasZ())
        return float(object.m_ptPos.z) * 0.01f;
    const TOK::Terrain* pTerrain = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealmTerrain() : nullptr;
    return pTerrain ? float(TOK::SampleHeightGrid(object.m_ptPos, *pTerrain, pTerrain->m_pHeight)) * 0.01f : 0.0f;
}

float EyeDistance(const TOK::GameObject& object, const ObjectPass& pass, float fGroundDistance2)
{
    const float dz = HeightInMetres(object) - pass.eye.z;
    return std::sqrt(dz * dz + fGroundDistance2);
}

uint32_t SubmitFlagsOf(const TOK::GameObject& object, uint32_t uInherited)
{
    uint32_t uFlags = uInherited;
    if (object.m_gofFlags & TOK::gofRedColored)
        uFlags |= kSubmitRed;
    if (object.m_gofFlags & TOK::gofNoCulling)
        uFlags |= kSubmitNoCull;
    return uFlags;
}

} // namespace

void Engine::CreateObjectRenderObj(TOK::GameObject& object)
{
    if (!object.GetRenderObj())
        object.SetRenderObj(UpdateObjectRenderObj(object));
}

bool Engine::UpdateObjectRender(TOK::GameObject& object, uint32_t uSubmitFlags, float fScale, float fMinFar)
{
    const ObjectPass& pass = m_objectPass;
    GameRenderObj* pHolder = GetGameRenderObj(&object);
    const FadeRange range = FindFadeRange(object, pHolder);
    const float L = pass.fLodFactor;
    float fOpacity = float(object.GetWorldOpacity()) * 0.01f;
    // Squared, in the ground plane; the full distance is taken only where it is used.
    float fGroundDistance2 = 0.0f;
    if (range.iFar > 0) {
        const float F = float(range.iFar) * L;
        if (fMinFar > F)
            return false;
        const float dx = float(object.m_ptPos.x) * 0.01f - pass.eye.x;
        if (dx * dx >= F * F)
            return false;
        const float dy = float(object.m_ptPos.y) * 0.01f - pass.eye.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 >= F * F)
            return false;
        const float d = std::sqrt(d2);
        const float fNear = float(range.iNear) * L;
        if (d >= fNear)
            fOpacity *= (F - d) / (F - fNear);
        fGroundDistance2 = d2;
    }

    const TOK::GameObject* pParent = object.GetParent();
    if (pParent && !pParent->GetRenderObj())
        return false;
    if (!object.GetRenderObj()) {
        if (std::this_thread::get_id() != m_objectRender.deviceThread) {
            BAS::ScopedLock lock(&m_objectRender.deferredLock);
            m_objectRender.deferred.push_back({&object, uSubmitFlags, fScale, fMinFar});
            return false;
        }
        CreateObjectRenderObj(object);
        pHolder = GetGameRenderObj(&object);
    }
    if (!pHolder)
        return false;
    pHolder->SetFadeRange(range.iNear, range.iFar);

    if ((pass.uMode & kPassMain) && fOpacity > 0.2f && pass.bTexturePriorities) {
        IRenderObj* pInner = pHolder->GetInner();
        if (pInner) {
            const float fDistance = range.iFar > 0 ? EyeDistance(object, pass, fGroundDistance2) : 0.0f;
            const float fFrom = fDistance != 0.0f ? fDistance : GetGameObjectCameraDistance(object, m_camera);
            const float r = pInner->GetLocalSphere()[3];
            const float s = pass.fScreenWidth / std::max(fFrom - r, 1.0f) * r;
            if (s > pass.fTexturePriorityThreshold)
                pInner->SetOpTexturePriority(s);
        }
    }

    bool bResult = false;
    uint32_t uChildFlags = uSubmitFlags;
    if (object.GetVisualClass() == kVisualCodeRenderable) {
        // Drawn by the main pass from the frame's list; the object counts as drawn.
        QueueCodeRenderable(pHolder->GetCodeRenderable());
        bResult = true;
    } else {
        const uint32_t uTime = uint32_t((object.m_gofFlags & TOK::gofRealTimeAnim) && TOK::g_pGameSession
                                            ? TOK::g_pGameSession->GetAnimTime()
                                            : pass.iGameTime);
        if (object.GetNumAttaches() > 0) AdvanceAttachedTrails(object, uTime);
        pHolder->AdvanceTime(uTime);
        pHolder->Update();
        uChildFlags = SubmitFlagsOf(object, uSubmitFlags);
        pHolder->SetOpacity(fOpacity);
        bResult = SubmitRenderObject(pHolder, object.m_gofFlags, uChildFlags);
    }

    const float fChildScale = float(object.m_nScale) * fScale * 0.01f;
    for (int32_t i = 0, n = object.GetNumAttaches(); i < n; ++i) {
        TOK::GameObject* pChild = object.GetAttach(i);
        if (pChild && (pChild->GetEnumFlags() & TOK::efVisible))
            bResult |= UpdateObjectRender(*pChild, uChildFlags, fChildScale, fMinFar);
    }
    if (bResult)
        pHolder->m_uLastDrawnFrame = pass.uDeviceFrame;
    return bResult;
}

void Engine::ReplayDeferredObjectUpdates()
{
    std::vector<DeferredObjectUpdate> updates;
    {
        BAS::ScopedLock lock(&m_objectRender.deferredLock);
        updates.swap(m_objectRender.deferred);
    }
    for (const DeferredObjectUpdate& update : updates)
        UpdateObjectRender(*update.pObject, update.uSubmitFlags, update.fScale, update.fMinFar);
}

size_t Engine::GetDeferredObjectUpdateCount()
{
    BAS::ScopedLock lock(&m_objectRender.deferredLock);
    return m_objectRender.deferred.size();
}

void Engine::ForgetObjectRender(TOK::GameObject& object)
{
    m_objectRender.gc.Untrack(object);
    if (auto* pRenderObj = static_cast<IRenderObj*>(object.GetRenderObj()))
        ForgetDebugRequests(*pRenderObj);
    BAS::ScopedLock lock(&m_objectRender.deferredLock);
    std::erase_if(m_objectRender.deferred, [&](const DeferredObjectUpdate& u) { return u.pObject == &object; });
}

} // namespace GFX
