#pragma once
// The render object of a model: one operation per mesh of the model. A rigid
// model draws its quantised buffers with the dequantisation folded into the
// world matrix. A skinned one instantiates the model, plays an animation on
// it through a control, cross-fades from the previous control over a blend
// time, samples the skeleton once a frame into its world pose, and each
// operation uploads the bones its mesh is bound to as 4x3 rows.
//
// The object holds counted references to its mesh and animation, so an
// object waiting for deferred deletion never outlives the runtime data its
// instance, controls and bindings point into.
#include <cstdint>
#include <memory>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reGrannyAnim.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"
#include "Platform/Models/Granny.h"

namespace GFX {

class GrannyRenderObj final : public IRenderObj {
public:
    class RenderOp final : public IRenderOp {
    public:
        void SetParams(Shader* pShader, uint32_t uSlot) override;
        void SetBatchParams(Shader* pShader, uint32_t uSlot) override;
        void SetInstanceParams(Shader* pShader, uint32_t uSlot) override;
        void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex, uint32_t* pIndexCount,
                          uint32_t* pPrimitiveType) override;
        void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
        IDirect3DVertexDeclaration9* GetVertexDecl() override { return m_pRecord->pDecl; }
        void GetSortKey(uint64_t* pKey) override { *pKey = GetStoredSortKey(); }
        uint32_t GetMaxInstances() override;
        void AddUser() override { ++m_pObject->m_iUseCount; }
        void RemoveUser() override { --m_pObject->m_iUseCount; }
        bool IsTransparent() override { return m_pObject->GetEffectiveOpacity() < 1.0f; }
        ~RenderOp() override;

        const GrannyMeshRecord& GetRecord() const { return *m_pRecord; }
        const granny_mesh_binding* GetBinding() const { return m_pBinding; }
        // Dequantisation times world without a binding; the world alone with one.
        D3DXMATRIX ObjectMatrix() const;

    private:
        friend class GrannyRenderObj;
        void SetUnpackCoef(Shader* pShader) const;
        void UploadPalette(Shader* pShader) const;

        GrannyRenderObj* m_pObject = nullptr;
        const GrannyMeshRecord* m_pRecord = nullptr;
        granny_mesh_binding* m_pBinding = nullptr;
    };

    GrannyRenderObj() = default;
    ~GrannyRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>& pMesh) override;
    // Times in milliseconds: the clock now, the animation's start, the cross-fade.
    void SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart, uint32_t uBlendTime) override;
    void AdvanceTime(uint32_t uNow) override { m_iCurrentTime = int32_t(uNow); }
    void SetAnimSpeed(int32_t iSpeed) override { m_iSpeed = iSpeed; }
    void SetMaterial(const BAS::RCPtr<Material>& pMaterial) override;
    void Submit(RenderQueue* pQueue) override;
    void PrepareRender() override;
    uint32_t GetAnimDuration() override;
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override;
    const float* GetLocalBox() override;
    int32_t FindBone(BAS::StringKey name) override;
    // The bone's world matrix as of the last PrepareRender, row vectors.
    void GetBoneTransform(int32_t iBone, D3DXMATRIX* pOut) override;
    uint32_t GetOpCount() override { return m_uOpCount; }
    IRenderOp* GetOp(uint32_t uIndex) override { return &m_pOps[uIndex]; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override;
    uint32_t GetTypeId() override { return kGrannyRenderObjId; }

    const GrannyMesh* GetMesh() const { return m_pMesh; }
    const GrannyAnim* GetAnim() const { return m_pAnim; }
    const granny_control* GetControl() const { return m_pControl; }
    const granny_control* GetPreviousControl() const { return m_pPreviousControl; }
    const granny_world_pose* GetWorldPose() const { return m_pWorldPose; }
    int32_t GetBoneCount() const { return m_iBoneCount; }
    int32_t GetBlendTime() const { return m_iBlendTime; }

private:
    // Without mesh, animation, instance, controls, poses or operations.
    void Reset();
    void ForgetAnim();
    // Each operation's mesh bound to the instance's skeleton.
    void BindMeshes();

    std::unique_ptr<RenderOp[]> m_pOps;
    uint32_t m_uOpCount = 0;
    BAS::RCPtr<IMesh> m_pMeshRef;
    BAS::RCPtr<IRenderAnim> m_pAnimRef;
    BAS::RCPtr<Material> m_pMaterial;
    GrannyMesh* m_pMesh = nullptr;
    GrannyAnim* m_pAnim = nullptr;
    int32_t m_iTrackGroup = 0;
    int32_t m_iBlendStart = 0;
    int32_t m_iBlendTime = 0;
    int32_t m_iCurrentTime = 0;
    int32_t m_iSpeed = 100;
    int32_t m_iBoneCount = 0;
    granny_model_instance* m_pInstance = nullptr;
    granny_control* m_pControl = nullptr;
    granny_control* m_pPreviousControl = nullptr;
    granny_world_pose* m_pWorldPose = nullptr;
};

// The render objects that share the one local pose.
int32_t GetGrannySharedPoseUsers();
// The bone rows the last operation drawn alone uploaded.
const float* GetGrannyPalette();
// For tests: drops the shared local pose and clears the palette.
void ResetGrannySharedState();

} // namespace GFX
