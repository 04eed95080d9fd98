#pragma once
// What the game asks of the render engine: the device test, the frame time,
// the frames with and without a realm, the hooks called at fixed points of a
// frame, the pending video mode, screenshots, and for the scripts the last
// frame's camera, picking under a screen position, textures' ids and the sky. The renderer implements it; until it exists,
// and in tests and runs without a display, the headless engine does.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crProgressiveLoad.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/App/appRenderSettings.h"

namespace TOK {

class Entity;
class GameObject;
class IMap;
struct RendererSceneValues;

// The world camera of the last rendered frame, in metres.
struct FrameCamera {
    D3DXMATRIX mView;
    D3DXMATRIX mProjection;
    float fNear = 0.0f;
    float fFar = 0.0f;
    D3DXVECTOR3 vEye;
};

// What a pick under a screen position takes as candidates: every object
// (grass turned into objects first), the visible selectable ones standing for
// their selection owners, or only walkable surfaces.
enum class PickFilter { eNone, eSelectable, eWalkable };

struct PickResult {
    // The terrain under the position; the unset point when the eye ray meets none.
    BAS::Point terrainPoint{0, 0, BAS::Point::kNoZ};
    GameObject* pNearest = nullptr;
    // The nearest hit object carrying gofEditorSelection.
    GameObject* pNearestEditorSelected = nullptr;
    // The nearest surface hit on an object, else the terrain point.
    BAS::Point hitPoint{0, 0, BAS::Point::kNoZ};
};

// Points of a frame at which the engine calls its hooks, in frame order.
inline constexpr int32_t kRenderPointFrameStart = 0;
inline constexpr int32_t kRenderPointReflectionTarget = 1;
inline constexpr int32_t kRenderPointReflectionScene = 2;
// Inside the shadow-map pass.
inline constexpr int32_t kRenderPointShadowBegin = 3;
inline constexpr int32_t kRenderPointShadowEnd = 4;
// Each scene render, after its depth clear, its opaque and its transparent part.
inline constexpr int32_t kRenderPointSceneStart = 5;
inline constexpr int32_t kRenderPointSceneOpaque = 6;
inline constexpr int32_t kRenderPointSceneTransparent = 7;
// After the main scene and post-processing.
inline constexpr int32_t kRenderPointMainPass = 8;
// After the interface and the cursor.
inline constexpr int32_t kRenderPointInterface = 9;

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
    // Rebuilds the dynamic texture pool when scripts or its variables asked
    // for it; the main loop runs it after the render variables, on its own
    // thread, before the frame. Nothing without dynamic textures.
    virtual void ServeDynamicTextureRequests() {}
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
    // The terrain's files of the map render data. Each body is the answer of
    // an engine without map render data: no flag, no request, no file. The
    // file calls take a realm folder ending in a separator, whose
    // "terrain.qpk" holds the files.
    // The display remap of terrain types changed: refresh their materials.
    virtual void MarkTerrainTypesChanged() {}
    // Save the baked texture into the folder at the next bake.
    virtual void RequestBakedTextureSave(const std::string& /*strFolder*/) {}
    virtual void LoadTerrainVertexCaches(const std::string& /*strFolder*/) {}
    virtual void SaveTerrainVertexCaches(const std::string& /*strFolder*/) {}
    virtual void LoadSplatTextures(const std::string& /*strFolder*/) {}
    virtual void SaveSplatTextures(const std::string& /*strFolder*/) {}
    virtual void LoadBakedTerrainTexture(const std::string& /*strFolder*/) {}
    // The baked terrain render target as an image; the extension (".jpg",
    // ".tga", ".png", ".bmp") picks the format, any other writes nothing.
    virtual void SaveBakedTerrainToFile(const std::string& /*strFile*/) {}
    virtual void RenderFrame(int32_t iGameTime) = 0;
    virtual void RenderFrameWithoutRealm() = 0;
    virtual void SetCursorFile(const std::string& strFile) = 0;
    // The mouse cursor, made once the window and the device exist; an engine
    // that draws nothing has none.
    virtual void CreateCursor() {}

    // The UI layer's line command, queued for the frame; points carry no
    // height. Until the UI layer exists nothing is drawn.
    virtual void DrawUILine(int32_t /*iX0*/, int32_t /*iY0*/, int32_t /*iX1*/, int32_t /*iY1*/, uint32_t /*uColour*/)
    {
    }
    // A video frame is queued in the UI layer: the loading loop then gives
    // the video its time instead of a loading step.
    virtual bool IsVideoQueued() const { return false; }

    // The game's camera (rows right, up, forward, the position in metres,
    // the scale), taken into the engine's camera once a frame after the
    // controller moved it.
    virtual void UpdateCamera(const std::array<float, 13>& /*state*/) {}
    // The scene values a new realm starts from; false without a renderer
    // that has them.
    virtual bool GetSceneDefaults(RendererSceneValues& /*values*/) const { return false; }

    // Screenshots, taken by a later frame; the file's extension picks the
    // format. The answer is whether the image will include the 2-D
    // interface. Each body is the answer of an engine that takes none.
    virtual bool RequestScreenshot(const std::string& /*strFile*/) { return false; }
    // No request pending and no tiled screenshot being assembled.
    virtual bool IsScreenshotWritten() const { return true; }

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

