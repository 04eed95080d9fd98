#pragma once
// What the game asks of the render engine: the device test, the frame time,
// the frames with and without a realm, the hooks called at fixed points of a
// frame, the pending video mode. The renderer implements it; until it exists,
// and in tests and runs without a display, the headless engine does.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TOK/App/appRenderSettings.h"

namespace BAS {
class IProgressiveLoad;
}

namespace TOK {

class IMap;
struct RendererSceneValues;

// Points of a frame at which the engine calls its hooks.
inline constexpr int32_t kRenderPointFrameStart = 0;
inline constexpr int32_t kRenderPointMainPass = 8;

class IRenderHook {
public:
    virtual ~IRenderHook() = default;
    virtual void OnRender(int32_t iPoint) = 0;
};

class IRenderEngine {
public:
    virtual ~IRenderEngine() = default;

    // Opens the window and the device; false when there is none to draw on.
    virtual bool Init(const RenderSettings& settings) = 0;
    virtual bool TestDevice() = 0;
    // Seconds the last frame took.
    virtual float GetFrameTime() const = 0;
    // "gfx.PauseRQ": the renderer wants the simulation to idle.
    virtual bool IsPauseRequested() const = 0;
    // A frame waits for the simulation thread to draw it ("gfx.RenderMT").
    virtual bool IsFrameWaitingForRenderThread() const = 0;
    virtual void ApplyRenderVariables() = 0;
    virtual void ApplyPendingVideoMode() = 0;
    // 0 once no change of video mode is pending.
    virtual int32_t GetVideoModeState() const = 0;
    // Carried out between two frames by ApplyPendingVideoMode; a later
    // request before then replaces an earlier one.
    virtual void RequestVideoMode(int32_t iWidth, int32_t iHeight, int32_t iColourBits, int32_t iRefreshRate,
                                  int32_t iAntialiasing, bool bFullScreen) = 0;
    virtual void InitScene() = 0;
    virtual void InitMap(IMap* pMain, IMap* pSmall) = 0;
    virtual void ReleaseMapRenderData() = 0;
    // The terrain's files of the map render data. Without map render data
    // there is no flag and no request; the file calls take a realm folder
    // ending in a separator, whose "terrain.qpk" holds the files.
    // The display remap of terrain types changed: refresh their materials.
    virtual void MarkTerrainTypesChanged() = 0;
    // Save the baked texture into the folder at the next bake.
    virtual void RequestBakedTextureSave(const std::string& strFolder) = 0;
    virtual void LoadTerrainVertexCaches(const std::string& strFolder) = 0;
    virtual void SaveTerrainVertexCaches(const std::string& strFolder) = 0;
    virtual void LoadSplatTextures(const std::string& strFolder) = 0;
    virtual void SaveSplatTextures(const std::string& strFolder) = 0;
    virtual void LoadBakedTerrainTexture(const std::string& strFolder) = 0;
    // The baked terrain render target as an image; the extension (".jpg",
    // ".tga", ".png", ".bmp") picks the format, any other writes nothing.
    virtual void SaveBakedTerrainToFile(const std::string& strFile) = 0;
    virtual void RenderFrame(int32_t iGameTime) = 0;
    virtual void RenderFrameWithoutRealm() = 0;
    virtual void SetCursorFile(const std::string& strFile) = 0;

    // The UI layer's line command, queued for the frame; points carry no
    // height. Until the UI layer exists nothing is drawn.
    virtual void DrawUILine(int32_t /*iX0*/, int32_t /*iY0*/, int32_t /*iX1*/, int32_t /*iY1*/, uint32_t /*uColour*/)
    {
    }

    // The game's camera (rows right, up, forward, the position in metres,
    // the scale), taken into the engine's camera once a frame after the
    // controller moved it.
    virtual void UpdateCamera(const std::array<float, 13>& /*state*/) {}
    // The scene values a new realm starts from; false without a renderer
    // that has them.
    virtual bool GetSceneDefaults(RendererSceneValues& /*values*/) const { return false; }

    // Set when the device failed to create a buffer or a render target; an
    // engine without a device never does.
    virtual bool IsDeviceFailed() const { return false; }
    virtual void ClearDeviceFailed() {}

    // Particles. The loading step runs after the class script and is the
    // caller's; null when the engine simulates no particles.
    virtual std::unique_ptr<BAS::IProgressiveLoad> CreateParticleLoadStep() = 0;
    // The particle clock, called by every working simulation pass outside GameLock.
    virtual void UpdateParticles() = 0;
    // Deletes every particle system instance when a game ends.
    virtual void DeleteLiveParticles() = 0;

    void AddHook(IRenderHook* pHook) { m_hooks.push_back(pHook); }
    void RemoveHook(IRenderHook* pHook) { std::erase(m_hooks, pHook); }

protected:
    void CallHooks(int32_t iPoint)
    {
        for (IRenderHook* pHook : m_hooks)
            pHook->OnRender(iPoint);
    }

private:
    std::vector<IRenderHook*> m_hooks;
};

using RenderEngineFactory = IRenderEngine* (*)();
// The renderer installs its factory; null returns to the headless engine.
void SetRenderEngineFactory(RenderEngineFactory pfnFactory);
IRenderEngine* CreateRenderEngine();

} // namespace TOK

extern TOK::IRenderEngine* g_pRenderEngine;
