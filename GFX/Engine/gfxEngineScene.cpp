// The water's two render targets, the mirrored reflection view and the
// scene render both passes draw a view with.
#include <cmath>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxEnginePostproc.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavDebugDraw.h"
#include "GFX/Scene/gfxSkyCylinder.h"

namespace GFX {

namespace {

constexpr int32_t kNoTarget = -1;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kClearColourAndDepth = 1 | 2;
constexpr int32_t kDepthBands = 256;

// The camera's view matrix mirrored in the plane z = k / 2, its view-space
// x negated so the mirrored image keeps its triangles' winding.
D3DXMATRIX MirroredViewMatrix(const Transform& t, float k)
{
    const D3DXVECTOR3 &r0 = t.R0, &r1 = t.R1, &r2 = t.R2, &p = t.P;
    D3DXMATRIX m;
    // Each point (x, y, z) is mirrored to (x, y, k - z) and then taken through the ordinary view.
    // That flips the signs of the z row and adds k times each axis's z to the last row; column 0
    // is then negated as a whole. With k = 21 a point at z = 12 goes to 9, both 1.5 from the plane
    // at 10.5.
    m.m[0][0] = -r0.x, m.m[0][1] = r1.x, m.m[0][2] = r2.x;
    m.m[1][0] = -r0.y, m.m[1][1] = r1.y, m.m[1][2] = r2.y;
    m.m[2][0] = r0.z, m.m[2][1] = -r1.z, m.m[2][2] = -r2.z;
    m.m[3][0] = -(k * r0.z - D3DXVec3Dot(&p, &r0));
    m.m[3][1] = k * r1.z - D3DXVec3Dot(&p, &r1);
    m.m[3][2] = k * r2.z - D3DXVec3Dot(&p, &r2);
    m.m[3][3] = 1.0f;
    return m;
}

// The world plane in the space the matrix maps points to: the plane times
// the inverse's transpose. A singular matrix leaves the plane as it was.
D3DXPLANE TransformPlane(const D3DXPLANE& plane, const D3DXMATRIX& toSpace)
{
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &toSpace))
        return plane;
    const float in[4] = {plane.a, plane.b, plane.c, plane.d};
    float out[4];
    // A point against the plane and the mapped point against the mapped plane must give the same
    // value, which holds when the plane, taken as a column, is multiplied by the inverse.
    for (int i = 0; i < 4; ++i)
        out[i] = inverse.m[i][0] * in[0] + inverse.m[i][1] * in[1] + inverse.m[i][2] * in[2] +
                 inverse.m[i][3] * in[3];
    return {out[0], out[1], out[2], out[3]};
}

void EnableClipPlane(bool bOn)
{
    // The state is a bit mask; 1 enables plane 0, the one RenderReflection sets.
    g_pD3DDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, bOn ? 1u : 0u);
}

} // namespace

// Run each frame from PreRender: keeps the slot's target while it is wanted and has the right
// size, otherwise releases it and makes a new one if still wanted.
void Engine::UpdateWaterTarget(size_t uSlot, bool bWanted, uint32_t uPercent, bool bDepth)
{
    int32_t& iTarget = m_iReservedTargets[uSlot];
    // Multiplied before the integer division, which rounds down: 1366 at 25 percent gives 341.
    const uint32_t uWidth = g_d3dpp.BackBufferWidth * uPercent / 100;
    const uint32_t uHeight = g_d3dpp.BackBufferHeight * uPercent / 100;
    if (iTarget > 0) {
        uint32_t uHaveWidth = 0, uHaveHeight = 0;
        m_pDevice->GetRenderTargetSize(iTarget, uHaveWidth, uHaveHeight);
        // Both sides: a resize may keep the width.
        if (!bWanted || uHaveWidth != uWidth || uHaveHeight != uHeight) {
            m_pDevice->ReleaseRenderTarget(iTarget);
            iTarget = kNoTarget;
        }
    }
    if (!bWanted || iTarget != kNoTarget)
        return;
    RenderTargetDesc desc;
    desc.uColourWidth = desc.uDepthWidth = uWidth;
    desc.uColourHeight = desc.uDepthHeight = uHeight;
    desc.uColourKind = 0;
    desc.colourFormat = D3DFMT_A8R8G8B8;
    desc.uDepthKind = bDepth ? 1 : 0;
    desc.depthFormat = D3DFMT_D16;
    desc.strName = uSlot == kReflectionTarget ? "reflection" : "refraction";
    iTarget = m_pDevice->CreateRenderTarget(desc);
    // Any failure is stored as the one value the tests compare with, so the next frame tries
    // again.
    if (iTarget < 0) iTarget = kNoTarget;
}