    // The loading screen's precache steps, which it runs outside developer
    // mode: the collecting step stays the engine's, the precache list's is
    // the caller's. Neither without a renderer.
    virtual BAS::IProgressiveLoad* GetPrecacheCacheStep() { return nullptr; }
    virtual std::unique_ptr<BAS::IProgressiveLoad> CreatePrecacheListStep() { return nullptr; }

    // The view and its picking, for the script functions. Each body is the
    // answer of an engine that draws nothing.
    //
    // The count of frames rendered.
    virtual uint32_t GetFrameNumber() const { return 0; }
    // The world camera's view and projection, near and far distances and eye
    // of the last rendered frame; false before one was rendered.
    virtual bool GetLastFrameCamera(FrameCamera& /*camera*/) const { return false; }
    // Added to the main camera's projection from the next frame on.
    virtual void SetCameraProjectionOffset(float /*fX*/, float /*fY*/) {}
    // The terrain point under the screen position: the eye ray stepped against
    // the terrain heights and refined with plane intersections.
    virtual BAS::Point PickTerrainPoint(int32_t /*iX*/, int32_t /*iY*/) const
    {
        return BAS::Point(0, 0, BAS::Point::kNoZ);
    }
    // The eye ray through the screen position against the surfaces of the
    // current realm's objects near the terrain point it meets.
    virtual PickResult PickAtScreenPos(int32_t /*iX*/, int32_t /*iY*/, PickFilter /*filter*/) { return {}; }
    // The texture registry's id of the texture, added on first use; -1 for
    // an empty name or an engine without textures.
    virtual int32_t FindOrAddTexture(const std::string& /*strName*/) { return -1; }
    // The texture manager's per-frame prefetch step, run by the engine's own
    // frame: registers and loads a pending skybox prefetch's textures and
    // calls FinishSkyboxPrefetch once the third has its data. Without
    // textures there is nothing to load: the prefetch is done at once.
    virtual void StepSkyboxPrefetch();
    // The name of the skybox the sky shows now, not the one pending in the
    // scene parameters.
    virtual std::string GetSkyName() const { return std::string(); }
    // The sky shows the named skybox, cross-fading over that many game
    // milliseconds (0: at once); nothing without a sky.
    virtual void SetSky(const std::string& /*strName*/, int32_t /*iFadeMs*/) {}
    // The loaded map's water surface shows the texture named name +
    // ".water.tga", cross-fading as the sky does; nothing without a map's water.
    virtual void SetWaterTexture(const std::string& /*strName*/, int32_t /*iFadeMs*/) {}

    // Immediate debug drawing into the scene, vertices in metres. A fill
    // batch takes triangles and blends them (source alpha over inverse source
    // alpha) with a depth bias of 0.00001; a line batch takes vertex pairs and
    // tests depth less-or-equal. Each starts from the identity world transform
    // and default vertex attributes, draws at its end and restores the states
    // it changed. Without a renderer nothing is drawn.
    enum class DebugBatch { eFill, eLines };
    virtual void BeginDebugBatch(DebugBatch /*kind*/, uint32_t /*uColour*/) {}
    // The colour of the batch's following vertices, 0xAARRGGBB.
    virtual void SetDebugColour(uint32_t /*uColour*/) {}
    virtual void AddDebugVertex(const D3DXVECTOR3& /*metres*/) {}
    // The vertices in order, as that many AddDebugVertex calls.
    virtual void AddDebugVertices(const D3DXVECTOR3* pMetres, size_t uCount)
    {
        for (size_t i = 0; i < uCount; ++i) AddDebugVertex(pMetres[i]);
    }
    virtual void EndDebugBatch() {}
    // A text label standing at the point in the world, in metres.
    virtual void AddDebugLabel(const D3DXVECTOR3& /*metres*/, const std::string& /*strText*/) {}
    // Before a frame it can draw: new billboard atlases when scripts asked
    // for them (g_bBillboardRequest); nothing without a renderer.
    virtual void GenerateBillboardAtlases() {}

    // What the developer reload asks of the renderer. Each body is the
    // answer of an engine that holds no render data, textures or UI images.
    //
    // Drops the render data of the entity's state, and with it the state's
    // meshes (and their animations) from their caches and the meshes'
    // materials, so the state is built again when next drawn; nothing
    // without render data.
    virtual void ReloadEntityRenderData(Entity& /*entity*/, int32_t /*iState*/, bool /*bMeshes*/,
                                        bool /*bMaterials*/)
    {
    }
    // The shadow-bias table reads the script table ShadowBias again; nothing
    // without one.
    virtual void ReloadShadowBias() {}
    // Destroys at once every render object queued for deletion after the frame.
    virtual void CollectAll() {}
    // Whether the UI layer holds an image of the path, looked up in lower case.
    virtual bool IsImageLoaded(const std::string& /*strPath*/) const { return false; }
    // Every UI image is read again and the atlas rebuilt at the next UI update.
    virtual void InvalidateImages() {}
    // The data's own fonts, which faces may name; the game adds them last at
    // set-up and removes them first at shutdown.
    virtual void LoadPrivateFonts() {}
    virtual void UnloadPrivateFonts() {}
    // The texture registry's id of the name, -1 when none; registers nothing.
    virtual int32_t FindTextureId(const std::string& /*strName*/) const { return -1; }
    // Releases the texture so that its next use loads it again; -1 is ignored.
    virtual void UnloadTexture(int32_t /*iTexture*/) {}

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
