#pragma once
// The render object of a static mesh. Its op is the one the queue batches:
// up to the mesh's instance count of them, of one mesh and material, draw
// in one call, each selecting its copy of the geometry. A material with a
// scroll time slides its texture with the game's animation clock through
// the op's "TexOffset" parameter.
#include "GFX/Render/reMeshRenderObj.h"

namespace GFX {

class StaticMesh;

class StaticMeshRenderObj final : public MeshRenderObj {
public:
    StaticMeshRenderObj();
    ~StaticMeshRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>& pMesh) override;
    void AdvanceTime(uint32_t) override;
    void Submit(RenderQueue* pQueue) override;
    uint32_t GetTypeId() override { return kStaticMeshRenderObjId; }

    void SetParams(Shader* pShader, uint32_t uSlot) override { SetObjectParams(pShader, uSlot); }
    void SetBatchParams(Shader* pShader, uint32_t uSlot) override;
    void SetInstanceParams(Shader* pShader, uint32_t uSlot) override;
    void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex, uint32_t* pIndexCount,
                      uint32_t* pPrimitiveType) override;
    void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
    IDirect3DVertexDeclaration9* GetVertexDecl() override;
    void GetSortKey(uint64_t* pKey) override { *pKey = GetStoredSortKey(); }
    uint32_t GetMaxInstances() override;

    float GetTexOffset() const { return m_fTexOffset; }

private:
    BAS::RCPtr<IMesh> m_pMeshRef;
    StaticMesh* m_pMesh = nullptr;
    float m_fTexOffset = 0.0f;
};

} // namespace GFX
