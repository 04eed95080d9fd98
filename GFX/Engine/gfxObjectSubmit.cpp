// One render object into the queues of the device-step view: the culls of
// the main and shadow passes, the flags that choose its shader variants,
// the shadow casters and the depth pre-pass.
#include <cmath>

#include "GFX/Engine/reEngine.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "TOK/World/geObjectFlags.h"

namespace GFX {

// Stretches a caster's sphere for the shadow cull; 1 leaves the sphere unchanged.
TOK::LuaFloat g_varShadowSpheresMul("gfx.ShadowSpheresMul", nullptr, 2.0f);

namespace {

// Render flag bits.
constexpr uint32_t kFlagSubmitCopied = 0x3;
// Worked out afresh by each submission outside a reflection.
constexpr uint32_t kFlagInShadowRange = 0x4;
// Has to stay the same bit as kSubmitNoCull in gfxObjectRenderUpdate.cpp, which sets it from
// gofNoCulling.
constexpr uint32_t kFlagNoCull = 0x20;

// The first op speaks for the whole object; without ops or a material the answer is no.
template <typename Object>
bool FirstMaterialReceivesShadow(Object& object)
{
    if (object.GetOpCount() == 0)
        return false;
    const Material* pMaterial = object.GetOp(0)->GetMaterial();
    return pMaterial && pMaterial->HasFlag(Material::kReceiveShadow);
}

// The submission dictates bits 0x1, 0x2 and 0x20, and the other bits carry over from the object.
// Stored flags 0x25 with submit flags 0x2 give 0x6, so an earlier no-cull does not stick.
uint32_t BaseRenderFlags(IRenderObj& object, uint32_t uObjectFlags, uint32_t uSubmitFlags)
{
    uint32_t uFlags = (object.GetShaderFlags() & ~(kFlagSubmitCopied | kFlagNoCull)) |
                      (uSubmitFlags & (kFlagSubmitCopied | kFlagNoCull));
    // Skipped when the submission already carries 0x1 or 0x2, so that a red object does not end up
    // with both bits.
    if ((uObjectFlags & TOK::gofEditorCursorObj) && !(uSubmitFlags & kFlagSubmitCopied))
        uFlags |= 0x1;
    if (uObjectFlags & TOK::gofStippleDraw)
        uFlags = (uFlags | kContextStipple) & ~kContextPointLights;
    return uFlags;
}

// A particle system's box would stretch the fit over where its particles may go.
bool IsShadowFitCaster(IRenderObj& object)
{
    if (object.GetTypeId() != kGameRenderObjId) return false;
    IRenderObj* pInner = static_cast<GameRenderObj&>(object).GetInner();
    return pInner && pInner->GetTypeId() != kParRenderObjId;
}

// Instantiated for the game render object as well, whose forwarders to its
// inner object the compiler then calls directly and inlines.
template <typename Object>
bool SubmitInView(Engine& engine, Object& object, uint32_t uObjectFlags, uint32_t uSubmitFlags)
{
    ObjectPass& pass = engine.GetObjectPass();
    // An object is taken once per build. The stamp is set before the culls, so one that was culled
    // is not tried again either.
    if (object.m_uVisitStamp == pass.uBuild)
        return false;
    RenderView& view = *pass.pView;
    object.m_uVisitStamp = pass.uBuild;

    // A local copy: each cull strikes out its own pass, and an object outside the main view can
    // still cast a shadow into it.
    uint32_t uMode = pass.uMode;
    const bool bNoCull = (uSubmitFlags & kFlagNoCull) != 0;
    const Sphere& sphere = object.GetWorldSphere();
    if ((uMode & kPassShadowCasters) && !bNoCull) {
        const float m = g_varShadowSpheresMul.Get();
        const D3DXVECTOR3& light = pass.lightDirection;
        // With m = 2, a radius of 3 and light (0, 0, -1), the centre drops by 1 and the radius
        // becomes 6.
        const Sphere moved{sphere.x + (m - 1.0f) * light.x, sphere.y + (m - 1.0f) * light.y,
                           sphere.z + (m - 1.0f) * light.z, sphere.radius * m};
        if (FrustumTestSphere(pass.frustum, moved, kFrustumAllPlanes) == kFrustumOutside)
            uMode &= ~kPassShadowCasters;
    }
    if ((uMode & kPassMain) && g_varObjectCull.Get() && !bNoCull && pass.uObjectPlaneMask &&
        FrustumTestSphere(pass.frustum, sphere, pass.uObjectPlaneMask) == kFrustumOutside) {
        uMode &= ~kPassMain;
    }
    if (!uMode)
        return false;
    const float fAlpha = object.GetEffectiveOpacity();
    if (fAlpha == 0.0f)
        return false;

    uint32_t uFlags = BaseRenderFlags(object, uObjectFlags, uSubmitFlags);
    // A reflection leaves the in-range bit as the object's last submission stored it.
    if (!pass.bReflection) {
        uFlags &= ~(kFlagInShadowRange | kContextShadow);
        if (pass.bShadowsOn && !(pass.bProjectedIdShadows && object.IsNoShadowCast())) {
            const D3DXMATRIX& world = object.GetWorldMatrix();
            const float dx = world.m[3][0] - pass.eye.x, dy = world.m[3][1] - pass.eye.y;
            const float d2 = dx * dx + dy * dy;
            const float fRange2 = pass.fShadowRange * pass.fShadowRange;
            if (d2 < fRange2) {
                uFlags |= kFlagInShadowRange;
                if ((uObjectFlags & TOK::gofReceiveShadow) || FirstMaterialReceivesShadow(object))
                    uFlags |= kContextShadow;
                // A ratio of squares: with a range of 100, distance 50 gives 0.25 and 90 gives
                // 0.81. That change of 0.56 exceeds 0.5 and triggers an update.
                const float fFraction = d2 / fRange2;
                const bool bMoved = std::fabs(fFraction - object.m_fDistanceRatio) > 0.5f;
                object.m_fDistanceRatio = fFraction;
                if (bMoved)
                    object.Update();
            }
        }
    }
    object.SetShaderFlags(uFlags);

    bool bSubmitted = false;
    bool bPrepared = false;
    if ((uFlags & kFlagInShadowRange) && (uMode & kPassShadowCasters) && !object.IsNoShadowCast() &&
        !pass.bReflection) {
        object.PrepareRender();
        bPrepared = true;
        object.Submit(view.pShadowQueue.get());
        bSubmitted = true;
        Shadowmap* pShadowmap = engine.GetShadowmap();
        // Casters outside the main view are left out of the fit.
        if ((uMode & kPassMain) && pShadowmap && IsShadowFitCaster(object))
            pShadowmap->AddCasterBox(object);
    }
    // Transparent or partly faded objects would hide what lies behind them if they wrote depth
    // here.
    if (!object.IsTransparent() && fAlpha == 1.0f)
        object.Submit(view.pZPassQueue.get());
    if (uMode & kPassMain) {
        DrawObjectDebugBeforeSubmit(object);
        if (SubmitCallback pfnCallback = GetSubmitCallback())
            pfnCallback(object, uSubmitFlags);
        // Preparing is done once, even when the object goes into both the shadow and the main
        // queue.
        if (!bPrepared)
            object.PrepareRender();
        object.Submit(view.pMainQueue.get());
        bSubmitted = true;
        DrawObjectDebugAfterSubmit(object, uObjectFlags);
    } else if (!bSubmitted) {
        return false;
    }
    // Reached by shadow-only objects too, so casting a shadow alone counts as being drawn this
    // frame.
    object.OnSubmitted();
    object.m_uLastDrawnFrame = pass.uDeviceFrame;
    return bSubmitted;
}

} // namespace

bool Engine::SubmitRenderObject(IRenderObj* pObject, uint32_t uObjectFlags, uint32_t uSubmitFlags)
{
    // SubmitInView dereferences the view without a check of its own.
    if (!pObject || !m_objectPass.pView)
        return false;
    if (pObject->GetTypeId() != kGameRenderObjId)
        return SubmitInView(*this, *pObject, uObjectFlags, uSubmitFlags);
    auto& holder = static_cast<GameRenderObj&>(*pObject);
    // A holder without an inner object has nothing to draw and is refused before it gets a visit
    // stamp.
    return holder.GetInner() && SubmitInView(*this, holder, uObjectFlags, uSubmitFlags);
}

} // namespace GFX
