#pragma once
// The one render engine: it reads its settings, creates the window, the
// device and the render-wide services in a fixed order and releases them in
// its own, carries the renderer's clock and camera, applies the scene each
// frame, and releases at the end of a frame the render objects of game
// objects that changed entity. Set-up, frames and shutdown each walk an
// ordered table of steps; a step whose subsystem is not built yet is skipped
// and said once in "Debug".
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reDeviceCallQueue.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Engine/gfxScreenshotRequest.h"
#include "GFX/Engine/reEngineClock.h"
#include "GFX/Scene/gfxBuildCounter.h"
#include "GFX/Scene/gfxObjectPass.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trBakedRequests.h"
#include "TOK/App/appFramePacer.h"
#include "TOK/App/appRenderEngine.h"

namespace BAS {
class IIni;
}

namespace TOK {
class GameObject;
class SceneParams;
}

namespace GFX {

class CDrawText;
class Cursor;
class CursorMarkerHook;
class CursorPickHook;
class IRenderObj;
struct MapRenderData;
class RenderDevice;
class SimpleVertexBufferList;
class SimpleIndexBufferList;

using EngineSettings = TOK::RenderSettings;

// The pending display-mode change; its state is 0 done, 1 pending, 2 failed.
struct VideoModeRequest {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iColourBits = 0;
    int32_t iRefreshRate = 0;
    int32_t iAntialiasing = 0;
    bool bFullScreen = false;
    BAS::CriticalSection lock;
    std::atomic<int32_t> iState{0};
};

inline constexpr int32_t kVideoModeDone = 0;
inline constexpr int32_t kVideoModePending = 1;
inline constexpr int32_t kVideoModeFailed = 2;

inline constexpr int32_t kMaxVideoMemoryTargets = 4096;

// The scene base comes first: see gfxSceneEngine.h.
class Engine final : public SceneEngine, public TOK::IRenderEngine {
public:
    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static void ReadSettings(EngineSettings& settings, BAS::IIni& ini, const char* szSection);

    // Failures end start-up with a critical error.
    bool Init(const EngineSettings& settings) override;
    bool InitGame();
    bool Done();

    bool TestDevice() override;
    float GetFrameTime() const override { return m_clock.fElapsedStep; }
    bool IsPauseRequested() const override { return m_bPauseRequested; }
    bool IsFrameWaitingForRenderThread() const override;
    void ApplyRenderVariables() override;
    void ServeDynamicTextureRequests() override;
    void ApplyPendingVideoMode() override { ChangeVideoMode(); }
    int32_t GetVideoModeState() const override { return m_videoMode.iState.load(); }
    void RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iColourBits, int32_t iRefreshRate,
                          int32_t iAntialiasing, bool bFullScreen) override;
    void InitScene() override { InitGame(); }
    // A terrain the quadtree refuses leaves the map without render data, logged.
    void InitMap(TOK::IMap* pMain, TOK::IMap* pSmall) override;
    void ReleaseMapRenderData() override;
    void MarkTerrainTypesChanged() override;
    // The realm's terrain pack files of the map render data; nothing between maps.
    // Made off the device thread, each is queued for the next pre-render.
    void LoadTerrainVertexCaches(const std::string& strFolder) override;
    void SaveTerrainVertexCaches(const std::string& strFolder) override;
    void LoadSplatTextures(const std::string& strFolder) override;
    void SaveSplatTextures(const std::string& strFolder) override;
    // Carried out at once on the device thread, else at the next pre-render.
    void RequestBakedTextureSave(const std::string& strFolder) override;
    void LoadBakedTerrainTexture(const std::string& strFolder) override;
    void SaveBakedTerrainToFile(const std::string& strFile) override;
    // Null between maps.
    MapRenderData* GetMapRenderData() const { return m_pMapData.get(); }
    void RenderFrame(int32_t iFrameArg) override;
    void RenderFrameWithoutRealm() override;
    // The cursor's image from the next frame on.
    void SetCursorFile(const std::string& strFile) override;
    void CreateCursor() override;
    // Null before CreateCursor and after Done.
    Cursor* GetCursor() const { return m_pCursor; }
    // The game's camera state into the engine camera, then UpdateCamera().
    void UpdateCamera(const std::array<float, 13>& state) override;
    bool RequestScreenshot(const std::string& strFile) override { return GetScreenshotRequest().RequestFile(strFile); }
    bool IsScreenshotWritten() const override;
    bool GetSceneDefaults(TOK::RendererSceneValues& values) const override;
    bool IsDeviceFailed() const override;
    void ClearDeviceFailed() override;

