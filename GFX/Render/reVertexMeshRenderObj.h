#pragma once
// The render object of a vertex-animated mesh. Each submission picks the
// segment of the animation's vertex buffer that pairs the two frames around
// the current time and the tween factor between them, which the vertex
// shader blends by. A mesh and an animation of different vertex counts, as
// can be paired by hand, draw nothing.
#include "GFX/Render/reMeshRenderObj.h"

namespace GFX {

class VertexMesh;
class VertexMeshAnim;

class VertexMeshRenderObj final : public AnimatedMeshRenderObj {
public:
    ~VertexMeshRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>& pMesh) override;
    // The fourth value, a blend time, is not used.
    void SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart, uint32_t) override;
    void Submit(RenderQueue* pQueue) override;
    uint32_t GetTypeId() override { return kVertexMeshRenderObjId; }

    void SetParams(Shader* pShader, uint32_t uSlot) override;
    void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex, uint32_t* pIndexCount,
                      uint32_t* pPrimitiveType) override;
    void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
    IDirect3DVertexDeclaration9* GetVertexDecl() override;
    void GetSortKey(uint64_t* pKey) override;

    uint32_t GetVertexOffset() const { return m_uVertexOffset; }
    float GetTween() const { return m_fTween; }

private:
    // Picks the segment and the tween for the current time.
    void ChooseSegment();

    BAS::RCPtr<IMesh> m_pMeshRef;
    BAS::RCPtr<IRenderAnim> m_pAnimRef;
    VertexMesh* m_pMesh = nullptr;
    VertexMeshAnim* m_pAnim = nullptr;
    uint32_t m_uVertexOffset = 0;
    float m_fTween = 0.0f;
};

} // namespace GFX
