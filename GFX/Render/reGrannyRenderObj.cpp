/*
 * Draws a skeletal or rigid model by giving the render queue one operation per mesh record.
 * SetMesh builds the operations and, when the mesh kept its runtime model, an instance and a world
 * pose; SetAnim then needs that instance to attach a control and bind the meshes. For each frame
 * the clock has to be set before PrepareRender, which weighs the controls and samples them into
 * the world pose. The operations read that pose when they upload their bones. A local pose and a
 * bone palette are shared by all objects, so sampling and uploading must not run on two threads at
 * once.
 */
#include "GFX/Render/reGrannyRenderObj.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reShader.h"
#include "GFX/Render/reRenderQueue.h"
#include "TOK/World/geObjectFlags.h"

namespace GFX {

namespace {

// Sampling writes the local pose only inside one object's PrepareRender, so
// one serves them all.
struct SharedPose {
    granny_local_pose* pPose = nullptr;
    int32_t iUsers = 0;
};

SharedPose& TheSharedPose()
{
    static SharedPose s_pose;
    return s_pose;
}

// The first user allocates the pose at the largest bone count allowed, so later users with bigger
// skeletons never need it to grow.
void AddPoseUser()
{
    SharedPose& shared = TheSharedPose();
    if (shared.iUsers++ == 0) shared.pPose = GrannyNewLocalPose(int32_t(kGrannyMaxBones));
}

void RemovePoseUser()
{
    SharedPose& shared = TheSharedPose();
    // The count can already be zero after ResetGrannySharedState dropped it under living objects;
    // returning here keeps it from going negative and the pose from being freed twice.
    if (shared.iUsers == 0 || --shared.iUsers != 0) return;
    GrannyFreeLocalPose(shared.pPose);
    shared.pPose = nullptr;
}

// Three float4 rows a bone, written and uploaded inside one operation's call.
std::array<float, kGrannyMaxBones * 12>& ThePalette()
{
    static std::array<float, kGrannyMaxBones * 12> s_palette{};
    return s_palette;
}

// Takes the pointer by reference so that the member itself becomes null; PrepareRender tests these
// members to decide what to weigh and sample.
void FreeControl(granny_control*& pControl)
{
    GrannyFreeControl(pControl);
    pControl = nullptr;
}

D3DXMATRIX MatrixOf(const float* p)
{
    D3DXMATRIX m;
    std::memcpy(m.Flat(), p, 16 * sizeof(float));
    return m;
}

} // namespace

int32_t GetGrannySharedPoseUsers() { return TheSharedPose().iUsers; }

const float* GetGrannyPalette() { return ThePalette().data(); }

// Objects still alive keep their own world poses but must not be sampled afterwards, since the
// local pose stays null until a new user arrives.
void ResetGrannySharedState()
{
    SharedPose& shared = TheSharedPose();
    GrannyFreeLocalPose(shared.pPose);
    shared = SharedPose();
    ThePalette().fill(0.0f);
}

GrannyRenderObj::RenderOp::~RenderOp() { GrannyFreeMeshBinding(m_pBinding); }

D3DXMATRIX GrannyRenderObj::RenderOp::ObjectMatrix() const
{
    const D3DXMATRIX& world = m_pObject->GetWorldMatrix();
    // A bound mesh passes through the bone palette, whose inverse bind matrices expect model-space
    // positions, so dequantisation cannot be folded into a matrix applied after the bones.
    // SetUnpackCoef hands over centre and step instead.
    if (m_pBinding) return world;
    // Every model format stores quantised positions.
    const D3DXMATRIX dequant = MatrixOf(m_pObject->m_pMesh->GetDequantisationMatrix());
    D3DXMATRIX out;
    // Vectors are rows, so the left matrix acts first: quantised to model space, then model to
    // world.
    D3DXMatrixMultiply(&out, &dequant, &world);
    return out;
}

void GrannyRenderObj::RenderOp::SetUnpackCoef(Shader* pShader) const
{
    ID3DXEffect* pEffect = pShader->GetEffect();
    const D3DXHANDLE h = pShader->GetStandardHandles().unpackCoef;
    if (pEffect && h) pEffect->SetVector(h, m_pObject->m_pMesh->GetDequantisationVector());
}

// Palette slot i belongs to the mesh's i-th bound bone, not to the skeleton's bone i. A mesh bound
// to skeleton bones 5 and 9 uploads two entries: floats 0 to 11 from bone 5 and 12 to 23 from bone
// 9.
void GrannyRenderObj::RenderOp::UploadPalette(Shader* pShader) const
{
    const int32_t n = GrannyGetMeshBindingBoneCount(m_pBinding);
    const granny_int32* pIndices = GrannyGetMeshBindingToBoneIndices(m_pBinding);
    const float* pWorld = GrannyGetWorldPose4x4Array(m_pObject->m_pWorldPose);
    const granny_skeleton& skeleton = *GrannyGetSourceSkeleton(m_pObject->m_pInstance);
    float* pEntry = ThePalette().data();
    for (int32_t i = 0; i < n; ++i, pEntry += 12) {
        const int32_t b = pIndices[i];
        const D3DXMATRIX inverse = MatrixOf(skeleton.Bones[size_t(b)].InverseWorld4x4);
        const D3DXMATRIX world = MatrixOf(pWorld + size_t(b) * 16);
        D3DXMATRIX m;
        // Inverse bind first, then the sampled pose: a vertex goes from model space into the
        // bone's space and out again where the animation has put the bone.
        D3DXMatrixMultiply(&m, &inverse, &world);
        // The transpose of the upper 4x3: row r holds column r.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) pEntry[r * 4 + c] = m.m[c][r];
    }
    pShader->SetBones(ThePalette().data(), uint32_t(n));
}

// The path for an operation drawn alone, and the one that uploads bones. SetBatchParams and
// SetInstanceParams split the rest between them: material in the former, matrix and bindings in
// the latter.
void GrannyRenderObj::RenderOp::SetParams(Shader* pShader, uint32_t uSlot)
{
    pShader->SetObjectParameters(ObjectMatrix(), GetMaterial(), GetBindings(), GetBindingCount(), 0, uSlot);
    if (m_pBinding) UploadPalette(pShader);
    SetUnpackCoef(pShader);
}

void GrannyRenderObj::RenderOp::SetBatchParams(Shader* pShader, uint32_t)
{
    pShader->SetMaterialParameters(GetMaterial(), 0);
}

void GrannyRenderObj::RenderOp::SetInstanceParams(Shader* pShader, uint32_t uSlot)
{
    pShader->AddInstance(ObjectMatrix(), GetBindings(), GetBindingCount(), uSlot);
    SetUnpackCoef(pShader);
}

// The counts are those of one instance, although the buffers may hold several copies of the mesh.
void GrannyRenderObj::RenderOp::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                             uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    *pVertexCount = uint32_t(m_pRecord->iVertexCount);
    *ppBuffer = const_cast<IndexBuffer*>(&m_pRecord->indices);
    *pStartIndex = 0;
    *pIndexCount = uint32_t(m_pRecord->iIndexCount);
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

void GrannyRenderObj::RenderOp::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = const_cast<VertexBuffer*>(&m_pRecord->vertices);
    *pFirstVertex = 0;
}

