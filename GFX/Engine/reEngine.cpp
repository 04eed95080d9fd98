/*
 * Brings the renderer up and down through fixed tables of steps and serves the game's calls in
 * between. Init makes the window, the device and the caches that depend on it; InitGame adds the
 * particle renderer, the views and the sky; InitMap adds what one map's terrain needs, and Done
 * takes it all down. Optional parts are reached through the function table of GetFrameSubsystems,
 * which steps fill and clear. Video modes and objects about to lose their render object are
 * recorded under a lock and handled by a later call, ChangeVideoMode or FlushEntityChanges.
 */
#include "GFX/Engine/reEngine.h"

#include <algorithm>
#include <cstring>

#include "BAS/Core/crException.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Device/reTextureSeam.h"
#include "GFX/Engine/rePrecacheList.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Engine/reSceneParameters.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parProgressiveLoad.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Particles/parTerrain.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Render/rePrecache.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "GFX/Scene/gfxCodeRenderable.h"
#include "GFX/Scene/gfxCursorMarkers.h"
#include "GFX/Scene/gfxCursorPick.h"
#include "GFX/Scene/gfxEnginePostproc.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Scene/gfxTrails.h"
#include "GFX/Scene/reShadowBias.h"
#include "GFX/Terrain/trDecalBuffers.h"
#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Textures/reStandardTextures.h"
#include "GFX/Textures/reTextureManager.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptions.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/World/geTerrainException.h"
#include "GFX/Textures/txDtmVars.h"
#include "GFX/UI/gfxBillboardObjects.h"
#include "GFX/UI/gfxCourierText.h"
#include "GFX/UI/gfxDrawText.h"
#include "GFX/UI/gfxGenerateBillboards.h"
#include "GFX/UI/gfxMinimap.h"
#include "GFX/UI/uilFrame.h"