void Engine::UpdateReflectionTarget()
{
    const FrameSwitches& switches = GetRenderSettingsState().switches;
    UpdateWaterTarget(kReflectionTarget, switches.bWaterReflection,
                      static_cast<uint32_t>(std::max(g_varReflectionRenderTargetSize.Get(), 0)), true);
}

void Engine::UpdateRefractionTarget()
{
    const FrameSwitches& switches = GetRenderSettingsState().switches;
    // No depth buffer is asked for, because RenderScene copies the scene into this target instead
    // of drawing into it.
    UpdateWaterTarget(kRefractionTarget, switches.bWaterReflection && switches.bWaterRefraction,
                      static_cast<uint32_t>(std::max(g_varRefractionRenderTargetSize.Get(), 0)), false);
}

// Runs after BeginFrame, whose culled main view is used to pick the water level, and gives the
// reflection view the main camera mirrored in the water.
void Engine::BuildReflectionView()
{
    RenderViewPair& build = *GetBuildPair();
    RenderView& main = *build[0];
    RenderView& view = *build[1];
    view.Set(kViewBuilding, true);
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    float h = 0.0f;
    if (GetRenderSettingsState().switches.bWaterReflection && IsOn(g_varRenderWater) && subsystems.pMapData &&
        subsystems.pfnPickReflectionWaterLevel)
        h = subsystems.pfnPickReflectionWaterLevel(*subsystems.pMapData, main);
    // A level of 0 stands for no reflection. The view is still marked culled and built, and being
    // disabled it is skipped by RenderReflection.
    if (h == 0.0f) {
        main.Set(kViewHasReflection, false);
        view.Set(kViewEnabled, false);
        view.Set(kViewCulled, true);
    } else {
        main.Set(kViewHasReflection, true);
        view.Set(kViewEnabled, true);
        const Transform& t = m_pCamera->transform;
        view.vMainEye = t.P;
        // The mirror plane is half a unit above the level: h = 10 gives k = 21 and a plane at z =
        // 10.5, the height the clip plane below starts from.
        const D3DXMATRIX mirrored = MirroredViewMatrix(t, 2.0f * h + 1.0f);
        D3DXMATRIX inverse;
        // The inverse of a view matrix is the camera's placement in the world, which gives the
        // mirrored camera its transform; UpdateMatrices then works from that.
        D3DXMatrixInverse(&inverse, nullptr, &mirrored);
        view.camera = *m_pCamera;
        view.camera.transform = TransformFromMatrix(inverse);
        view.camera.UpdateMatrices();
        view.camera.UpdateLodFactor(g_varFadeDistanceModifier.Get() * 0.01f);
        RenderContext& context = *view.pContext;
        context.SetMatrix(kMatView, view.camera.view);
        view.camera.BuildFrustum(view.frustum);
        view.eye = view.camera.transform.P;

        // Direct3D keeps points where the plane's value is not negative, here z >= h + 0.5 minus
        // the offset; h = 10 and an offset of 0.2 give d = -10.3 and keep z from 10.3 up.
        const D3DXPLANE world{0.0f, 0.0f, 1.0f, g_varWaterClipPlaneOffset.Get() - (h + 0.5f)};
        D3DXMATRIX toClip;
        // With vertex shaders Direct3D 9 reads user clip planes in clip space, hence the transform
        // by view and projection.
        D3DXMatrixMultiply(&toClip, &view.camera.view, &context.GetMatrix(kMatProjection));
        view.clipPlane = TransformPlane(world, toClip);

        D3DXMATRIX unjitter, projection;
        // Multiplied after the projection, this moves clip x by minus the jitter times w, a
        // constant amount after the divide: jitter 0.001 at w = 50 shifts x by -0.05, which
        // divides to -0.001.
        D3DXMatrixTranslation(&unjitter, -m_pCamera->fJitterX, -m_pCamera->fJitterY, 0.0f);
        D3DXMatrixMultiply(&projection, &context.GetMatrix(kMatProjection), &unjitter);
        context.SetMatrix(kMatProjection, projection);
        if (subsystems.pMapData && subsystems.pfnCullTerrain && main.HasEye())
            subsystems.pfnCullTerrain(*subsystems.pMapData, view);
        view.Set(kViewCulled, true);
        if (IsDeviceThread()) DeviceBuildStep(view);
    }
    view.Set(kViewBuilt, true);
    view.Set(kViewBuilding, false);
}