uint32_t GrannyRenderObj::RenderOp::GetMaxInstances() { return m_pObject->m_pMesh->GetInstanceCount(); }

GrannyRenderObj::~GrannyRenderObj() { Reset(); }

void GrannyRenderObj::Reset()
{
    // The world pose marks whether this object counts as a user of the shared pose, so it must be
    // tested before it is cleared.
    if (m_pWorldPose) RemovePoseUser();
    GrannyFreeWorldPose(m_pWorldPose);
    m_pWorldPose = nullptr;
    FreeControl(m_pControl);
    FreeControl(m_pPreviousControl);
    GrannyFreeModelInstance(m_pInstance);
    m_pInstance = nullptr;
    // Destroying the operations frees their mesh bindings, which were made from the mesh's file;
    // the mesh reference is therefore dropped last. The material is left alone so that SetMesh can
    // apply it to the next mesh.
    m_pOps.reset();
    m_uOpCount = 0;
    m_iBoneCount = 0;
    m_iBlendTime = 0;
    m_pAnim = nullptr;
    m_pAnimRef = nullptr;
    m_pMesh = nullptr;
    m_pMeshRef = nullptr;
}

void GrannyRenderObj::SetMesh(const BAS::RCPtr<IMesh>& pMesh)
{
    // Setting the same mesh again keeps the running animation, as Reset would discard it.
    if (pMesh.Get() == m_pMesh) return;
    Reset();
    if (!pMesh) return;
    if (pMesh->GetType() != kMeshGranny) {
        BAS_LOG_ERROR(g_catGrRObj,
                      "GrannyRenderObj::SetMesh(): wrong class of mesh('%s') specified, must be GrannyMesh!\n",
                      pMesh->GetName().c_str());
        return;
    }
    m_pMeshRef = pMesh;
    m_pMesh = static_cast<GrannyMesh*>(pMesh.Get());
    const auto& records = m_pMesh->GetRecords();
    m_uOpCount = uint32_t(records.size());
    // The array keeps its size until Reset, because Submit hands out the addresses of its
    // elements.
    m_pOps = std::make_unique<RenderOp[]>(m_uOpCount);
    for (uint32_t i = 0; i < m_uOpCount; ++i) {
        RenderOp& op = m_pOps[i];
        op.m_pObject = this;
        op.m_pRecord = records[i].get();
        MakeRenderOpSortKey(op, op.m_pRecord->vertices, op.m_pRecord->indices, 0, 0);
        op.SetShaderFlags(GetShaderFlags());
    }
    // A material set before the mesh stays the object's.
    if (m_pMaterial) SetMaterial(m_pMaterial);
    // A mesh without a runtime model stops here with its operations alone: no instance, no world
    // pose and a bone count of 0, which makes SetAnim refuse animations.
    if (const granny_model* pModel = m_pMesh->GetGrannyModel()) {
        m_pInstance = GrannyInstantiateModel(GrannyGetFileInfo(m_pMesh->GetGrannyFile()), pModel);
        m_iBoneCount = int32_t(GrannyGetSourceSkeleton(m_pInstance)->Bones.size());
        AddPoseUser();
        m_pWorldPose = GrannyNewWorldPoseNoComposite(m_iBoneCount);
    }
}