namespace GFX {

// Set by the constructor and cleared by the destructor. The hook functions below can be called
// with no engine alive, so they test it first.
Engine* g_pEngine = nullptr;

namespace {

constexpr const char* kNoAccelerator =
    "[[TOK_1651][You need a supported 3D hardware accelerator with a recent driver to play this game.\n"
    "See README.TXT file for list of supported chipsets.][]]";
// A target of 512 x 512 pixels at 4 bytes each takes 1,048,576 bytes, the 1 MB unit in which
// LimitVideoMemoryStep counts.
constexpr uint32_t kVideoMemoryTargetEdge = 512;

void KeepRenderObj(TOK::GameObject& object, bool bStopAnimation)
{
    if (g_pEngine) g_pEngine->DetachObjectRenderObj(object, bStopAnimation);
}

// The change queue holds raw pointers, so an object about to be forgotten must leave it first;
// otherwise FlushEntityChanges would follow a pointer to an object that may be gone.
void ForgetGameObject(TOK::GameObject& object)
{
    if (!g_pEngine)
        return;
    g_pEngine->CancelEntityChange(object);
    g_pEngine->ForgetObjectRender(object);
}

// Nothing is destroyed here. The object waits in the queue until FlushEntityChanges sets its
// render object to null.
void QueueRenderObjDestroy(TOK::GameObject& object)
{
    if (g_pEngine)
        g_pEngine->QueueEntityChange(object);
}

int32_t GetObjectVertexCount(TOK::GameObject& object)
{
    return g_pEngine ? int32_t(g_pEngine->GetObjectVertexCount(object)) : 0;
}

int32_t GetObjectTriangleCount(TOK::GameObject& object)
{
    return g_pEngine ? int32_t(g_pEngine->GetObjectTriangleCount(object)) : 0;
}

// The table lives as long as the process, and its address also tells the destructor whether the
// installed hooks are still these.
constexpr TOK::RendererHooks kRendererHooks = {KeepRenderObj, ForgetGameObject, QueueRenderObjDestroy,
                                               GetObjectVertexCount, GetObjectTriangleCount};

// GetStateRenderData is called for its effect of having the state's data ready; its result is
// dropped.
void BuildStateRenderData(TOK::Entity& entity, int32_t iState) { GetStateRenderData(entity, iState); }

} // namespace

// Needs neither window nor device: it only registers the engine with the game side and adds the
// two cursor hooks. Init must still run before anything can be drawn.
Engine::Engine() : m_pStatsSender(std::make_unique<StatsSender>())
{
    m_clock.uStartTick = Platform::GetTickCount();
    g_pEngine = this;
    g_pSceneEngine = this;
    SetRenderEngineRunning(true);
    TOK::g_pRendererHooks = &kRendererHooks;
    SetStateRenderDataBuilder(BuildStateRenderData);
    TOK::SetDisplayAdapter(&m_adapter);
    m_pCursorPickHook = std::make_unique<CursorPickHook>(m_camera);
    AddHook(m_pCursorPickHook.get());
    m_pCursorMarkerHook = std::make_unique<CursorMarkerHook>(m_camera);
    AddHook(m_pCursorMarkerHook.get());
}

Engine::~Engine()
{
    // Done runs while g_pEngine and the renderer hooks are still set, so a release that calls back
    // through them still finds the engine. The cursor hooks are removed next, in the reverse of
    // the order they were added, before their owners free them.
    Done();
    RemoveHook(m_pCursorMarkerHook.get());
    RemoveHook(m_pCursorPickHook.get());
    TOK::SetDisplayAdapter(nullptr);
    // A hook table that someone else has installed meanwhile is left in place, along with the
    // state builder.
    if (TOK::g_pRendererHooks == &kRendererHooks) {
        TOK::g_pRendererHooks = nullptr;
        SetStateRenderDataBuilder(nullptr);
    }
    if (g_pEngine == this) {
        g_pEngine = nullptr;
        SetRenderEngineRunning(false);
    }
    if (g_pSceneEngine == this)
        g_pSceneEngine = nullptr;
}

void Engine::ReadSettings(EngineSettings& settings, BAS::IIni& ini, const char* szSection)
{
    TOK::ReadRenderSettings(settings, ini, szSection);
}

// Runs the table strictly in order. An entry without a function is only noted by its name and the
// run goes on, while an exception leaves the loop and the later steps do not run.
void Engine::RunSteps(const Step* pSteps, size_t uCount)
{
    for (size_t i = 0; i < uCount; ++i) {
        if (pSteps[i].pfnRun)
            (this->*pSteps[i].pfnRun)();
        else
            NoteStepNotBuilt(pSteps[i].szName);
    }
}

// The order of the table carries the dependencies: the window comes before the device, the device
// before each step that hands out g_pD3DDevice, the texture manager before the standard textures,
// and the buffer lists before the mesh modules that take pointers to them. Failure shows as an
// exception, as from the window and device steps, since the only return value is true.
bool Engine::Init(const EngineSettings& settings)
{
    static constexpr Step kSteps[] = {
        {"the automatic render configuration", &Engine::ApplyRenderConfigStep},
        {"the main window", &Engine::CreateWindowStep},
        {"the render device", &Engine::CreateDeviceStep},
        {"the window's mode", &Engine::RecordModeStep},
        {"the immediate-mode renderer", &Engine::InitImmediateRendererStep},
        {"the texture manager", &Engine::CreateTextureManagerStep},
        {"the render context", &Engine::CreateRenderContextStep},
        {"the shader cache", &Engine::CreateShaderCacheStep},
        {"the standard textures", &Engine::LoadStandardTexturesStep},
        {"the material cache", &Engine::CreateMaterialCacheStep},
        {"the video-memory limit", &Engine::LimitVideoMemoryStep},
        {"the engine-wide buffer lists", &Engine::CreateBufferListsStep},
        {"the mesh modules", &Engine::CreateMeshModulesStep},
        {"the UI layer", &Engine::InitUiLayerStep},
        {"the render context's start values", &Engine::SetContextStartValuesStep},
        {"the shadow map", &Engine::CreateShadowmapStep},
        {"the shadow-bias table", &Engine::CreateShadowBiasStep},
        {"the point lights", &Engine::InitPointLightsStep},
    };
    m_settings = settings;
    // Clearing the flag lets Done work again when the engine is initialised a second time.
    m_bDone = false;
    // A step that throws leaves what the earlier ones made to Done.
    m_bInitialised = true;
    RunSteps(kSteps, std::size(kSteps));
    return true;
}

// Must follow a successful Init: the sampler step uses m_pDevice without a test, and the label
// step does nothing unless the shader cache exists. The shadow-bias table made in Init gets its
// values here.
bool Engine::InitGame()
{
    static constexpr Step kSteps[] = {
        {"the particle renderer", &Engine::CreateParticleRendererStep},
        {"the debug text drawer", &Engine::CreateDebugTextStep},
        {"the world-space debug labels", &Engine::InitCourierLabelsStep},
        {"the code renderables", &Engine::StartCodeRenderablesStep},
        {"the sky shader", &Engine::InitSkyShaderStep},
        {"the minimap", &Engine::InitMinimapStep},
        {"the render views", &Engine::CreateRenderViewsStep},
        {"the sky cylinder", &Engine::CreateSkyStep},
        {"the sampler states", &Engine::SetSamplerStatesStep},
        {"the shadow-bias values", &Engine::InitShadowBiasStep},
        {"the engine clock", &Engine::RestartClockStep},
    };
    RunSteps(kSteps, std::size(kSteps));
    SetCamera(m_camera);
    return true;
}

// Takes down what Init, InitGame and InitMap made, users before the things they use. Deferred
// deletions go first, while the managers they may need still stand, and the device goes last.
// Steps must cope with parts that were not made, because Init may have stopped halfway.
bool Engine::Done()
{
    static constexpr Step kSteps[] = {
        {"the deferred deletions", &Engine::CollectAll},
        {"the map render data", &Engine::DestroyMapRenderDataStep},
        {"the particle renderer", &Engine::DestroyParticleRendererStep},
        {"the particle manager", &Engine::ReleaseParticlesStep},
        {"the render views", &Engine::DestroyRenderViewsStep},
        {"the shadow map", &Engine::DestroyShadowmapStep},
        {"the shadow-bias table", &Engine::DestroyShadowBiasStep},
        {"the UI layer", &Engine::ShutdownUiLayerStep},
        {"the billboards", &Engine::ShutdownBillboardsStep},
        {"the minimap", &Engine::ShutdownMinimapStep},
        {"the sky", &Engine::DestroySkyStep},
        {"the mouse cursor", &Engine::ShutdownCursorStep},
        {"the code renderables", &Engine::StopCodeRenderablesStep},
        {"the trails", &Engine::ShutdownTrailsStep},
        {"the decals", &Engine::ShutdownDecalsStep},
        {"the post-processing", &Engine::ReleasePostprocessStep},
        {"the world-space debug labels", &Engine::ShutdownCourierLabelsStep},
        {"the debug text drawer", &Engine::DestroyDebugTextStep},
        {"the entity render data", &Engine::ReleaseEntityRenderDataStep},
        {"the mesh modules", &Engine::DestroyMeshModulesStep},
        {"the engine-wide buffer lists", &Engine::DestroyBufferListsStep},
        {"the standard textures", &Engine::ForgetStandardTexturesStep},
        {"the material cache", &Engine::DestroyMaterialCacheStep},
        {"the shader cache", &Engine::DestroyShaderCacheStep},
        {"the render context", &Engine::ReleaseRenderContextStep},
        {"the texture manager", &Engine::DestroyTextureManagerStep},
        {"the immediate-mode renderer", &Engine::ShutdownImmediateRendererStep},
        {"the render device", &Engine::DestroyDeviceStep},
    };
    // m_bInitialised stays true after a shutdown, so m_bDone is what turns the destructor's call
    // into nothing when Done has already been called.
    if (!m_bInitialised || m_bDone)
        return true;
    // Set before the steps run, so a call to Done from within a step, or after one that threw,
    // does not start the table again.
    m_bDone = true;
    RunSteps(kSteps, std::size(kSteps));
    return true;
}

// Answers -1 while there is no texture manager, as FindTextureId does for a lookup.
int32_t Engine::FindOrAddTexture(const std::string& strName)
{
    return g_pTextureManager ? g_pTextureManager->FindOrAddTexture(strName.c_str(), TextureKind::Standalone) : -1;
}

void Engine::StepSkyboxPrefetch()
{
    // Without a texture manager the step falls back to the interface's own version instead of
    // being skipped.
    if (g_pTextureManager) g_pTextureManager->StepSkyboxPrefetch();
    else TOK::IRenderEngine::StepSkyboxPrefetch();
}

std::string Engine::GetSkyName() const
{
    return GetSky() ? GetSky()->GetName() : std::string();
}

void Engine::SetSky(const std::string& strName, int32_t iFadeMs)
{
    if (SkyCylinder* pSky = GetSky()) pSky->SetSky(strName, iFadeMs);
}

void Engine::SetWaterTexture(const std::string& strName, int32_t iFadeMs)
{
    // The name is not remembered here, so a call made before InitMap has built the terrain
    // renderer has no effect.
    if (m_pMapData && m_pMapData->pTerrainRenderer) m_pMapData->pTerrainRenderer->SetWaterTexture(strName, iFadeMs);
}

void Engine::InitSkyShaderStep() { SkyCylinder::InitShader(); }

void Engine::StartCodeRenderablesStep()
{
    // The list is emptied before the draw function is installed, and on stopping the function goes
    // first, so frames between the two steps draw only what was added since the start.
    ResetCodeRenderables();
    GetFrameSubsystems().pfnDrawCodeRenderables = DrawCodeRenderables;
}

void Engine::StopCodeRenderablesStep()
{
    GetFrameSubsystems().pfnDrawCodeRenderables = nullptr;
    ResetCodeRenderables();
}

void Engine::CreateDebugTextStep()
{
    m_pDebugText = CDrawText::Create();
    m_pDebugText->SetPosition(5.0f, 90.0f);
}

void Engine::DestroyDebugTextStep() { m_pDebugText.reset(); }

// Reached from DestroyMapRenderDataStep as well as from its own entry in Done, so one shutdown
// runs it twice. BillboardObjects::Done therefore has to accept being called with nothing left to
// release.
void Engine::ShutdownBillboardsStep()
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pfnUpdateBillboards = nullptr;
    subsystems.pfnDrawBillboards = nullptr;
    BillboardObjects::Done();
}

