#pragma once
// A render object: one drawable thing of the scene. It keeps the placement
// and world sphere, the context flags that choose its operations' shader
// variants, an opacity, and the bookkeeping of the frame pipeline, the
// terrain's object grid and the deferred deletion. Its render operations do
// the drawing; the object pushes flags, parameters and callbacks down to
// every one of them. Nothing here is deleted at once by its owner: the
// deferred-deletion collector keeps a frame in flight from drawing a
// deleted object.
#include <cstdint>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/gfxTransform.h"
#include "GFX/Render/reRenderOp.h"
#include "TOK/World/geRenderObj.h"

namespace TOK {
class GameObject;
}

namespace GFX {

class IMesh;
class IRenderAnim;
class Material;
class RenderQueue;

// Type ids of the concrete classes.
inline constexpr uint32_t kSkinMeshRenderObjId = 0x9C1;
inline constexpr uint32_t kStaticMeshRenderObjId = 0x9DAD;
inline constexpr uint32_t kVertexMeshRenderObjId = 0x1111;
inline constexpr uint32_t kTrailRenderObjId = 0x2BA;
inline constexpr uint32_t kTerrainDecalRenderObjId = 0x2BB;
inline constexpr uint32_t kGrassRenderObjId = 0x3F8A;
inline constexpr uint32_t kGrannyRenderObjId = 0x5A31;
inline constexpr uint32_t kParRenderObjId = 0x2A9;
inline constexpr uint32_t kGameRenderObjId = 0x6A4E;

inline constexpr int32_t kNotInGrid = -1;
// The terrain slot of an object in no patch's object list.
inline constexpr uint32_t kNoTerrainSlot = 0xFFFFFFFFu;
inline constexpr int32_t kNotCollected = -1;

class IRenderObj : public TOK::IRenderObj {
public:
    IRenderObj();
    ~IRenderObj() override = default;
    IRenderObj(const IRenderObj&) = delete;
    IRenderObj& operator=(const IRenderObj&) = delete;

    int32_t GetCurrentLOD() override { return -1; }
    void GetSpotPos(int32_t, BAS::Point&, int32_t) override {}
    bool GetBoundingBox(BAS::Point&, BAS::Point&) override { return false; }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }

    virtual void SetMesh(const BAS::RCPtr<IMesh>& pMesh) = 0;
    // What the times mean is the concrete class's: now, the start, a blend time.
    virtual void SetAnim(const BAS::RCPtr<IRenderAnim>&, uint32_t, uint32_t, uint32_t) {}
    virtual void AdvanceTime(uint32_t) {}
    virtual void SetAnimSpeed(int32_t) {}
    virtual void SetMaterial(const BAS::RCPtr<Material>& pMaterial) = 0;
    // Adds the object's operations to the queue.
    virtual void Submit(RenderQueue* pQueue) = 0;
    // The world sphere from the local one and the world matrix as it stands.
    virtual void Update();
    virtual void OnSubmitted() {}
    // Once a frame before the first submission.
    virtual void PrepareRender() {}
    // Looks the parameter handles of every operation up again when an
    // effect was released since the last call; otherwise one comparison.
    virtual void Touch();
    virtual uint32_t GetAnimDuration() { return 0; }
    virtual bool IsNoShadowCast() = 0;
    // Centre and radius, object space.
    virtual const float* GetLocalSphere() = 0;
    // Minimum and maximum corners, object space.
    virtual const float* GetLocalBox() = 0;
    virtual void UpdateWorldMatrix() { m_world = TransformToMatrix(m_transform); }
    // Every operation follows, in order, when the flags change.
    virtual void SetShaderFlags(uint32_t uFlags)
    {
        if (uFlags != m_uContextFlags) PassShaderFlagsToOps(uFlags);
    }
    virtual int32_t FindBone(BAS::StringKey) { return -1; }
    virtual void GetBoneTransform(int32_t, D3DXMATRIX*) {}
    virtual uint32_t GetOpCount() = 0;
    virtual IRenderOp* GetOp(uint32_t uIndex) = 0;
    virtual void SetOpacity(float fOpacity) { m_fOpacity = fOpacity; }
    virtual float GetOpacity() { return m_fOpacity; }
    virtual float GetEffectiveOpacity() = 0;
    virtual bool IsTransparent() = 0;
    virtual int32_t SetGridLocation(int32_t iLocation) { return m_iGridLocation = iLocation; }
    virtual int32_t GetGridLocation() { return m_iGridLocation; }
    virtual uint32_t GetTypeId() = 0;
    // Where the terrain's per-patch object lists hold the object: list
    // index << 16 | patch x << 8 | patch y.
    void SetTerrainSlot(uint32_t uSlot) { m_uTerrainSlot = uSlot; }
    uint32_t GetTerrainSlot() const { return m_uTerrainSlot; }

    // An operation that holds twelve bindings already is skipped. The value
    // is read at every draw, so it must live as long as the object; the
    // handles wait for RebindOpParamHandles or a shader change.
    void AddShaderParamToOps(BAS::StringKey name, uint32_t uKind, const void* pValue, uint32_t uCount);
    void RebindOpParamHandles();
    void SetOpCallback(IRenderObjCallback* pCallback);
    void SetOpDistance(float fDistance);
    void SetOpSize(float fSize);
    // For each operation, its material's textures; the frame calls it for visible objects.
    void SetOpTexturePriority(float fPriority);

    uint32_t GetShaderFlags() const { return m_uContextFlags; }
    uint32_t GetEffectGenerationSeen() const { return m_uEffectGeneration; }
    const Transform& GetTransform() const { return m_transform; }
    Transform& GetTransform() { return m_transform; }
    const Sphere& GetWorldSphere() const { return m_worldSphere; }
    const D3DXMATRIX& GetWorldMatrix() const { return m_world; }

    // Bookkeeping the frame pipeline, the object grid and the collector keep.
    int32_t m_iVisible = 1;
    int32_t m_iCollectorIndex = kNotCollected;
    uint32_t m_uLastDrawnFrame = 0;
    int32_t m_iUseCount = 0;
    float m_fDistanceRatio = 0.0f;
    uint32_t m_uVisitStamp = 1;
    // The owning game object's flag word, copied by the game render object.
    uint32_t m_uOwnerFlags = 0;
    // Counts the render objects made in the process: an identity that repeats from run to run.
    const uint32_t m_uCreationNumber;

private:
    void PassShaderFlagsToOps(uint32_t uFlags);

    // What every frame reads of an object at rest comes first, with the
    // bookkeeping above: the sphere, flags, opacity and world matrix. The
    // transform is read only when the object moves.
    Sphere m_worldSphere{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_uContextFlags = kInitialContextFlags;
    float m_fOpacity = 1.0f;
    D3DXMATRIX m_world;
    Transform m_transform;
    uint32_t m_uEffectGeneration;
    int32_t m_iGridLocation = kNotInGrid;
    uint32_t m_uTerrainSlot = kNoTerrainSlot;
};

// Metres from the camera to the object's drawn position at its own clock.
float GetGameObjectCameraDistance(TOK::GameObject& object, const CameraParams& camera);

// Render objects made while the render engine runs start from the current
// effect generation, those made without one from 0. The engine says so as
// it comes and goes.
void SetRenderEngineRunning(bool bRunning);

} // namespace GFX
