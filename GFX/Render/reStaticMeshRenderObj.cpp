/*
 * Connects a StaticMesh to the render queue. SetMesh takes the mesh, derives the sort key and
 * passes on the bounds, and Submit queues the object itself as the op. The getters for index and
 * vertex data hand out pointers into the mesh, so they need a successful SetMesh first.
 */
#include "GFX/Render/reStaticMeshRenderObj.h"

#include "GFX/Device/reShader.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reStaticMesh.h"
#include "TOK/App/appGameSession.h"

namespace GFX {

std::unique_ptr<IRenderObj> StaticMesh::CreateRenderObj() const
{
    return std::make_unique<StaticMeshRenderObj>();
}

StaticMeshRenderObj::StaticMeshRenderObj()
{
    AddBinding(BAS::StringKey("TexOffset"), kParamFloat, &m_fTexOffset, 1);
}

StaticMeshRenderObj::~StaticMeshRenderObj()
{
    // Once the module is gone there is no cache to tell, and the reference simply goes with the
    // member.
    if (StaticMeshCache* pCache = GetStaticMeshCache()) pCache->Release(m_pMeshRef);
}

void StaticMeshRenderObj::SetMesh(const BAS::RCPtr<IMesh>& pMesh)
{
    // A null or foreign mesh leaves the earlier one in place. The type test is what makes the
    // static_cast below valid.
    if (!pMesh || pMesh->GetType() != kMeshStatic) return;
    m_pMeshRef = pMesh;
    m_pMesh = static_cast<StaticMesh*>(pMesh.Get());
    MakeRenderOpSortKey(*this, m_pMesh->GetVertexBuffer(), m_pMesh->GetIndexBuffer(), 0, 0);
    SetBounds(m_pMesh->GetSphereCentre(), m_pMesh->GetSphereRadius(), m_pMesh->GetBoxMin(), m_pMesh->GetBoxMax());
}

void StaticMeshRenderObj::AdvanceTime(uint32_t)
{
    const Material* pMaterial = GetMaterial();
    const int32_t iPeriod = pMaterial ? pMaterial->m_iTexScrollTime : 0;
    if (iPeriod <= 0 || !TOK::g_pGameSession) return;
    int64_t iTime = std::max(TOK::g_pGameSession->GetAnimTime(), 0);
    // A time equal to the period is not wrapped: with a period of 1000, time 1000 gives 1.0, 1001
    // gives 0.001 and 2500 gives 0.5.
    if (iTime > iPeriod) iTime %= iPeriod;
    m_fTexOffset = float(iTime) / float(iPeriod);
}

void StaticMeshRenderObj::Submit(RenderQueue* pQueue)
{
    if (m_pMesh) pQueue->AddOp(this);
}

void StaticMeshRenderObj::SetBatchParams(Shader* pShader, uint32_t)
{
    pShader->SetMaterialParameters(GetMaterial(), 0);
}

void StaticMeshRenderObj::SetInstanceParams(Shader* pShader, uint32_t uSlot)
{
    pShader->AddInstance(GetWorldMatrix(), GetBindings(), GetBindingCount(), uSlot);
}

void StaticMeshRenderObj::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                       uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = m_pMesh->GetVertexCount();
    *ppBuffer = const_cast<IndexBuffer*>(&m_pMesh->GetIndexBuffer());
    *pStartIndex = 0;
    *pIndexCount = m_pMesh->GetIndexCount();
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void StaticMeshRenderObj::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = const_cast<VertexBuffer*>(&m_pMesh->GetVertexBuffer());
    *pFirstVertex = 0;
}

IDirect3DVertexDeclaration9* StaticMeshRenderObj::GetVertexDecl()
{
    return GetStaticMeshDeclaration(HasNormalMap());
}

uint32_t StaticMeshRenderObj::GetMaxInstances()
{
    return m_pMesh ? m_pMesh->GetInstanceCount() : 1;
}

} // namespace GFX