void GrannyRenderObj::ForgetAnim()
{
    m_pAnim = nullptr;
    m_pAnimRef = nullptr;
}

void GrannyRenderObj::SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart,
                              uint32_t uBlendTime)
{
    // Asking for the animation already playing neither restarts it nor changes its blend.
    if (pAnim.Get() == m_pAnim) return;
    if (!pAnim) {
        FreeControl(m_pControl);
        FreeControl(m_pPreviousControl);
        m_iBlendTime = 0;
        ForgetAnim();
        return;
    }
    // At most two controls exist. With a blend the current one becomes the one fading out, and one
    // still fading from an earlier change is cut off.
    if (uBlendTime != 0) {
        FreeControl(m_pPreviousControl);
        m_pPreviousControl = m_pControl;
        m_pControl = nullptr;
    } else {
        FreeControl(m_pControl);
    }
    // Whatever is refused below leaves no animation behind, so asking for
    // the old one again starts it afresh.
    ForgetAnim();
    if (pAnim->GetType() != kMeshGranny) {
        BAS_LOG_ERROR(g_catGrRObj, "GrannyRenderObj::SetAnim: wrong class of animation('%s') specified!\n",
                      pAnim->GetName().c_str());
        return;
    }
    const granny_model* pModel = m_pMesh ? m_pMesh->GetGrannyModel() : nullptr;
    if (!pModel) {
        BAS_LOG_ERROR(g_catGrRObj, "GrannyRenderObj::SetAnim: trying to set animation '%s' for non-animated object!\n",
                      pAnim->GetName().c_str());
        return;
    }
    auto* pGrannyAnim = static_cast<GrannyAnim*>(pAnim.Get());
    const granny_animation* pAnimation = pGrannyAnim->GetGrannyAnimation();
    // The runtime counts in seconds: a start of 1500 ms becomes 1.5.
    granny_controlled_animation_builder* pBuilder = GrannyBeginControlledAnimation(float(uStart) * 0.001f, pAnimation);
    if (!pBuilder) {
        BAS_LOG_ERROR(g_catGrRObj, "GrannyRenderObj::SetAnim: unable to create animation control for animation '%s'!\n",
                      pAnim->GetName().c_str());
        return;
    }
    // The index found here is used again by PrepareRender, to look up the group's initial
    // placement.
    if (!GrannyFindTrackGroupForModel(pAnimation, pModel->Name.c_str(), &m_iTrackGroup)) {
        BAS_LOG_ERROR(g_catGrRObj,
                      "GrannyRenderObj::SetAnim: unable to find the corresponding track group for model '%s' in animation "
                      "'%s'!\n",
                      pModel->Name.c_str(), pAnim->GetName().c_str());
        GrannyEndControlledAnimation(pBuilder);  // untargeted: frees the builder, makes no control
        return;
    }
    GrannySetTrackGroupTarget(pBuilder, m_iTrackGroup, m_pInstance);
    m_pControl = GrannyEndControlledAnimation(pBuilder);
    if (!m_pControl) {
        BAS_LOG_ERROR(g_catGrRObj, "GrannyRenderObj::SetAnim: unable to create animation control for animation '%s'!\n",
                      pAnim->GetName().c_str());
        return;
    }
    GrannySetControlLoopCount(m_pControl, 0);
    m_pAnimRef = pAnim;
    m_pAnim = pGrannyAnim;
    BindMeshes();
    // The new control starts silent; PrepareRender raises its weight as the clock moves on from
    // uNow.
    if (uBlendTime != 0) GrannySetControlWeight(m_pControl, 0.0f);
    m_iBlendTime = int32_t(uBlendTime);
    m_iBlendStart = int32_t(uNow);
    m_iCurrentTime = int32_t(uNow);
}

