/*
 * Plays an animation on a skinned mesh and hands the result to the render queue. SetMesh and
 * SetAnim may come in either order; each pairs the mesh's bones with the animation's again, and a
 * pair that does not fit is not submitted. PrepareRender blends two frames into the bone palette,
 * which SetParams sends to the shader and GetBoneTransform reads, so both depend on its last run.
 */
#include "GFX/Render/reSkinMeshRenderObj.h"

#include <algorithm>
#include <cmath>

#include "GFX/Device/reShader.h"
#include "GFX/Render/reMeshFileReader.h"
#include "GFX/Render/reRenderQueue.h"

namespace GFX {

std::unique_ptr<IRenderObj> SkinMesh::CreateRenderObj() const
{
    return std::make_unique<SkinMeshRenderObj>();
}

// Applies b first, then a. Both have an implied last row of 0, 0, 0, 1, so a's translation is
// added to the fourth column alone: with no rotation, shifts of 2 and 5 along x give 7.
Matrix3x4 Compose3x4(const Matrix3x4& a, const Matrix3x4& b)
{
    Matrix3x4 out;
    for (int r = 0; r < 3; ++r) {
        const float* pa = &a[size_t(r) * 4];
        for (int c = 0; c < 4; ++c) out[size_t(r) * 4 + c] = pa[0] * b[c] + pa[1] * b[4 + c] + pa[2] * b[8 + c];
        out[size_t(r) * 4 + 3] += pa[3];
    }
    return out;
}

SkinMeshRenderObj::~SkinMeshRenderObj()
{
    ReleaseSkinMeshAndAnim(m_pMeshRef, m_pAnimRef);
}

// A null mesh or one of another type is ignored and the present one stays. The reference keeps
// alive the mesh that the plain pointer is used for.
void SkinMeshRenderObj::SetMesh(const BAS::RCPtr<IMesh>& pMesh)
{
    if (!pMesh || pMesh->GetType() != kMeshSkinned) return;
    m_pMeshRef = pMesh;
    m_pMesh = static_cast<SkinMesh*>(pMesh.Get());
    // The key depends on the buffers, so a new mesh needs a new one. The two zeros match the
    // offsets answered by GetVertexData and GetIndexData.
    MakeRenderOpSortKey(*this, m_pMesh->GetVertexBuffer(), m_pMesh->GetIndexBuffer(), 0, 0);
    RebuildBoneMap();
}

// Unlike SetMesh, null is accepted here and takes the animation away.
void SkinMeshRenderObj::SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart, uint32_t)
{
    if (pAnim && pAnim->GetType() != kMeshSkinned) return;
    m_pAnimRef = pAnim;
    m_pAnim = static_cast<SkinMeshAnim*>(pAnim.Get());
    StartAnim(m_pAnim, uNow, uStart);
    RebuildBoneMap();
}

void SkinMeshRenderObj::RebuildBoneMap()
{
    m_bMapValid = MapBones();
    // MapBones fails only when both pointers are set, so the message can use them untested.
    if (!m_bMapValid)
        MeshHeaderError("Mesh '%s' can not use '%s' animation!", m_pMesh->GetName().c_str(),
                        m_pAnim->GetName().c_str());
}

// Pairs each mesh bone with an animation bone, by name if there is a table and otherwise by
// position. With a repeated name the first one counts. A failure may leave the map half written,
// so it is read only while m_bMapValid is set.
bool SkinMeshRenderObj::MapBones()
{
    if (!m_pMesh || !m_pAnim) return true;
    const std::vector<SkinBone>& bones = m_pMesh->GetBones();
    // The loader refuses more; the palette has room for no more.
    if (bones.size() > kMaxSkinBones || m_pAnim->GetBoneCount() < bones.size()) return false;
    const std::vector<SkinAnimBone>& named = m_pAnim->GetBoneTable();
    for (size_t i = 0; i < bones.size(); ++i) {
        int32_t iAnimBone = int32_t(i);
        if (!named.empty()) {
            const auto it = std::find_if(named.begin(), named.end(),
                                         [&](const SkinAnimBone& b) { return b.name == bones[i].name; });
            // Beyond the bone count the animation holds no frames for it.
            if (it == named.end() || size_t(it - named.begin()) >= m_pAnim->GetBoneCount()) return false;
            iAnimBone = int32_t(it - named.begin());
        }
        m_boneMap[i].iAnimBone = iAnimBone;
        m_boneMap[i].iMeshBone = int32_t(i);
    }
    return true;
}

uint32_t SkinMeshRenderObj::BoneCount() const
{
    return m_pMesh ? std::min<uint32_t>(m_pMesh->GetBoneCount(), kMaxSkinBones) : 0;
}

