// The frame driver: one fixed order of build and render steps over two view
// pairs. On one thread both sides run in one call on pair A. With
// gfx.RenderMT the simulation thread builds and the device thread draws,
// handing a built pair over by its main view's built flag; the build side
// always begins the pair the render side is not drawing.
#include <chrono>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxEnginePostproc.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "GFX/Scene/gfxWind.h"
#include "GFX/Scene/reShadowBias.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {

namespace {

// A failed device still gets a retry frame every this many refused calls.
constexpr uint32_t kFailedFramesPerRetry = 160;
// The longest the render side waits for the simulation thread's scene.
constexpr std::chrono::seconds kLongestBuildWait{1};

std::atomic<uint32_t> s_uFailedFrames = 0;

// The clear a view starts from: enabled, every other frame flag off.
void ResetViewFlags(RenderView& view, bool bReflection)
{
    EndViewFrame(view);
    for (size_t i = 0; i < kViewPassFlagCount; ++i) view.Set(ViewFlag(i), false);
    view.Set(kViewEnabled, true);
    view.Set(kViewIsReflection, bReflection);
    view.bDeviceStepDone = false;
}

} // namespace

uint32_t Engine::GetFailedFrameCount()
{
    return s_uFailedFrames.load();
}

bool Engine::IsDeviceThread() const
{
    return m_pDevice && m_pDevice->GetRenderThread() == std::this_thread::get_id();
}

bool Engine::IsFrameWaitingForRenderThread() const
{
    // The request stands from the time the render side has taken a pair until BeginFrame picks it
    // up.
    return IsTwoThreadMode() && m_bBuildRequested.load(std::memory_order_acquire);
}

// In two-thread mode the device thread gets the render steps and any other thread the build steps.
// On one thread the steps interleave: PreRender sets values the device build steps read, and each
// view is built before it is drawn. Without a device, views or a camera the call ends after noting
// the pause request.
void Engine::RenderFrame(int32_t iFrameArg)
{
    const bool bPause = IsOn(g_varPauseRQ);
    m_bPauseRequested = bPause;
    if (!m_pDevice || !m_views[0][0] || !m_pCamera)
        return;
    const bool bDeviceThread = IsDeviceThread();
    if (bDeviceThread) m_iFrameArg = iFrameArg;
    if (bDeviceThread && m_pDevice->IsDeviceFailed()) {
        const uint32_t uRefused = ++s_uFailedFrames;
        // The raised count is tested, so the call that brings it to 160 goes on to draw; with the
        // variable off a failed device keeps refusing.
        if (!(IsOn(g_varResumeFailedRender) && uRefused >= kFailedFramesPerRetry))
            return;
    }
    s_uFailedFrames = 0;
    if (bDeviceThread) {
        // The mode is changed between builds, as BeginFrame chooses its pair by it and the rest of
        // that build relies on the same choice.
        if (!m_bBuilding.load(std::memory_order_acquire)) {
            const bool bWasTwoThread = IsTwoThreadMode();
            m_bTwoThread.store(IsOn(g_varRenderMT), std::memory_order_release);
            // No render step has run in two-thread mode yet to ask for a scene, so the first
            // request is raised here.
            if (!bWasTwoThread && IsTwoThreadMode()) m_bBuildRequested = true;
        }
        // A change of the pause lifts the freeze, so one more scene is built under the new setting
        // before the end of this method can freeze again.
        if (m_bPauseLatched != bPause) {
            m_bPauseLatched = bPause;
            m_bFrozen = false;
        }
    }
    bool bBuild, bRender;
    if (IsTwoThreadMode()) {
        bBuild = !bDeviceThread;
        bRender = bDeviceThread;
    } else {
        if (!bDeviceThread)
            return;
        bBuild = bRender = true;
        m_bBuildRequested = true;
    }
    // Taken before the freeze clears bBuild, so the interface still updates while a paused scene
    // is redrawn.
    const bool bUnfrozenBuild = bBuild;
    if (IsFrozen()) bBuild = false;

    if (bBuild) BeginFrame();
    if (bRender) {
        if (IsTwoThreadMode() && !WaitForBuiltScene())
            return;
        PreRender(iFrameArg);
        // Raised after PreRender has moved m_pRenderPair; raised earlier, a build could start on
        // the pair about to be drawn.
        if (IsTwoThreadMode()) m_bBuildRequested = true;
    }
    if (bBuild) BuildReflectionView();
    if (bRender) RenderReflection();
    if (bBuild) FinishBuild();
    if (bRender) {
        // The device steps the simulation thread cannot run.
        RunDeviceStepOnce(*(*m_pRenderPair)[0]);
        RenderShadowPass();
    }
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    if (bUnfrozenBuild && subsystems.pfnUiUpdate) subsystems.pfnUiUpdate();
    if (bRender) RenderMainPass();
    // The build just finished is the last one while the pause stays latched, and the render steps
    // go on redrawing it.
    if (m_bPauseLatched && bBuild) m_bFrozen = true;
}