void GrannyRenderObj::BindMeshes()
{
    if (!m_pMesh || !m_pAnim || m_iBoneCount == 0) return;
    const granny_file_info& info = *GrannyGetFileInfo(m_pMesh->GetGrannyFile());
    const granny_model& model = *m_pMesh->GetGrannyModel();
    const granny_skeleton* pSkeleton = GrannyGetSourceSkeleton(m_pInstance);
    for (uint32_t i = 0; i < m_uOpCount; ++i) {
        RenderOp& op = m_pOps[i];
        GrannyFreeMeshBinding(op.m_pBinding);
        // Operation i must stand for the model's i-th mesh binding, so the mesh's records have to
        // keep that order. Source and target skeleton are the same, which makes the bone indices
        // valid for the instance's world pose.
        op.m_pBinding = GrannyNewMeshBinding(&info.Meshes[model.MeshBindings[i]], pSkeleton, pSkeleton);
    }
}

void GrannyRenderObj::SetMaterial(const BAS::RCPtr<Material>& pMaterial)
{
    m_pMaterial = pMaterial;
    if (!pMaterial || !m_pMesh) return;
    for (uint32_t i = 0; i < m_uOpCount; ++i)
        m_pOps[i].SetMaterial(&m_pMesh->MaterialOf(*m_pOps[i].m_pRecord, *pMaterial));
}

void GrannyRenderObj::Submit(RenderQueue* pQueue)
{
    for (uint32_t i = 0; i < m_uOpCount; ++i) pQueue->AddOp(&m_pOps[i]);
}