    std::unique_ptr<BAS::IProgressiveLoad> CreateParticleLoadStep() override;
    void UpdateParticles() override;
    void DeleteLiveParticles() override;
    BAS::IProgressiveLoad* GetPrecacheCacheStep() override;
    std::unique_ptr<BAS::IProgressiveLoad> CreatePrecacheListStep() override;

    uint32_t GetFrameNumber() const override { return SceneEngine::GetFrameNumber(); }
    bool GetLastFrameCamera(TOK::FrameCamera& camera) const override;
    // The offset is the camera's sub-pixel jitter, in the projection from the next frame.
    void SetCameraProjectionOffset(float fX, float fY) override;
    // By the file a name resolved to, the id registered last for it.
    int32_t FindOrAddTexture(const std::string& strName) override;
    void StepSkyboxPrefetch() override;
    std::string GetSkyName() const override;
    void SetSky(const std::string& strName, int32_t iFadeMs) override;
    void SetWaterTexture(const std::string& strName, int32_t iFadeMs) override;
    int32_t FindTextureId(const std::string& strName) const override;
    void UnloadTexture(int32_t iTexture) override;
    BAS::Point PickTerrainPoint(int32_t iX, int32_t iY) const override;
    TOK::PickResult PickAtScreenPos(int32_t iX, int32_t iY, TOK::PickFilter filter) override;
    void BeginDebugBatch(DebugBatch kind, uint32_t uColour) override;
    void SetDebugColour(uint32_t uColour) override;
    void AddDebugVertex(const D3DXVECTOR3& metres) override;
    void AddDebugVertices(const D3DXVECTOR3* pMetres, size_t uCount) override;
    void EndDebugBatch() override;
    void GenerateBillboardAtlases() override;
    // A courier label of this frame.
    void AddDebugLabel(const D3DXVECTOR3& metres, const std::string& strText) override;
    void ReloadShadowBias() override;
    bool IsImageLoaded(const std::string& strPath) const override;
    void InvalidateImages() override;
    void DrawUILine(int32_t iX0, int32_t iY0, int32_t iX1, int32_t iY1, uint32_t uColour) override;
    bool IsVideoQueued() const override;
    void LoadPrivateFonts() override;
    void UnloadPrivateFonts() override;

    // ---- The frame: build steps (views and their contents) and render steps
    // (passes and the present), on one thread or split between the
    // simulation thread (build) and the device thread (render).
    void BeginFrame();
    void PreRender(int32_t iFrameArg);
    void FinishBuild();
    // Fills the view's queues; only on the device thread, once per build.
    void DeviceBuildStep(RenderView& view);
    void RenderShadowPass();
    void RenderMainPass();
    void ApplyDefaultStates();
    void SetCamera(CameraParams& camera);
    void UpdateCamera();
    bool IsDeviceThread() const;
    bool IsTwoThreadMode() const { return m_bTwoThread.load(std::memory_order_acquire); }
    bool IsFrozen() const { return m_bFrozen.load(std::memory_order_acquire); }
    RenderViewPair* GetRenderPair() const { return m_pRenderPair; }
    RenderViewPair* GetBuildPair() const { return m_pBuildPair.load(std::memory_order_acquire); }
    RenderView* GetCurrentView() const { return m_pCurrentView; }
    const BuildCounter& GetBuildCounter() const { return m_buildCounter; }
    // Frames refused while the device is failed, since the last one drawn.
    static uint32_t GetFailedFrameCount();
    uint32_t GetObjectPlaneMask() const { return m_uObjectPlaneMask; }
    int32_t GetFrameArg() const { return m_iFrameArg; }

    // ---- The reflection view, the water targets and the scene render.
    void UpdateReflectionTarget();
    void UpdateRefractionTarget();
    void BuildReflectionView();
    void RenderReflection();
    // Draws the current view.
    void RenderScene();
    // Null returns to the main context.
    void SetCurrentView(RenderView* pView);
    IDirect3DTexture9* GetReflectionTexture() const override;
    IDirect3DTexture9* GetRefractionTexture() const override;
    int32_t GetReflectionTarget() const { return m_iReservedTargets[kReflectionTarget]; }
    int32_t GetRefractionTarget() const { return m_iReservedTargets[kRefractionTarget]; }

    void RestartClock();
    void StepClock();
    // The current realm's scene at the frame's scene time; nothing without a realm.
    void ApplySceneParameters();
    // Carries out a pending video-mode request.
    void ChangeVideoMode();
    // The main pass's check before (false) or after (true) the interface:
    // a request due there is taken. No image writer is built yet, so it is
    // dropped with a "GFX" line.
    void ProcessScreenshotRequest(bool bAfterInterface);