// True once a built pair is there, or, while the queues are paused, the
// pair drawn last: the simulation thread builds nothing then.
bool Engine::WaitForBuiltScene()
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestBuildWait;
    for (bool bSaid = false;;) {
        // Null after PreRender has taken a pair in two-thread mode, until BeginFrame publishes the
        // next one.
        const RenderViewPair* pBuild = GetBuildPair();
        if (pBuild && (*pBuild)[0]->Is(kViewBuilt))
            return true;
        if (m_bPauseLatched && m_pRenderPair)
            return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            BAS::Log(g_catRender, "  ...scene not built within a second, frame skipped\n");
            return false;
        }
        // Once a wait: a line a turn would flood the log and the console.
        if (!bSaid) BAS::Log(g_catRender, "  ...waiting for scene to be built\n");
        bSaid = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(0));
        std::this_thread::yield();
    }
}

void Engine::BeginFrame()
{
    m_bBuilding = true;
    m_bBuildRequested = false;
    // With pair A being drawn the build takes pair B; otherwise, as in the first build with no
    // pair drawn yet, it takes pair A.
    RenderViewPair& build = IsTwoThreadMode() && m_pRenderPair == &m_views[0] ? m_views[1] : m_views[0];
    // Cleared before the pair is published, or the render side could find the flag of the pair's
    // previous build and draw it half built.
    build[0]->Set(kViewBuilt, false);
    m_pBuildPair.store(&build, std::memory_order_release);

    TOK::GameSession* pSession = TOK::g_pGameSession;
    m_iSceneTime = pSession ? pSession->GetGameTime() : m_iFrameArg.load();
    // What the views need from m_context has to be written before the two CopyFrom calls below,
    // since each view draws from its own copy.
    ApplySceneParameters();
    if (m_pShadowBias) {
        m_pShadowBias->ApplyProjection(m_context);
        if (IsOn(g_varEnableShadowTweak)) {
            BAS::ScopedLock lock(&GameLock);
            m_pShadowBias->Read();
        }
    }
    UpdateCamera();
    // Taken here, not only by the fit: the terrain cull, the casters and the
    // grass read the range from this context before the shadow map runs.
    m_context.SetScalar(kScShadowmapRange, g_varShadowRange.Get());
    const float fShadowRange = m_context.GetScalar(kScShadowmapRange);
    m_fShadowRange2 = fShadowRange * fShadowRange;
    ApplyWind(m_context, m_iSceneTime, pSession ? pSession->GetAnimTime() : 0);

    const FrameSubsystems& subsystems = GetFrameSubsystems();
    RenderView& main = *build[0];
    ResetViewFlags(main, false);
    main.pContext->CopyFrom(m_context);
    main.iShaderSlot = kSlotMain;
    main.iViewMode = GetRenderSettingsState().switches.bShadowmap ? kViewModeWithShadows : kViewModeObjects;
    // The view keeps its own copy of the camera, so the next build can move m_pCamera while this
    // pair is being drawn.
    main.camera = *m_pCamera;
    main.camera.BuildFrustum(main.frustum);
    main.eye = m_pCamera->transform.P;
    // No camera placed yet: nothing is culled or collected for it.
    if (subsystems.pMapData && main.HasEye()) {
        if (subsystems.pfnCullTerrain) subsystems.pfnCullTerrain(*subsystems.pMapData, main);
        if (subsystems.pfnCollectPatchLights) subsystems.pfnCollectPatchLights(*subsystems.pMapData, main);
        main.Set(kViewCulled, true);
    }

    // The camera and frustum are left to BuildReflectionView, which finds the water level from the
    // main view culled above.
    RenderView& reflection = *build[1];
    ResetViewFlags(reflection, true);
    reflection.pContext->CopyFrom(m_context);
    reflection.iShaderSlot = kSlotNoShadow;
    reflection.iViewMode = kViewModeObjects;
    if (subsystems.pMapData && subsystems.pfnGrassBeginFrame) subsystems.pfnGrassBeginFrame(*subsystems.pMapData);
}