// The passes read the view being drawn: the main view while the UI draws.
void Engine::InitMinimapStep()
{
    Minimap::Init();
    // The lambda captures nothing and looks up g_pEngine at each call, so the minimap gets the
    // view of that moment, or null once the engine is gone.
    Minimap::SetMainViewSource([]() -> RenderView* { return g_pEngine ? g_pEngine->GetCurrentView() : nullptr; });
}

void Engine::ShutdownMinimapStep()
{
    Minimap::SetMainViewSource(nullptr);
    Minimap::Done();
}

void Engine::InitCourierLabelsStep()
{
    // Without a shader cache both label functions stay null in the table, and frames pass over the
    // labels.
    if (!g_pShaderCache) return;
    CourierText::Init(*g_pShaderCache);
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pfnCourierBeginFrame = CourierText::BeginFrame;
    subsystems.pfnDrawCourierLabels = CourierText::Render;
}

void Engine::ShutdownCourierLabelsStep()
{
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pfnCourierBeginFrame = nullptr;
    subsystems.pfnDrawCourierLabels = nullptr;
    CourierText::Shutdown();
}

// Before the frame, once the device can draw: a pending request builds the atlases.
void Engine::GenerateBillboardAtlases()
{
    // The GFX:: prefix picks the free function; the bare name would find this method. New game
    // objects are made through the creator passed in, and without a device the request is left
    // alone.
    if (m_pDevice) GFX::GenerateBillboardAtlases(*m_pDevice, m_context, TOK::CreateGameObject);
}

void Engine::AddDebugLabel(const D3DXVECTOR3& metres, const std::string& strText)
{
    CourierText::AddLabel(metres, strText.c_str());
}

void Engine::CreateSkyStep() { CreateSky(); }

void Engine::DestroySkyStep() { DestroySky(); }

void Engine::ReleasePostprocessStep() { ReleasePostprocess(); }

int32_t Engine::FindTextureId(const std::string& strName) const
{
    return g_pTextureManager ? g_pTextureManager->FindTextureByFile(strName) : -1;
}

void Engine::UnloadTexture(int32_t iTexture)
{
    if (g_pTextureManager) g_pTextureManager->UnloadTexture(iTexture);
}

void Engine::ApplyRenderConfigStep()
{
    TOK::ApplyRenderConfig();
}