void GrannyRenderObj::PrepareRender()
{
    // A control exists only together with m_pAnim, so the animation is read below without a test.
    // Without a control the world pose keeps what it last held.
    if (!m_pControl) return;
    if (m_iBlendTime != 0) {
        // The sum is taken in 64 bits so that a late start plus a long blend cannot overflow. With
        // start 1000 and blend 200, time 1050 weighs new and old 0.25 and 0.75, 1200 weighs them 1
        // and 0, and 1201 frees the old control.
        if (int64_t(m_iCurrentTime) > int64_t(m_iBlendStart) + m_iBlendTime) {
            FreeControl(m_pPreviousControl);
            GrannySetControlWeight(m_pControl, 1.0f);
            m_iBlendTime = 0;
        } else {
            // A clock set back before the blend start must not weigh below 0.
            const float w = std::clamp(float(int64_t(m_iCurrentTime) - m_iBlendStart) / float(m_iBlendTime), 0.0f, 1.0f);
            GrannySetControlWeight(m_pControl, w);
            if (m_pPreviousControl) GrannySetControlWeight(m_pPreviousControl, 1.0f - w);
        }
    }
    GrannySetModelClock(m_pInstance, float(m_iCurrentTime) * 0.001f);
    // Speed is a percentage: 100 plays at 1.0, 150 at 1.5.
    GrannySetControlSpeed(m_pControl, float(m_iSpeed) * 0.01f);
    // A loop count of 0 repeats without end, 1 plays the animation once. It is set each time, so a
    // changed owner flag takes effect on the next call.
    GrannySetControlLoopCount(m_pControl, (m_uOwnerFlags & TOK::gofNoLoopAnim) ? 1 : 0);
    float offset[16];
    const granny_track_group& group = m_pAnim->GetGrannyAnimation()->TrackGroups[size_t(m_iTrackGroup)];
    GrannyBuildCompositeTransform4x4(&group.InitialPlacement, offset);
    // The local pose is only scratch space here; the result that operations and GetBoneTransform
    // read is this object's world pose.
    GrannySampleModelAnimationsAccelerated(m_pInstance, m_iBoneCount, offset, TheSharedPose().pPose, m_pWorldPose);
}

uint32_t GrannyRenderObj::GetAnimDuration() { return m_pAnim ? uint32_t(m_pAnim->GetDuration()) : 0; }

const float* GrannyRenderObj::GetLocalSphere()
{
    static const float s_none[4] = {};
    return m_pMesh ? m_pMesh->GetSphere() : s_none;
}

const float* GrannyRenderObj::GetLocalBox()
{
    static const float s_none[6] = {};
    return m_pMesh ? m_pMesh->GetBox() : s_none;
}

// Compares lower-cased keys, so case does not matter, and returns the first match. A missing mesh,
// a null name or an unknown bone gives -1.
int32_t GrannyRenderObj::FindBone(BAS::StringKey name)
{
    if (!m_pMesh || !name.c_str()) return -1;
    const std::vector<BAS::StringKey>& names = m_pMesh->GetBoneNames();
    const BAS::StringKey key = LowerCaseGrannyName(name.c_str());
    const size_t uCount = std::min(names.size(), size_t(m_pMesh->GetBoneCount()));
    const auto it = std::find(names.begin(), names.begin() + std::ptrdiff_t(uCount), key);
    return it == names.begin() + std::ptrdiff_t(uCount) ? -1 : int32_t(it - names.begin());
}

void GrannyRenderObj::GetBoneTransform(int32_t iBone, D3DXMATRIX* pOut)
{
    // On a bad index or without a world pose the caller's matrix stays as it was.
    if (!m_pWorldPose || iBone < 0 || iBone >= m_iBoneCount) return;
    *pOut = MatrixOf(GrannyGetWorldPose4x4(m_pWorldPose, iBone));
}

bool GrannyRenderObj::IsTransparent()
{
    // The first operation's material decides for the whole object; without operations or a
    // material the answer is false.
    const Material* pMaterial = m_uOpCount ? m_pOps[0].GetMaterial() : nullptr;
    return pMaterial && pMaterial->IsBlended();
}

} // namespace GFX