    // Game objects' render objects, made on demand (gfxObjectRenderObjs.cpp).
    // Null before the first presented frame, without a camera, or out of view.
    IRenderObj* UpdateObjectRenderObj(TOK::GameObject& object);
    // The mesh counts, the render object made first when there is none.
    uint32_t GetObjectTriangleCount(TOK::GameObject& object);
    uint32_t GetObjectVertexCount(TOK::GameObject& object);
    // Takes the render object from the object and queues what it drew for
    // deletion; bStopParticles lets a particle system finish what is alive.
    void DetachObjectRenderObj(TOK::GameObject& object, bool bStopParticles);
    // The state is built again at its next use.
    void ReloadEntityRenderData(TOK::Entity& entity, int32_t iState, bool bMeshes, bool bMaterials) override;

    void QueueEntityChange(TOK::GameObject& object);
    void CancelEntityChange(TOK::GameObject& object);
    void FlushEntityChanges();

    const EngineClock& GetClock() const { return m_clock; }
    int32_t GetClockMilliseconds() const override { return m_clock.iMilliseconds; }
    // The tiled screenshot posts its samples here.
    RenderDevice* GetDevice() const { return m_pDevice.get(); }
    // Pair 0 is drawn every frame; with the two-thread frame the pairs take turns.
    RenderViewPair& GetRenderViews(size_t uPair) { return m_views[uPair]; }
    void NotifyRenderHooks(int32_t iPoint) override { CallHooks(iPoint); }
    // Null before InitGame and after Done.
    CDrawText* GetDebugText() const { return m_pDebugText.get(); }
    // Render targets the video-memory limit keeps for the life of the process.
    size_t GetVideoMemoryTargetsKept() const { return m_videoMemoryTargets.size(); }

    // Game objects on screen: the deferred deletion of their render objects,
    // their update and submission into the device-step view, and the
    // requests made off the device thread (gfxObjectRender*.cpp).
    RenderObjGC& GetRenderObjGC() override { return m_objectRender.gc; }
    void CollectAll() override { m_objectRender.gc.CollectAll(); }
    bool UpdateObjectRender(TOK::GameObject& object, uint32_t uSubmitFlags, float fScale, float fMinFar) override;
    bool SubmitRenderObject(IRenderObj* pObject, uint32_t uObjectFlags, uint32_t uSubmitFlags) override;
    void CreateObjectRenderObj(TOK::GameObject& object) override;
    // The pre-render's replay of the updates asked for off the device thread.
    void ReplayDeferredObjectUpdates();
    size_t GetDeferredObjectUpdateCount();
    // The collector's entry and the pending updates naming the object.
    void ForgetObjectRender(TOK::GameObject& object);
    // The main thread is the device thread; tests may name another.
    void SetDeviceThread(std::thread::id id) { m_objectRender.deviceThread = id; }

private:
    class StatsSender : public BAS::StatsSender {
    public:
        StatsSender() : BAS::StatsSender(201) {}
        std::string& GetText(std::string& strText, float, uint32_t) override { return strText = {}; }
    };

    struct Step {
        const char* szName;
        void (Engine::*pfnRun)();
    };
    void RunSteps(const Step* pSteps, size_t uCount);

    void ApplyRenderConfigStep();
    void CreateWindowStep();
    void CreateDeviceStep();
    void RecordModeStep();
    void InitImmediateRendererStep();
    void CreateTextureManagerStep();
    void CreateRenderContextStep();
    void CreateShaderCacheStep();
    void LoadStandardTexturesStep();
    void CreateMaterialCacheStep();
    void LimitVideoMemoryStep();
    void CreateBufferListsStep();
    void CreateMeshModulesStep();
    void InitUiLayerStep();
    void SetContextStartValuesStep();
    void CreateShadowmapStep();
    void CreateShadowBiasStep();
    void InitPointLightsStep();
    void InitShadowBiasStep();
    void SetSamplerStatesStep();
    void RestartClockStep();
    void CreateRenderViewsStep();
    void InitSkyShaderStep();
    void CreateSkyStep();
    void DestroySkyStep();
    void ShutdownCursorStep();
    void ShutdownUiLayerStep();
    void ReleasePostprocessStep();
    void CreateParticleRendererStep();
    void DestroyParticleRendererStep();
    void ReleaseParticlesStep();
    void DestroyRenderViewsStep();
    void ShutdownTrailsStep();
    void StartCodeRenderablesStep();
    void CreateDebugTextStep();
    void DestroyDebugTextStep();
    void InitCourierLabelsStep();
    void ShutdownCourierLabelsStep();
    void ShutdownBillboardsStep();
    void InitMinimapStep();
    void ShutdownMinimapStep();
    void StopCodeRenderablesStep();
    void ShutdownDecalsStep();
    // After Present: the frame count and the camera the frame was drawn with.
    // The texture set's reload when it changed, and the registry's frame step.
    void StepTextures();
    void NoteFramePresented(bool bWithCamera);
    void ReleaseEntityRenderDataStep();
    void DestroyMapRenderDataStep();
    void ServeOrQueueBakedRequest(BakedFileRequest kind, const std::string& strName);
    void DestroyMeshModulesStep();
    void DestroyBufferListsStep();
    void ForgetStandardTexturesStep();
    void DestroyMaterialCacheStep();
    void DestroyShaderCacheStep();
    void DestroyTextureManagerStep();
    void ReleaseRenderContextStep();
    void ShutdownImmediateRendererStep();
    void DestroyShadowmapStep();
    void DestroyShadowBiasStep();
    void DestroyDeviceStep();