void Engine::CreateWindowStep()
{
    // A window that already exists is kept as it is, and the caption, icon and size in the
    // settings are not applied to it.
    if (BAS::Terminal::HasWindow())
        return;
    if (!BAS::RenderWindow::Init(m_settings.strCaption.c_str(), m_settings.iWindowIcon, m_settings.iWidth,
                                 m_settings.iHeight, m_settings.uWindowFlags))
        BAS_THROW(BAS::ExCritical, "RenderWindow::Init failed");
}

void Engine::CreateDeviceStep()
{
    m_pDevice = std::make_unique<RenderDevice>();
    // The device object is stored before its Init, so when this throws, Done still finds it and
    // destroys it.
    if (!m_pDevice->Init(m_settings.iWidth, m_settings.iHeight, m_settings.uDeviceFlags, m_settings.iRefreshRate))
        BAS_THROW(BAS::ExCritical, kNoAccelerator);
}

void Engine::RecordModeStep()
{
    // Whether the mode counts as full screen comes from one bit of the window flags, turned into a
    // bool here.
    BAS::Terminal::SetMode(m_settings.iWidth, m_settings.iHeight,
                           (m_settings.uWindowFlags & TOK::kWindowFullScreen) != 0);
}

void Engine::InitImmediateRendererStep()
{
    GrInit(g_pD3DDevice);
}

void Engine::ShutdownImmediateRendererStep()
{
    GrShutdown();
}

void Engine::InitPointLightsStep() { InitPointLights(); }

void Engine::CreateShadowBiasStep()
{
    m_pShadowBias = CreateShadowBias();
}

void Engine::InitShadowBiasStep()
{
    // The table was made in Init's steps; here it is initialised and then read. ReloadShadowBias
    // repeats only the read.
    if (!m_pShadowBias) return;
    m_pShadowBias->Init();
    m_pShadowBias->Read();
}

void Engine::DestroyShadowBiasStep()
{
    m_pShadowBias.reset();
}

void Engine::ReloadShadowBias()
{
    if (m_pShadowBias) m_pShadowBias->Read();
}

// Debug batches are immediate-mode batches of the vertex colour, testing depth.
void Engine::BeginDebugBatch(DebugBatch kind, uint32_t uColour)
{
    constexpr float kFillDepthBias = 0.00001f;
    GrResetState();
    GrSetDepthTest(true);
    // A fill batch is blended triangles and the other kind is unblended lines, so the caller's
    // vertices must come in threes or in twos to match.
    const bool bFill = kind == DebugBatch::eFill;
    GrSetAlphaBlend(bFill);
    GrBegin(kGrDiffuse, bFill ? kGrTriangleList : kGrLineList, true);
    GrColor(uColour);
    if (bFill && g_pD3DDevice) {
        uint32_t uBias;
        // Direct3D takes this render state as a 32-bit integer that holds the bits of a float.
        // Converting the value instead of copying its bytes would turn 0.00001 into 0 and drop the
        // bias.
        std::memcpy(&uBias, &kFillDepthBias, sizeof uBias);
        g_pD3DDevice->SetRenderState(D3DRS_DEPTHBIAS, uBias);
    }
}

void Engine::SetDebugColour(uint32_t uColour)
{
    GrColor(uColour);
}

void Engine::AddDebugVertex(const D3DXVECTOR3& metres)
{
    GrVertex(metres.x, metres.y, metres.z);
}

void Engine::AddDebugVertices(const D3DXVECTOR3* pMetres, size_t uCount)
{
    for (size_t i = 0; i < uCount; ++i) GrVertex(pMetres[i].x, pMetres[i].y, pMetres[i].z);
}

void Engine::EndDebugBatch()
{
    GrEnd();
}

// The device is handed to the low-level part before the Rebuild, which runs only when the manager
// was created with that feature enabled.
void Engine::CreateTextureManagerStep()
{
    CreateTextureManager(g_varUseDtm.Get() != 0);
    g_pTextureManager->LoadTextureSetAtlases();
    g_pTextureManager->GetLowLevel().SetDevice(g_pD3DDevice);
    if (g_pTextureManager->IsDtmEnabled()) g_pTextureManager->GetDtm().Rebuild();
    // The table is static because its address is handed over for use after this step returns. Its
    // three functions use g_pTextureManager without a test, so the table must be withdrawn before
    // the manager is destroyed.
    static const TextureIdCalls kRegistryCalls = {
        [](const std::string& strFile) { return g_pTextureManager->FindOrAddTexture(strFile.c_str(), TextureKind::Standalone); },
        [](int32_t iId) { g_pTextureManager->UnloadTexture(iId); },
        [](int32_t iId) { return g_pTextureManager->GetD3DTexture(iId); },
    };
    SetTextureIdCalls(&kRegistryCalls);
}

void Engine::CreateRenderContextStep()
{
    // The context is a member of the engine and not owned by the global pointer, which
    // ReleaseRenderContextStep therefore takes back in Done.
    SetCurrentRenderContext(&m_context);
}

void Engine::CreateShaderCacheStep()
{
    g_pShaderCache = new ShaderCache(GetHardwareSignature());
    g_pShaderCache->SetNamePrefix("shaders/");
    const uint32_t uPixelShader = GetPixelShaderVersion();
    ShaderSystem& system = GetShaderSystem();
    system.pDevice = g_pD3DDevice;
    system.strGpuClass = GetCurrentGpuClass().c_str();
    // Packs major and minor version into one decimal number: 0x0300 gives 3 * 10 + 0 = 30, and
    // 0x0201 gives 2 * 10 + 1 = 21.
    system.iPixelShaderVersion = static_cast<int32_t>((uPixelShader >> 8) * 10 + (uPixelShader & 0xFF));
    system.iShadowTechnique = -1;
    system.pSaveShaderState = &g_varSaveShaderState;
}

