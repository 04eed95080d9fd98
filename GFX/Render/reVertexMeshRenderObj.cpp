/*
 * Draws a vertex-animated mesh from one segment of its animation's vertex buffer and the mesh's
 * own indices. SetMesh and SetAnim keep a counted reference beside a typed pointer to the same
 * object; Submit checks the pair, stores the segment's offset and the tween, and queues this
 * object. The index, vertex and sort key getters use the pointers untested, so they need a Submit
 * that passed.
 */
#include "GFX/Render/reVertexMeshRenderObj.h"

#include <algorithm>

#include "GFX/Device/reShader.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reVertexMesh.h"

namespace GFX {

std::unique_ptr<IRenderObj> VertexMesh::CreateRenderObj() const
{
    return std::make_unique<VertexMeshRenderObj>();
}

VertexMeshRenderObj::~VertexMeshRenderObj()
{
    if (VertexAnimCache* pCache = GetVertexAnimCache()) pCache->Release(m_pAnimRef);
    ReleaseVertexMesh(m_pMeshRef);
}

void VertexMeshRenderObj::SetMesh(const BAS::RCPtr<IMesh>& pMesh)
{
    if (!pMesh || pMesh->GetType() != kMeshVertexAnimated) return;
    m_pMeshRef = pMesh;
    m_pMesh = static_cast<VertexMesh*>(pMesh.Get());
}

void VertexMeshRenderObj::SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart, uint32_t)
{
    // A null animation gets through and clears the old one; an animation of another type leaves
    // the old one in place.
    if (pAnim && pAnim->GetType() != kMeshVertexAnimated) return;
    m_pAnimRef = pAnim;
    m_pAnim = static_cast<VertexMeshAnim*>(pAnim.Get());
    StartAnim(m_pAnim, uNow, uStart);
}

void VertexMeshRenderObj::ChooseSegment()
{
    // The products are taken in 64 bits, as frames times time can pass 32. With 5 frames, a
    // duration of 1000 and a time of 600, the segment is 4 * 600 / 1000 = 2, its length 250 and
    // the tween (600 - 500) / 250 = 0.4. At time 1000 the quotient is 4, one past the last
    // segment, so it is held at 3 and the tween is 1.
    const int64_t iDuration = m_pAnim->GetDuration();
    const int64_t iTime = NormaliseTime(int32_t(iDuration));
    const int64_t iFrames = m_pAnim->GetFrameCount();
    // The buffer holds F - 1 segments; a duration of 0 holds the first.
    const int64_t iSegment = iDuration > 0 ? std::min((iFrames - 1) * iTime / iDuration, iFrames - 2) : 0;
    const int64_t iLength = iFrames > 1 ? iDuration / (iFrames - 1) : iTime;
    m_uVertexOffset = uint32_t(int64_t(m_pMesh->GetVertexCount()) * iSegment);
    m_fTween = iLength > 0 ? float(iTime - iLength * iSegment) / float(iLength) : 0.0f;
}

void VertexMeshRenderObj::Submit(RenderQueue* pQueue)
{
    // One frame makes no segment, and the limit of F - 2 would then be -1, so this test has to
    // come before ChooseSegment.
    if (!m_pMesh || !m_pAnim || m_pAnim->GetVertexCount() != m_pMesh->GetVertexCount() ||
        m_pAnim->GetFrameCount() < 2)
        return;
    ChooseSegment();
    pQueue->AddOp(this);
}

void VertexMeshRenderObj::SetParams(Shader* pShader, uint32_t uSlot)
{
    SetObjectParams(pShader, uSlot);
    ID3DXEffect* pEffect = pShader->GetEffect();
    if (!pEffect) return;
    if (D3DXHANDLE h = pShader->GetParameterHandle(BAS::StringKey("TweenFactor"), kParamVector)) {
        const float tween[4] = {1.0f - m_fTween, m_fTween, 0.0f, 0.0f};
        pEffect->SetVector(h, tween);
    }
}

void VertexMeshRenderObj::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                       uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = m_pMesh->GetVertexCount();
    *ppBuffer = const_cast<IndexBuffer*>(&m_pMesh->GetIndexBuffer());
    *pStartIndex = 0;
    *pIndexCount = m_pMesh->GetIndexCount();
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void VertexMeshRenderObj::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = const_cast<VertexBuffer*>(&m_pAnim->GetVertexBuffer());
    *pFirstVertex = m_uVertexOffset;
}

IDirect3DVertexDeclaration9* VertexMeshRenderObj::GetVertexDecl()
{
    return GetVertexMeshDeclaration();
}

void VertexMeshRenderObj::GetSortKey(uint64_t* pKey)
{
    *pKey = MakeRenderOpSortKey(*this, m_pAnim->GetVertexBuffer(), m_pMesh->GetIndexBuffer(), m_uVertexOffset, 0);
}

} // namespace GFX