    // At once on the device thread, else queued for the next pre-render.
    void RunOnDeviceThread(std::function<void()> fnCall);
    DeviceCallQueue m_deviceCalls;

    // ---- The frame's state.
    static constexpr size_t kReflectionTarget = 0;
    static constexpr size_t kRefractionTarget = 1;
    void RunDeviceStepOnce(RenderView& view);
    // What the object update and submission read of the view being filled.
    void FillObjectPass(RenderView& view);
    bool WaitForBuiltScene();
    // The water target at the slot: kept while wanted at its size, else released.
    void UpdateWaterTarget(size_t uSlot, bool bWanted, uint32_t uPercent, bool bDepth);
    void DrawDepthDisplay();
    RenderViewPair* m_pRenderPair = nullptr;
    std::atomic<RenderViewPair*> m_pBuildPair = nullptr;
    RenderView* m_pCurrentView = nullptr;
    std::atomic<bool> m_bTwoThread = false;
    std::atomic<bool> m_bBuildRequested = false;
    std::atomic<bool> m_bBuilding = false;
    std::atomic<bool> m_bFrozen = false;
    std::atomic<bool> m_bPauseLatched = false;
    bool m_bRendering = false;
    bool m_bDtmLatched = false;
    BuildCounter m_buildCounter;
    // The device thread's last argument: the game time of the main loop.
    std::atomic<int32_t> m_iFrameArg = 0;
    uint32_t m_uObjectPlaneMask = 0;
    // The main context's shadow range squared, taken at every frame begin.
    float m_fShadowRange2 = 0.0f;
    float m_fTexturePriorityThreshold = 0.0f;
    float m_fScreenWidth = 0.0f;

    EngineClock m_clock;
    EngineSettings m_settings;
    std::unique_ptr<RenderDevice> m_pDevice;
    std::unique_ptr<SimpleVertexBufferList> m_pVertexBuffers;
    std::unique_ptr<SimpleIndexBufferList> m_pIndexBuffers;
    CameraParams m_camera;
    RenderViewPair m_views[2];
    std::unique_ptr<CursorPickHook> m_pCursorPickHook;
    std::unique_ptr<CursorMarkerHook> m_pCursorMarkerHook;
    // Placed at (5, 90); what it shows is set by whoever keeps the engine.
    std::unique_ptr<CDrawText> m_pDebugText;
    std::unique_ptr<MapRenderData> m_pMapData;
    int32_t m_iReservedTargets[2] = {-1, -1};
    BAS::CriticalSection m_renderObjectLock;
    std::unique_ptr<StatsSender> m_pStatsSender;
    std::vector<TOK::GameObject*> m_changedObjects;
    std::vector<int32_t> m_videoMemoryTargets;
    VideoModeRequest m_videoMode;
    DisplayAdapter m_adapter;
    TOK::FramePacer m_pacer;
    Cursor* m_pCursor = nullptr;
    mutable std::mutex m_lastFrameLock;
    std::optional<TOK::FrameCamera> m_lastFrameCamera;
    // Read by the main loop and the simulation thread.
    std::atomic<bool> m_bPauseRequested = false;
    bool m_bInitialised = false;
    bool m_bDone = false;

    struct DeferredObjectUpdate {
        TOK::GameObject* pObject;
        uint32_t uSubmitFlags;
        float fScale;
        float fMinFar;
    };
    struct ObjectRenderState {
        RenderObjGC gc;
        BAS::CriticalSection deferredLock;
        std::vector<DeferredObjectUpdate> deferred;
        std::thread::id deviceThread = std::this_thread::get_id();
    };
    ObjectRenderState m_objectRender;
};

extern Engine* g_pEngine;

} // namespace GFX