void Engine::LoadStandardTexturesStep()
{
    LoadStandardTextures();
}

void Engine::CreateMaterialCacheStep()
{
    g_pMaterialCache = new MaterialCache();
}

// A developer's stand-in for a smaller adapter: render targets of 1 MB are
// made until the adapter is full, then as many as the limit allows are
// given back and the rest kept for the life of the process.
void Engine::LimitVideoMemoryStep()
{
    // A setting of 0 means no limit, and outside developer mode the setting is ignored.
    if (!g_bDeveloper || m_settings.iMaxVideoMemoryMb == 0)
        return;
    RenderTargetDesc desc;
    desc.uColourWidth = desc.uColourHeight = kVideoMemoryTargetEdge;
    desc.uColourKind = 0;
    desc.uDepthKind = 0;
    desc.colourFormat = D3DFMT_A8R8G8B8;
    desc.strName = "artifical RT";
    // Two things end the loop: the first creation that fails, which means the adapter is full, or
    // the cap on the number of targets. The test after the loop tells them apart by the count.
    while (m_videoMemoryTargets.size() < kMaxVideoMemoryTargets) {
        const int32_t iTarget = m_pDevice->CreateRenderTarget(desc);
        if (iTarget < 0)
            break;
        m_videoMemoryTargets.push_back(iTarget);
    }
    // At the cap the adapter was never filled, so holding targets would not impose the limit. All
    // of them are given back.
    if (m_videoMemoryTargets.size() == kMaxVideoMemoryTargets) {
        BAS::Log(g_catRender, "** Setup of maximal VRAM failed: system can allocate more than 4Gb of VRAM?!\n");
        for (int32_t iTarget : m_videoMemoryTargets)
            m_pDevice->ReleaseRenderTarget(iTarget);
        m_videoMemoryTargets.clear();
    } else {
        // One target is freed for each megabyte of the limit. With 1000 targets made and a limit
        // of 256, 256 are freed and 744 stay; with 100 made, all 100 are freed. A negative limit
        // is raised to 0 and frees none.
        const size_t uFreed =
            std::min(m_videoMemoryTargets.size(), static_cast<size_t>(std::max(m_settings.iMaxVideoMemoryMb, 0)));
        for (size_t i = 0; i < uFreed; ++i) {
            m_pDevice->ReleaseRenderTarget(m_videoMemoryTargets.back());
            m_videoMemoryTargets.pop_back();
        }
        BAS::Log(g_catRender, "** Maximal VRAM succeded: %d RT-s allocated, %d RT-s freed (1 RT - 1mb)\n",
                 static_cast<int>(m_videoMemoryTargets.size()), static_cast<int>(uFreed));
    }
    // Filling the adapter ends in a creation that is meant to fail. Any failure it marked on the
    // device is cleared, because RenderFrameWithoutRealm draws nothing while that mark is set.
    m_pDevice->ClearDeviceFailed();
}

void Engine::CreateBufferListsStep()
{
    // The engine owns both lists and the mesh modules get raw pointers to them, so the lists must
    // outlive the modules.
    m_pVertexBuffers = std::make_unique<SimpleVertexBufferList>();
    m_pIndexBuffers = std::make_unique<SimpleIndexBufferList>();
}

void Engine::CreateMeshModulesStep()
{
    InitVertexMeshModule(g_pD3DDevice, m_pVertexBuffers.get(), m_pIndexBuffers.get());
    InitStaticMeshModule(g_pD3DDevice, m_pVertexBuffers.get(), m_pIndexBuffers.get());
    InitSkinMeshModule(g_pD3DDevice, m_pVertexBuffers.get(), m_pIndexBuffers.get());
    GrannyInit(g_pD3DDevice, m_pVertexBuffers.get(), m_pIndexBuffers.get());
}

void Engine::InitUiLayerStep()
{
    UIL::Init();
}

void Engine::ShutdownUiLayerStep()
{
    UIL::Shutdown();
}

void Engine::DestroyMeshModulesStep()
{
    // The reverse of the order in CreateMeshModulesStep. It must run before DestroyBufferListsStep
    // frees the lists the modules were given.
    GrannyDone();
    DoneSkinMeshModule();
    DoneStaticMeshModule();
    DoneVertexMeshModule();
}

void Engine::SetContextStartValuesStep()
{
    // Start values for a context that no scene has written to yet; ApplySceneParameters returns
    // without touching it while there is no realm. A density of 0 comes with a height-fog range
    // that runs from 1 down to 0.
    m_context.SetVector(kVecSunDirWorld, {0.0f, 0.0f, -1.0f, 1.0f});
    m_context.SetScalar(kScFogStart, 10.0f);
    m_context.SetScalar(kScFogEnd, 430.0f);
    m_context.SetScalar(kScHeightFogStart, 1.0f);
    m_context.SetScalar(kScHeightFogEnd, 0.0f);
    m_context.SetScalar(kScHeightFogDensity, 0.0f);
    m_context.SetScalar(kScShadowmapRange, 120.0f);
}

void Engine::SetSamplerStatesStep()
{
    m_pDevice->SetAnisotropy(g_varAnisotropy.Get());
    // The value -1 marks a slot that holds no target, and DestroyDeviceStep releases nothing for
    // it.
    m_iReservedTargets[0] = m_iReservedTargets[1] = -1;
}

void Engine::RestartClockStep()
{
    RestartClock();
    StepClock();
}

void Engine::CreateRenderViewsStep()
{
    for (RenderViewPair& pair : m_views) CreateRenderViews(pair);
}

