#pragma once
// What the scene, the terrain and the particles ask of the one render engine
// while they build and draw a frame: its render context, camera and frame
// count, the shadow map and the shadow-bias sets, the scene's time and fog
// change, the object pass and collector, the object update and submission,
// the water targets, the render hooks and the clock. The engine derives from
// it, this base first; the rest it answers. The values read for every object
// on screen are kept here and read without a call: behind a virtual call, or
// with this base second, GCC stopped inlining the object submission's walk
// into its entry.
#include <atomic>
#include <cstdint>
#include <memory>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxObjectPass.h"
#include "Platform/D3D9/D3D9.h"

namespace TOK {
class GameObject;
}

namespace GFX {

struct CameraParams;
class IRenderObj;
class IShadowBias;
class RenderObjGC;
class Shadowmap;

class SceneEngine {
public:
    SceneEngine(const SceneEngine&) = delete;
    SceneEngine& operator=(const SceneEngine&) = delete;

    RenderContext& GetRenderContext() { return m_context; }
    CameraParams* GetCamera() const { return m_pCamera; }
    uint32_t GetFrameNumber() const { return m_uFrames.load(); }
    IShadowBias* GetShadowBias() const { return m_pShadowBias.get(); }
    // Null before its set-up step and after shutdown.
    Shadowmap* GetShadowmap() const { return m_pShadowmap.get(); }
    bool IsHeightFogChanged() const { return m_bHeightFogChanged; }
    int32_t GetSceneTime() const { return m_iSceneTime; }
    ObjectPass& GetObjectPass() { return m_objectPass; }

    virtual RenderObjGC& GetRenderObjGC() = 0;
    // True when the object or an attachment went into a queue.
    virtual bool UpdateObjectRender(TOK::GameObject& object, uint32_t uSubmitFlags, float fScale, float fMinFar) = 0;
    virtual bool SubmitRenderObject(IRenderObj* pObject, uint32_t uObjectFlags, uint32_t uSubmitFlags) = 0;
    virtual void CreateObjectRenderObj(TOK::GameObject& object) = 0;
    virtual IDirect3DTexture9* GetReflectionTexture() const = 0;
    virtual IDirect3DTexture9* GetRefractionTexture() const = 0;
    virtual void NotifyRenderHooks(int32_t iPoint) = 0;
    // The renderer's clock in whole milliseconds, wrapping in 32 bits.
    virtual int32_t GetClockMilliseconds() const = 0;

protected:
    SceneEngine();
    ~SceneEngine();

    RenderContext m_context;
    CameraParams* m_pCamera = nullptr;
    std::unique_ptr<IShadowBias> m_pShadowBias;
    std::unique_ptr<Shadowmap> m_pShadowmap;
    std::atomic<uint32_t> m_uFrames = 0;
    int32_t m_iSceneTime = 0;
    bool m_bHeightFogChanged = false;
    ObjectPass m_objectPass;
};

// The render engine while one exists; it sets and clears this itself.
extern SceneEngine* g_pSceneEngine;

} // namespace GFX