// Takes over the pair to draw and prepares the device, up to opening the scene that RenderMainPass
// closes with EndScene. m_bRendering likewise stays true until that method has presented.
void Engine::PreRender(int32_t iFrameArg)
{
    m_bRendering = true;
    ReplayDeferredObjectUpdates();
    FlushDeferredWork();
    m_deviceCalls.RunQueued();
    // With no new pair, as in a paused two-thread frame, the pair drawn last stays.
    if (RenderViewPair* pBuild = GetBuildPair()) m_pRenderPair = pBuild;
    // Emptied so the next wait cannot take the same pair again; on one thread BuildReflectionView
    // and FinishBuild still need the pointer.
    if (IsTwoThreadMode()) m_pBuildPair.store(nullptr, std::memory_order_release);
    ApplyDefaultStates();

    const FrameSubsystems& subsystems = GetFrameSubsystems();
    if (subsystems.pfnShadowInit) subsystems.pfnShadowInit();
    UpdateReflectionTarget();
    UpdateRefractionTarget();
    if (subsystems.pfnUpdateBillboards) subsystems.pfnUpdateBillboards();
    if (subsystems.pMapData && subsystems.pfnTerrainPreRender) subsystems.pfnTerrainPreRender(*subsystems.pMapData);

    m_iFrameArg = iFrameArg;
    m_uObjectPlaneMask = kFrustumAllPlanes;
    if (g_pTextureManager) g_pTextureManager->ReloadIfTextureSetChanged();
    StepClock();

    m_pDevice->BeginScene();
    CallHooks(TOK::kRenderPointFrameStart);
    // Set before the frame's device build steps, where FillObjectPass copies it. A float has 24
    // significant bits, so the literal is stored as 4294967296.
    m_fTexturePriorityThreshold = g_pTextureManager && g_pTextureManager->IsDtmEnabled()
                                      ? static_cast<float>(g_pTextureManager->GetTextureBudget())
                                      : 4294967295.0f;
    m_fScreenWidth = static_cast<float>(BAS::Terminal::GetWidth());
    PreparePostprocess();
    // While paused the kept queues of the last build are drawn again, so collection and grass
    // upkeep stand still.
    if (!m_bPauseLatched) {
        GetRenderObjGC().Collect(m_uFrames.load());
        if (subsystems.pMapData && subsystems.pfnGrassMaintain) subsystems.pfnGrassMaintain(*subsystems.pMapData);
    }
}

void Engine::FinishBuild()
{
    RenderView& main = *(*GetBuildPair())[0];
    main.Set(kViewEnabled, true);
    main.Set(kViewBuilding, true);
    // On one thread the device step runs now; a simulation thread leaves it to RunDeviceStepOnce
    // in the render steps.
    if (IsDeviceThread()) DeviceBuildStep(main);
    main.Set(kViewBuilding, false);
    // Last: the render side takes the pair on this flag.
    main.Set(kViewBuilt, true);
    m_bBuilding = false;
}

void Engine::RunDeviceStepOnce(RenderView& view)
{
    // The flag keeps the step from collecting the view's objects a second time when the build side
    // has run it already.
    if (!view.bDeviceStepDone) DeviceBuildStep(view);
}

// Does the part of a view's build that must run on the device thread: it collects the visible
// objects and, for the main view, surrounds that with shadow, texture and particle work. On
// another thread it returns with bDeviceStepDone unset, so the render side still runs it.
void Engine::DeviceBuildStep(RenderView& view)
{
    if (!IsDeviceThread())
        return;
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    const bool bMain = !view.Is(kViewIsReflection);
    const bool bShadows = GetRenderSettingsState().switches.bShadowmap;
    if (bMain) {
        if (bShadows && subsystems.pfnShadowPrepare) subsystems.pfnShadowPrepare(view);
        if (subsystems.pfnFrameHooksBuildBegin) subsystems.pfnFrameHooksBuildBegin();
        // One reading serves the whole step, so FrameUpdate below is reached only if a manager was
        // there. The reflection's step comes before the main one and uses the value latched a
        // frame earlier.
        m_bDtmLatched = g_pTextureManager && g_pTextureManager->IsDtmEnabled();
        if (g_pTextureManager) g_pTextureManager->FrameStep();
    }
    view.pMainQueue->SetShaderSlot(view.iShaderSlot);
    view.pBlendQueue->SetShaderSlot(view.iShaderSlot);
    FillObjectPass(view);
    if (subsystems.pMapData && subsystems.pfnCollectVisible && view.HasEye())
        subsystems.pfnCollectVisible(*subsystems.pMapData, view);
    m_objectPass.pView = nullptr;
    // Stepped after each view, so the reflection and the main view of one frame collect under
    // different uBuild numbers.
    m_buildCounter.Step();
    if (bMain) {
        if (bShadows && subsystems.pfnShadowBuildProjection) subsystems.pfnShadowBuildProjection(view);
        if (subsystems.pMapData && subsystems.pfnPrepareVisiblePatches)
            subsystems.pfnPrepareVisiblePatches(*subsystems.pMapData, view);
        if (m_bDtmLatched) g_pTextureManager->GetDtm().FrameUpdate();
        if (subsystems.pfnParticlesFrameStep) subsystems.pfnParticlesFrameStep(view);
        if (subsystems.pfnFrameHooksBuildEnd) subsystems.pfnFrameHooksBuildEnd();
    }
    view.bDeviceStepDone = true;
}