void Engine::CreateParticleRendererStep() { CreateParticleRenderer(); }

void Engine::DestroyParticleRendererStep() { DestroyParticleRenderer(); }

void Engine::ReleaseParticlesStep()
{
    // The terrain belongs to the game, so the particles let go of it before their manager is
    // destroyed.
    Particles::AttachParticleTerrain(nullptr);
    Particles::DestroyParticleManager();
}

void Engine::DestroyRenderViewsStep()
{
    for (RenderViewPair& pair : m_views) DestroyRenderViews(pair);
}

void Engine::ShutdownTrailsStep()
{
    ShutdownTrails();
}

void Engine::ShutdownDecalsStep()
{
    ShutdownDecals();
}

void Engine::DestroyBufferListsStep()
{
    m_pIndexBuffers.reset();
    m_pVertexBuffers.reset();
}

void Engine::ForgetStandardTexturesStep()
{
    ForgetStandardTextures();
}

void Engine::DestroyMaterialCacheStep()
{
    delete g_pMaterialCache;
    g_pMaterialCache = nullptr;
}

// The pack is written as the cache goes; no effect is made after it.
void Engine::DestroyShaderCacheStep()
{
    delete g_pShaderCache;
    g_pShaderCache = nullptr;
    // Assigning an empty value clears the device pointer that CreateShaderCacheStep stored, which
    // would otherwise outlast the device destroyed a few steps later.
    GetShaderSystem() = {};
}

void Engine::DestroyTextureManagerStep()
{
    // The registry's functions go first, as they would use the manager without a test.
    SetTextureIdCalls(nullptr);
    DestroyTextureManager();
}

void Engine::ReleaseRenderContextStep()
{
    // Another context that has been made current since is left alone.
    if (GetCurrentRenderContext() == &m_context)
        SetCurrentRenderContext(nullptr);
}

void Engine::DestroyDeviceStep()
{
    // Targets go back to the device while it still exists. The device can also be null here, when
    // Init threw at the window step, and then the slots are only reset.
    for (int32_t& iTarget : m_iReservedTargets) {
        if (iTarget > 0 && m_pDevice)
            m_pDevice->ReleaseRenderTarget(iTarget);
        iTarget = -1;
    }
    for (int32_t iTarget : m_videoMemoryTargets)
        if (m_pDevice)
            m_pDevice->ReleaseRenderTarget(iTarget);
    m_videoMemoryTargets.clear();
    m_pDevice.reset();
    // The window is closed after the device that draws into it has gone.
    BAS::Terminal::Done();
    m_pCamera = nullptr;
}

bool Engine::TestDevice()
{
    return m_pDevice && m_pDevice->TestDevice();
}

bool Engine::IsDeviceFailed() const
{
    return m_pDevice && m_pDevice->IsDeviceFailed();
}

void Engine::ClearDeviceFailed()
{
    if (m_pDevice)
        m_pDevice->ClearDeviceFailed();
}

void Engine::ApplyRenderVariables()
{
    ApplyRenderSettingChanges(m_pDevice.get());
}

void Engine::ServeDynamicTextureRequests()
{
    if (g_pTextureManager) g_pTextureManager->GetDtm().Reset();
}

// Only records the mode; ChangeVideoMode carries it out later. A second request before then
// overwrites the first, so only the latest is applied.
void Engine::RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iColourBits, int32_t iRefreshRate,
                              int32_t iAntialiasing, bool bFullScreen)
{
    BAS::ScopedLock lock(&m_videoMode.lock);
    m_videoMode.iWidth = iWidth;
    m_videoMode.iHeight = iHeight;
    m_videoMode.iColourBits = iColourBits;
    m_videoMode.iRefreshRate = iRefreshRate;
    m_videoMode.iAntialiasing = iAntialiasing;
    m_videoMode.bFullScreen = bFullScreen;
    m_videoMode.iState = kVideoModePending;
}

void Engine::ChangeVideoMode()
{
    // This first test lets calls with nothing to do return without taking the lock. The state is
    // tested again under the lock, which is the test that decides.
    if (m_videoMode.iState != kVideoModePending || !m_pDevice)
        return;
    BAS::ScopedLock lock(&m_videoMode.lock);
    if (m_videoMode.iState != kVideoModePending)
        return;
    // A reference and not a copy, so the lock has to be held until the change is over. A
    // RequestVideoMode from another thread waits for that long.
    const VideoModeRequest& r = m_videoMode;
    BAS::Log(g_catRender, "ChangeVideoMode begin: %d x %d (%s)\n", r.iWidth, r.iHeight,
             r.bFullScreen ? "fullscreen" : "windowed");
    // The device is allowed to change mode only for the length of this one call.
    m_pDevice->SetModeChangeAllowed(true);
    const bool bChanged =
        m_pDevice->ChangeMode(r.bFullScreen, r.iAntialiasing, r.iWidth, r.iHeight, r.iColourBits, r.iRefreshRate);
    m_pDevice->SetModeChangeAllowed(false);
    if (bChanged) {
        m_videoMode.iState = kVideoModeDone;
        m_pDevice->ClearDeviceFailed();
    } else {
        m_videoMode.iState = kVideoModeFailed;
    }
    BAS::Terminal::SetMode(r.iWidth, r.iHeight, r.bFullScreen);
    BAS::Log(g_catRender, "ChangeVideoMode end.\n");
}

