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
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crStatsSender.h"
#include "GFX/Render/reEngineClock.h"
#include "GFX/Render/reGpuClass.h"
#include "GFX/Render/reRenderContext.h"
#include "GFX/Scene/gfxCameraParams.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxScreenshotRequest.h"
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

class CursorMarkerHook;
class CursorPickHook;
class IShadowBias;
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

class Engine final : public TOK::IRenderEngine {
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
    bool IsFrameWaitingForRenderThread() const override { return false; }
    void ApplyRenderVariables() override;
    void ServeDynamicTextureRequests() override;
    void ApplyPendingVideoMode() override { ChangeVideoMode(); }
    int32_t GetVideoModeState() const override { return m_videoMode.iState.load(); }
    void RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iColourBits, int32_t iRefreshRate,
                          int32_t iAntialiasing, bool bFullScreen) override;
    void InitScene() override { InitGame(); }
    void InitMap(TOK::IMap* pMain, TOK::IMap* pSmall) override;
    void ReleaseMapRenderData() override;
    void RenderFrame(int32_t iGameTime) override;
    void RenderFrameWithoutRealm() override;
    void SetCursorFile(const std::string& strFile) override { m_strCursor = strFile; }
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

    uint32_t GetFrameNumber() const override { return m_uFrames.load(); }
    bool GetLastFrameCamera(TOK::FrameCamera& camera) const override;
    // The offset is the camera's sub-pixel jitter, in the projection from the next frame.
    void SetCameraProjectionOffset(float fX, float fY) override;
    // By the file a name resolved to, the id registered last for it.
    int32_t FindOrAddTexture(const std::string& strName) override;
    void StepSkyboxPrefetch() override;
    std::string GetSkyName() const override;
    void SetSky(const std::string& strName, int32_t iFadeMs) override;
    int32_t FindTextureId(const std::string& strName) const override;
    void UnloadTexture(int32_t iTexture) override;
    BAS::Point PickTerrainPoint(int32_t iX, int32_t iY) const override;
    TOK::PickResult PickAtScreenPos(int32_t iX, int32_t iY, TOK::PickFilter filter) override;
    void BeginDebugBatch(DebugBatch kind, uint32_t uColour) override;
    void SetDebugColour(uint32_t uColour) override;
    void AddDebugVertex(const D3DXVECTOR3& metres) override;
    void EndDebugBatch() override;
    void ReloadShadowBias() override;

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

    void QueueEntityChange(TOK::GameObject& object);
    void CancelEntityChange(TOK::GameObject& object);
    void FlushEntityChanges();

    const EngineClock& GetClock() const { return m_clock; }
    // The tiled screenshot posts its samples here.
    RenderDevice* GetDevice() const { return m_pDevice.get(); }
    RenderContext& GetRenderContext() { return m_context; }
    CameraParams* GetCamera() const { return m_pCamera; }
    // Pair 0 is drawn every frame; with the two-thread frame the pairs take turns.
    RenderViewPair& GetRenderViews(size_t uPair) { return m_views[uPair]; }
    IShadowBias* GetShadowBias() const { return m_pShadowBias.get(); }
    bool IsHeightFogChanged() const { return m_bHeightFogChanged; }
    int32_t GetSceneTime() const { return m_iSceneTime; }
    const std::string& GetCursorFile() const { return m_strCursor; }
    // Render targets the video-memory limit keeps for the life of the process.
    size_t GetVideoMemoryTargetsKept() const { return m_videoMemoryTargets.size(); }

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
    void SetContextStartValuesStep();
    void CreateShadowBiasStep();
    void InitShadowBiasStep();
    void SetSamplerStatesStep();
    void RestartClockStep();
    void CreateRenderViewsStep();
    void InitSkyShaderStep();
    void CreateSkyStep();
    void DestroySkyStep();
    void ReleasePostprocessStep();
    void ReleaseParticlesStep();
    void DestroyRenderViewsStep();
    void ShutdownTrailsStep();
    // After Present: the frame count and the camera the frame was drawn with.
    // The texture set's reload when it changed, and the registry's frame step.
    void StepTextures();
    void NoteFramePresented(bool bWithCamera);
    void DestroyMeshModulesStep();
    void DestroyBufferListsStep();
    void ForgetStandardTexturesStep();
    void DestroyMaterialCacheStep();
    void DestroyShaderCacheStep();
    void DestroyTextureManagerStep();
    void ReleaseRenderContextStep();
    void ShutdownImmediateRendererStep();
    void DestroyShadowBiasStep();
    void DestroyDeviceStep();

    EngineClock m_clock;
    EngineSettings m_settings;
    std::unique_ptr<RenderDevice> m_pDevice;
    RenderContext m_context;
    std::unique_ptr<SimpleVertexBufferList> m_pVertexBuffers;
    std::unique_ptr<SimpleIndexBufferList> m_pIndexBuffers;
    CameraParams m_camera;
    RenderViewPair m_views[2];
    CameraParams* m_pCamera = nullptr;
    std::unique_ptr<CursorPickHook> m_pCursorPickHook;
    std::unique_ptr<CursorMarkerHook> m_pCursorMarkerHook;
    std::unique_ptr<IShadowBias> m_pShadowBias;
    int32_t m_iReservedTargets[2] = {-1, -1};
    BAS::CriticalSection m_renderObjectLock;
    std::unique_ptr<StatsSender> m_pStatsSender;
    std::vector<TOK::GameObject*> m_changedObjects;
    std::vector<int32_t> m_videoMemoryTargets;
    VideoModeRequest m_videoMode;
    DisplayAdapter m_adapter;
    TOK::FramePacer m_pacer;
    std::string m_strCursor;
    std::atomic<uint32_t> m_uFrames = 0;
    mutable std::mutex m_lastFrameLock;
    std::optional<TOK::FrameCamera> m_lastFrameCamera;
    int32_t m_iSceneTime = 0;
    bool m_bHeightFogChanged = false;
    bool m_bPauseRequested = false;
    bool m_bInitialised = false;
    bool m_bDone = false;
};

extern Engine* g_pEngine;

} // namespace GFX