void Engine::FillObjectPass(RenderView& view)
{
    ObjectPass& pass = m_objectPass;
    pass.pView = &view;
    pass.uMode = uint32_t(view.iViewMode);
    pass.bReflection = view.Is(kViewIsReflection);
    pass.frustum = view.frustum;
    pass.eye = view.eye;
    pass.fLodFactor = view.camera.fLodFactor;
    pass.lightDirection = view.pContext->GetSunDirWorld();
    pass.uObjectPlaneMask = m_uObjectPlaneMask;
    pass.uBuild = m_buildCounter.Get();
    pass.uDeviceFrame = m_uFrames.load();
    pass.iGameTime = m_iFrameArg.load();
    pass.bShadowsOn = GetRenderSettingsState().switches.bShadowmap && m_pShadowmap;
    pass.bProjectedIdShadows = m_pShadowmap && m_pShadowmap->GetMode() == kShadowProjectedId;
    // Undoes the square BeginFrame stored: a range of 150 is kept as 22500 and handed on as 150.
    pass.fShadowRange = std::sqrt(m_fShadowRange2);
    pass.bTexturePriorities = m_bDtmLatched;
    pass.fTexturePriorityThreshold = m_fTexturePriorityThreshold;
    pass.fScreenWidth = m_fScreenWidth;
}

void Engine::RenderShadowPass()
{
    if (!GetRenderSettingsState().switches.bShadowmap)
        return;
    ApplyDefaultStates();
    RenderView& main = *(*m_pRenderPair)[0];
    SetCurrentView(&main);
    // The light's view replaces the camera's in the main view's own context and stays there, so
    // the main pass shows the scene as the light sees it.
    if (IsOn(g_varShowShadowmap))
        main.pContext->SetMatrix(kMatView, main.pContext->GetMatrix(kMatLightView));
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    if (subsystems.pfnShadowRender) subsystems.pfnShadowRender(main);
    SetCurrentView(nullptr);
}

void Engine::RenderMainPass()
{
    RenderView& main = *(*m_pRenderPair)[0];
    SetCurrentView(&main);
    main.Set(kViewRendering, true);
    ApplyDefaultStates();
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    if (subsystems.pfnCourierBeginFrame) subsystems.pfnCourierBeginFrame(main);
    m_pDevice->SetRenderTarget(0);
    RenderScene();
    // RenderScene has already done this before its transparent objects when the variable is on.
    if (!IsOn(g_varPostprocessBeforeTransparents)) RenderPostprocess();

    CallHooks(TOK::kRenderPointMainPass);
    if (subsystems.pfnDrawCodeRenderables) subsystems.pfnDrawCodeRenderables();
    GetDelayedRenderer()->Draw();
    if (subsystems.pfnDrawCourierLabels) subsystems.pfnDrawCourierLabels();
    DrawDebugRequests();

    // Called once before the interface is drawn and once after, with the flag telling the two
    // apart.
    ProcessScreenshotRequest(false);
    if (subsystems.pfnUiRender) subsystems.pfnUiRender();
    if (subsystems.pfnDrawCursor) subsystems.pfnDrawCursor();
    CallHooks(TOK::kRenderPointInterface);
    ProcessScreenshotRequest(true);

    m_pDevice->EndScene();
    FlushEntityChanges();
    SetCurrentView(nullptr);
    m_pDevice->Present();
    NoteFramePresented(true);
    main.Set(kViewRendering, false);
    main.Set(kViewRendered, true);
    m_bRendering = false;
    m_pacer.WaitForPresentation();
}

void Engine::ApplyDefaultStates()
{
    m_pDevice->ApplyStateBlock();
    // The variable counts thousandths, so -500 gives a bias of -0.5; it is set after the state
    // block so the block cannot overwrite it.
    m_pDevice->SetMipmapLodBias(static_cast<float>(g_varMipmapLodBias.Get()) * 0.001f);
}

void Engine::SetCamera(CameraParams& camera)
{
    // Only the pointer is kept, so the camera must live as long as the engine uses it.
    m_pCamera = &camera;
    if (m_pDevice) m_pDevice->SetCameraParams(&camera);
    UpdateCamera();
}

void Engine::UpdateCamera()
{
    if (!m_pCamera)
        return;
    m_pCamera->UpdateMatrices();
    m_pCamera->UpdateLodFactor(g_varFadeDistanceModifier.Get() * 0.01f);
    // Reaches the shared context alone; a view sees it through the copy BeginFrame makes.
    m_context.SetCamera(*m_pCamera);
    Particles::SetParticleCameraView(m_pCamera->view);
}

} // namespace GFX