// Replaces the previous map's data with that of the session's current terrain. With no realm or
// terrain it only releases the old data and passes null terrain to the minimap and the particles.
void Engine::InitMap(TOK::IMap* pMain, TOK::IMap* pSmall)
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    TOK::Terrain* pTerrain = pRealm ? pRealm->GetTerrain() : nullptr;
    // Pending deletions and the old map's data go before the new data is created, so the memory
    // for two maps is not needed at once.
    CollectAll();
    DestroyMapRenderDataStep();
    if (pTerrain && m_pDevice) {
        // Built in a local pointer, so m_pMapData stays null until CreateMapRenderData has
        // returned.
        auto pData = std::make_unique<MapRenderData>();
        pData->pMainMap = pMain;
        pData->pSmallMap = pSmall;
        try {
            CreateMapRenderData(*pData, *pTerrain, *m_pDevice);
            m_pMapData = std::move(pData);
            InstallMapRenderData(*m_pMapData);
            Minimap::SetMapTextures(m_pMapData->iMinimapTarget, m_pMapData->pTerrainNormals);
        } catch (const TOK::ExTerrain& e) {
            GFX::ReleaseMapRenderData(*pData);
            BAS::Log(g_catRender, "The map is drawn without its terrain: %s\n", e.GetMessage().c_str());
        }
    }
    // The minimap, the billboards and the particles take the terrain itself, not its render data,
    // so they are also set up when creating that data has failed.
    Minimap::SetMap(pMain, pTerrain);
    if (pTerrain && pMain && m_pDevice) {
        BillboardObjects::Init(*pTerrain, *pMain);
        FrameSubsystems& subsystems = GetFrameSubsystems();
        subsystems.pfnUpdateBillboards = BillboardObjects::Update;
        subsystems.pfnDrawBillboards = BillboardObjects::Render;
    }
    Particles::AttachParticleTerrain(pTerrain);
}

// Goes further than InitMap's own cleanup: it also drops the post-processing and the render data
// of all entity states. The particles lose the terrain first.
void Engine::ReleaseMapRenderData()
{
    Particles::AttachParticleTerrain(nullptr);
    ReleasePostprocess();
    CollectAll();
    DestroyMapRenderDataStep();
    ReleaseAllStateRenderData();
}

// The billboards read the map and terrain the render data was made for.
void Engine::DestroyMapRenderDataStep()
{
    // The users of the map are detached before its data is freed. This comes ahead of the null
    // test because InitMap can set up the minimap and the billboards even when it ends with no
    // m_pMapData.
    ShutdownBillboardsStep();
    Minimap::SetMapTextures(-1, nullptr);
    Minimap::SetMap(nullptr, nullptr);
    if (!m_pMapData) return;
    UninstallMapRenderData();
    GFX::ReleaseMapRenderData(*m_pMapData);
    m_pMapData.reset();
}

void Engine::MarkTerrainTypesChanged()
{
    // Only leaves a mark in the map data for later work. Without a map there is nothing to mark
    // and the call is lost.
    if (m_pMapData) m_pMapData->uPendingJobs = 1;
}

void Engine::RequestBakedTextureSave(const std::string& strFolder)
{
    ServeOrQueueBakedRequest(BakedFileRequest::eSave, strFolder);
}

void Engine::LoadBakedTerrainTexture(const std::string& strFolder)
{
    ServeOrQueueBakedRequest(BakedFileRequest::eLoad, strFolder);
}

void Engine::SaveBakedTerrainToFile(const std::string& strFile)
{
    ServeOrQueueBakedRequest(BakedFileRequest::eSaveTarget, strFile);
}

// Served at once on the thread that owns the device, and queued from any other. A queued request
// carries only its kind and name, not the map data. With no map loaded the request is dropped.
void Engine::ServeOrQueueBakedRequest(BakedFileRequest kind, const std::string& strName)
{
    if (!m_pMapData) return;
    if (IsDeviceThread())
        ServeBakedFileRequest(*m_pMapData, kind, strName);
    else
        QueueBakedFileRequest(kind, strName);
}

void Engine::ReleaseEntityRenderDataStep() { ReleaseAllStateRenderData(); }

void Engine::ReloadEntityRenderData(TOK::Entity& entity, int32_t iState, bool bMeshes, bool bMaterials)
{
    ReloadStateRenderData(entity, iState, bMeshes, bMaterials);
}

void Engine::RestartClock()
{
    m_clock.Restart(Platform::GetTickCount());
}

void Engine::StepClock()
{
    m_clock.Step(Platform::GetTickCount());
}

void Engine::ApplySceneParameters()
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    // On this early return m_bHeightFogChanged keeps the value of the last call that got through.
    if (!pRealm || !pRealm->m_pSceneParams)
        return;
    SceneFrameTargets targets{m_context};
    targets.pDevice = m_pDevice.get();
    targets.pCamera = m_pCamera;
    targets.iWidth = BAS::Terminal::GetWidth();
    targets.iHeight = BAS::Terminal::GetHeight();
    targets.iAnimTime = TOK::g_pGameSession->GetAnimTime();
    // The terrain renderer is null here when the map is drawn without its terrain, so its user has
    // to allow for that.
    targets.pTerrain = m_pMapData ? m_pMapData->pTerrainRenderer.get() : nullptr;
    m_bHeightFogChanged = GFX::ApplySceneParameters(*pRealm->m_pSceneParams, m_iSceneTime, targets);
}

void Engine::ProcessScreenshotRequest(bool bAfterInterface)
{
    // Taking the request also removes it, so a request is served at one of the frame's two checks
    // and not at both. The device must exist, as it is used below without a test.
    const std::optional<Screenshot> shot = GetScreenshotRequest().TakeDue(bAfterInterface);
    if (!shot) return;
    if (shot->iKind == kScreenshotUpsampleSample)
        m_pDevice->AddUpsampleSample(shot->iX, shot->iY);
    else
        m_pDevice->SaveScreenshot(shot->strFile);
}