void SkinMeshRenderObj::Submit(RenderQueue* pQueue)
{
    if (m_pMesh && m_bMapValid) pQueue->AddOp(this);
}

// Without an animation or a valid map the palette stays as it is.
void SkinMeshRenderObj::PrepareRender()
{
    if (!m_pMesh || !m_pAnim || !m_bMapValid) return;
    const int32_t iDuration = m_pAnim->GetDuration();
    const int32_t iTime = NormaliseTime(iDuration);
    const uint32_t uFrames = m_pAnim->GetFrameCount();
    if (uFrames == 0) return;
    // The last frame falls on the full duration. With 11 frames, a duration of 1000 and a time of
    // 250 this gives 2.5: frames 2 and 3, half of each. At 1000 it gives 10, and both frames are
    // the last.
    const float fPos = iDuration > 0 ? float(uFrames - 1) * float(iTime) / float(iDuration) : 0.0f;
    const uint32_t uA = std::min(uint32_t(fPos), uFrames - 1);
    const uint32_t uB = uFrames > 1 ? std::min(uA + 1, uFrames - 1) : uA;
    const float w = fPos - float(uA);
    const uint32_t uAnimBones = m_pAnim->GetBoneCount();
    const Matrix3x4* pFrameA = &m_pAnim->GetFrames()[size_t(uA) * uAnimBones];
    const Matrix3x4* pFrameB = &m_pAnim->GetFrames()[size_t(uB) * uAnimBones];
    const std::vector<SkinBone>& bones = m_pMesh->GetBones();
    for (uint32_t i = 0, n = BoneCount(); i < n; ++i) {
        const SkinBoneMapEntry& entry = m_boneMap[i];
        const Matrix3x4& ma = pFrameA[entry.iAnimBone];
        const Matrix3x4& mb = pFrameB[entry.iAnimBone];
        Matrix3x4 m;
        for (size_t k = 0; k < 12; ++k) m[k] = ma[k] + (mb[k] - ma[k]) * w;
        // The offset is applied to the vertex first, then the blended bone matrix.
        m_palette[size_t(entry.iMeshBone)] = Compose3x4(m, bones[size_t(entry.iMeshBone)].offset);
    }
}

uint32_t SkinMeshRenderObj::GetAnimDuration()
{
    return m_pAnim ? uint32_t(m_pAnim->GetDuration()) : 0;
}

int32_t SkinMeshRenderObj::FindBone(BAS::StringKey name)
{
    if (!m_pMesh) return -1;
    const std::vector<SkinBone>& bones = m_pMesh->GetBones();
    const auto it = std::find_if(bones.begin(), bones.end(), [&](const SkinBone& b) { return b.name == name; });
    return it == bones.end() ? -1 : int32_t(it - bones.begin());
}

// The palette holds bone matrix times offset, so composing with the inverse offset leaves the
// bone's own matrix. An index out of range leaves pOut untouched.
void SkinMeshRenderObj::GetBoneTransform(int32_t iBone, D3DXMATRIX* pOut)
{
    if (iBone < 0 || uint32_t(iBone) >= BoneCount()) return;
    const Matrix3x4 m = Compose3x4(m_palette[size_t(iBone)], m_pMesh->GetBones()[size_t(iBone)].inverseOffset);
    // Back to the row-vector convention: the rows of m are the columns.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) pOut->m[r][c] = m[size_t(c) * 4 + r];
    pOut->m[0][3] = pOut->m[1][3] = pOut->m[2][3] = 0.0f;
    pOut->m[3][3] = 1.0f;
}

void SkinMeshRenderObj::SetParams(Shader* pShader, uint32_t uSlot)
{
    SetObjectParams(pShader, uSlot);
    pShader->SetBones(m_palette[0].data(), BoneCount());
}

// Needs a mesh, as GetVertexData does. Submit sees to that by queueing nothing without one.
void SkinMeshRenderObj::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                     uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = m_pMesh->GetVertexCount();
    *ppBuffer = const_cast<IndexBuffer*>(&m_pMesh->GetIndexBuffer());
    *pStartIndex = 0;
    *pIndexCount = m_pMesh->GetIndexCount();
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void SkinMeshRenderObj::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = const_cast<VertexBuffer*>(&m_pMesh->GetVertexBuffer());
    *pFirstVertex = 0;
}

IDirect3DVertexDeclaration9* SkinMeshRenderObj::GetVertexDecl()
{
    return GetSkinMeshDeclaration(HasNormalMap());
}

} // namespace GFX