void Engine::RenderReflection()
{
    RenderView& view = *(*m_pRenderPair)[1];
    if (!view.Is(kViewEnabled) || m_iReservedTargets[kReflectionTarget] == kNoTarget) {
        view.Set(kViewRendered, true);
        return;
    }
    // The device step the simulation thread could not run.
    RunDeviceStepOnce(view);
    view.Set(kViewRendering, true);
    ApplyDefaultStates();
    g_pD3DDevice->SetClipPlane(0, &view.clipPlane.a);
    EnableClipPlane(true);
    m_pDevice->SetRenderTarget(m_iReservedTargets[kReflectionTarget]);
    CallHooks(TOK::kRenderPointReflectionTarget);
    SetCurrentView(&view);
    RenderScene();
    SetCurrentView(nullptr);
    CallHooks(TOK::kRenderPointReflectionScene);
    // Render states outlive this method; left on, the water plane would go on cutting later draws.
    EnableClipPlane(false);
    view.Set(kViewRendering, false);
    view.Set(kViewRendered, true);
}

// Draws the current view into the target and clip plane the caller has set, so SetCurrentView must
// have been given a view first. Opaque work comes before water, and water before blended and
// transparent objects, because the later groups show what lies behind them.
void Engine::RenderScene()
{
    RenderView& view = *m_pCurrentView;
    const bool bReflection = view.Is(kViewIsReflection);
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    SkyCylinder* pSky = GetSky();
    const auto drawSky = [&] {
        // The sky is drawn uncut, and the water plane goes back on for what follows.
        if (bReflection) EnableClipPlane(false);
        pSky->Render(view.camera);
        if (bReflection) EnableClipPlane(true);
    };
    // Until a sky covers the colour the clear does.
    m_pDevice->Clear(pSky ? kClearDepth : kClearColourAndDepth);
    CallHooks(TOK::kRenderPointSceneStart);
    if (!IsOn(g_varSkyboxZRange) && pSky) drawSky();
    if (!bReflection && IsOn(g_varZPass)) view.pZPassQueue->FlushZPass();

    MapRenderData* pMap = subsystems.pMapData;
    if (pMap && subsystems.pfnTerrainBeginView) subsystems.pfnTerrainBeginView(*pMap, view);
    if (pMap && subsystems.pfnRenderPatchPasses && !TOK::NavDebug().IsOn(TOK::NavDebugMode::Passable))
        subsystems.pfnRenderPatchPasses(*pMap, view);
    view.pMainQueue->FlushOpaque(false);
    if (subsystems.pfnDrawBillboards) subsystems.pfnDrawBillboards(view);
    if (IsOn(g_varSkyboxZRange) && pSky) drawSky();
    CallHooks(TOK::kRenderPointSceneOpaque);

    if (pMap && !bReflection) {
        const FrameSwitches& switches = GetRenderSettingsState().switches;
        // Copied after the opaque scene and before the water, so the copy holds what lies beneath
        // the surface and not the surface itself.
        if (IsOn(g_varRenderWater) && switches.bWaterReflection && switches.bWaterRefraction &&
            view.Is(kViewHasReflection) && m_iReservedTargets[kRefractionTarget] > 0)
            m_pDevice->CopyToRenderTarget(m_iReservedTargets[kRefractionTarget]);
        if (IsOn(g_varRenderTerrain) && subsystems.pfnRenderWater) subsystems.pfnRenderWater(*pMap, view);
    }
    if (pMap && subsystems.pfnTerrainEndView) subsystems.pfnTerrainEndView(*pMap, view);
    if (!bReflection && IsOn(g_varPostprocessBeforeTransparents)) RenderPostprocess();
    if (IsOn(g_varObjectBlending) && view.pBlendQueue->GetOpCount() > 0) {
        g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        view.pBlendQueue->FlushOpaque(true);
        g_pD3DDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        g_pD3DDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    view.pMainQueue->FlushTransparent();
    CallHooks(TOK::kRenderPointSceneTransparent);
    if (!bReflection && IsOn(g_varShowDepthBuffer)) DrawDepthDisplay();
    // A paused view keeps its queues, since the same pair is drawn again without a new build.
    if (!m_bPauseLatched) EndViewFrame(view);
    TOK::DrawNavigationDebug();
}

// 256 screen-covering quads from near to far, each drawn where the scene is
// at least as far: the depth shows as grey bands, darker nearer.
void Engine::DrawDepthDisplay()
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    RenderContext& context = *GetCurrentRenderContext();
    // With both matrices identity the quad corners at -1 and 1 are already clip coordinates and
    // cover the target.
    context.SetMatrix(kMatView, identity);
    context.SetMatrix(kMatProjection, identity);
    // Colour alone is cleared, as the bands are tested against the scene's depth.
    g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    GrResetState();
    GrSetWorldMatrix(identity.Flat());
    GrSetDepthTest(true);
    GrSetDepthWrite(false);
    for (int32_t i = 0; i < kDepthBands; ++i) {
        // Band 0 lies at 0.5, band 1 at 0.6 and band 2 at about 0.692, closing in on 1. A scene
        // depth of 0.65 passes bands 0 and 1 and keeps the colour of band 1, the last drawn. For
        // large i pow overflows to infinity, and z is then exactly 1.
        const float z = 1.0f - 1.0f / (std::pow(1.5f, static_cast<float>(i)) + 1.0f);
        GrBegin(kGrDiffuse, kGrTriangleStrip, true);
        // Puts i into red, green and blue without touching alpha: 128 gives 0xFF808080 and 255
        // gives white.
        GrColor(0xFF000000u + static_cast<uint32_t>(i) * 0x010101u);
        GrVertex(-1.0f, 1.0f, z);
        GrVertex(1.0f, 1.0f, z);
        GrVertex(-1.0f, -1.0f, z);
        GrVertex(1.0f, -1.0f, z);
        GrEnd();
    }
    GrResetState();
}

// Keeps the view and the current render context in step; null goes back to the engine's shared
// context.
void Engine::SetCurrentView(RenderView* pView)
{
    m_pCurrentView = pView;
    SetCurrentRenderContext(pView ? pView->pContext.get() : &m_context);
}

IDirect3DTexture9* Engine::GetReflectionTexture() const
{
    return m_pDevice ? m_pDevice->GetRenderTargetColourTexture(m_iReservedTargets[kReflectionTarget]) : nullptr;
}

IDirect3DTexture9* Engine::GetRefractionTexture() const
{
    return m_pDevice ? m_pDevice->GetRenderTargetColourTexture(m_iReservedTargets[kRefractionTarget]) : nullptr;
}

} // namespace GFX