// A tiled screenshot is written only once its image is assembled.
bool Engine::IsScreenshotWritten() const
{
    // Also true when no screenshot was ever asked for, so the answer means something only after a
    // request has been made.
    return !GetScreenshotRequest().IsPending() && !(m_pDevice && m_pDevice->IsUpsampling());
}

// Draws a frame of just the interface and the cursor, for when there is no world to show. Nothing
// is drawn or counted while the device is absent or marked as failed.
void Engine::RenderFrameWithoutRealm()
{
    if (!m_pDevice || m_pDevice->IsDeviceFailed())
        return;
    StepClock();
    StepTextures();
    m_pDevice->BeginScene();
    m_pDevice->Clear(1 | 2 | 4);
    // A null entry means that part is not installed. The interface is updated before it is drawn,
    // and the cursor comes last so that it lies on top.
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    if (subsystems.pfnUiUpdate) subsystems.pfnUiUpdate();
    if (subsystems.pfnUiRender) subsystems.pfnUiRender();
    if (subsystems.pfnDrawCursor) subsystems.pfnDrawCursor();
    m_pDevice->EndScene();
    m_pDevice->Present();
    // False because no scene camera was used: the frame is counted, but GetLastFrameCamera goes on
    // answering with the last real scene's camera.
    NoteFramePresented(false);
    m_pacer.WaitForPresentation();
}

void Engine::StepTextures()
{
    if (!g_pTextureManager) return;
    // A changed texture set is reloaded before the manager's frame step, so the step already works
    // with the new set.
    g_pTextureManager->ReloadIfTextureSetChanged();
    g_pTextureManager->FrameStep();
}

void Engine::NoteFramePresented(bool bWithCamera)
{
    ++m_uFrames;
    if (!bWithCamera || !m_pCamera)
        return;
    // The camera is copied as a whole under the lock, so GetLastFrameCamera cannot read a view
    // from one frame with a projection from another.
    std::lock_guard lock(m_lastFrameLock);
    m_lastFrameCamera = TOK::FrameCamera{m_pCamera->view, m_pCamera->projection, m_pCamera->fNear, m_pCamera->fFar,
                                         m_pCamera->transform.P};
}

bool Engine::GetLastFrameCamera(TOK::FrameCamera& camera) const
{
    std::lock_guard lock(m_lastFrameLock);
    // False until a first frame with a camera has been presented, and the caller's camera is then
    // left untouched.
    if (!m_lastFrameCamera)
        return false;
    camera = *m_lastFrameCamera;
    return true;
}

void Engine::SetCameraProjectionOffset(float fX, float fY)
{
    m_camera.fJitterX = fX;
    m_camera.fJitterY = fY;
}

BAS::Point Engine::PickTerrainPoint(int32_t iX, int32_t iY) const
{
    return PickTerrainPointForGame(iX, iY, m_camera);
}

TOK::PickResult Engine::PickAtScreenPos(int32_t iX, int32_t iY, TOK::PickFilter filter)
{
    return PickAtScreenPosForGame(iX, iY, filter, m_camera);
}

void Engine::UpdateCamera(const std::array<float, 13>& state)
{
    // The 13 numbers are the three rotation rows in 0 to 8, the position in 9 to 11 and the scale
    // in 12. The overload without arguments then runs on the new transform.
    Transform& t = m_camera.transform;
    t.R0 = {state[0], state[1], state[2]};
    t.R1 = {state[3], state[4], state[5]};
    t.R2 = {state[6], state[7], state[8]};
    t.P = {state[9], state[10], state[11]};
    t.S = state[12];
    UpdateCamera();
}

bool Engine::GetSceneDefaults(TOK::RendererSceneValues& values) const
{
    values = SceneDefaultsFromVariables();
    return true;
}

std::unique_ptr<BAS::IProgressiveLoad> Engine::CreateParticleLoadStep()
{
    return std::make_unique<Particles::ParticleProgressiveLoad>();
}

void Engine::UpdateParticles()
{
    Particles::ParticlesUpdate();
}

void Engine::DeleteLiveParticles()
{
    Particles::EmptyLiveParticleSystems();
}

BAS::IProgressiveLoad* Engine::GetPrecacheCacheStep()
{
    // A pointer to the one shared cache, which the caller must not delete. The steps returned as
    // unique_ptr belong to the caller.
    return &GetPrecacheCache();
}

std::unique_ptr<BAS::IProgressiveLoad> Engine::CreatePrecacheListStep()
{
    return LoadPrecacheList();
}

// The queue keeps a raw pointer and does not look for duplicates; an object queued twice just has
// its render object set to null twice.
void Engine::QueueEntityChange(TOK::GameObject& object)
{
    BAS::ScopedLock lock(&m_renderObjectLock);
    m_changedObjects.push_back(&object);
}

void Engine::CancelEntityChange(TOK::GameObject& object)
{
    BAS::ScopedLock lock(&m_renderObjectLock);
    // Entries become null instead of being erased: each duplicate of the object goes and the
    // others keep their places. FlushEntityChanges skips the nulls.
    std::replace(m_changedObjects.begin(), m_changedObjects.end(), &object, static_cast<TOK::GameObject*>(nullptr));
}

void Engine::FlushEntityChanges()
{
    // The lock is held for the whole loop, so an object that another thread wants to queue or
    // cancel waits until the list has been worked through and emptied.
    BAS::ScopedLock lock(&m_renderObjectLock);
    for (TOK::GameObject* pObject : m_changedObjects) {
        if (pObject)
            pObject->SetRenderObj(nullptr);
    }
    m_changedObjects.clear();
}

} // namespace GFX
