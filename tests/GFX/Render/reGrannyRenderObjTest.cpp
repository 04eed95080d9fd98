// The render object of models: operations per mesh, the shared local pose,
// SetAnim's refusals, cross-fades and speed over time, palettes and object
// matrices against direct products, bones, materials by index, counted
// references and batches of instanced models on the device's call log.
#include <algorithm>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyRenderObj.h"
#include "Platform/Models/GrannyRuntime.h"
#include "Platform/Models/ModelFileWriter.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Matrices.h"
#include "tests/GFX/Render/GrannyTestModels.h"
#include "tests/GFX/Render/MeshShaderFixture.h"

using namespace GFX;
using namespace GrannyTestModels;
using namespace MeshGen;

namespace {

// Arm rests one up from Root; the skinned mesh's first vertex follows Arm.
constexpr float kArmRest = 1.0f;
// Where the animations' track group places the root.
constexpr float kPlacementX = 5.0f;

// Copies 16 floats in the order they are stored, without transposing, so p must point at a full
// matrix laid out as D3DXMATRIX is.
D3DXMATRIX MatrixOf(const float* p)
{
    D3DXMATRIX m;
    std::memcpy(m.Flat(), p, sizeof(float) * 16);
    return m;
}

// Sets up a device with a call log and a small effect in place of the real model shader. ModelOf
// and AnimOf write files and load them back, so each test passes through the reader, and NewObject
// makes render objects that live in m_objects until it is cleared.
class GrannyRenderObjTest : public MeshShaderFixture {
protected:
    void SetUp() override
    {
        // The base class must go first, because GrannyInit takes the device that it creates.
        MeshShaderFixture::SetUp();
        GrannyInit(g_pD3DDevice, &m_vertexLists, &m_indexLists);
        // Skeleton has room for 384 float4 rows. At three rows a bone that is 128 bones, the same
        // limit that the loader enforces.
        Write("shaders/G.fx", Bytes(std::string("float4 Skeleton[384]; float4 UnpackCoef;") + kQueueTestEffect));
    }
    void TearDown() override
    {
        // The objects go before GrannyDone and the resets, as they hold meshes and use the shared
        // pose that those calls take down.
        m_objects.clear();
        GrannyDone();
        ResetGrannyReaderBlock();
        ResetGrannySharedState();
        MeshShaderFixture::TearDown();
    }

    // A rigid model of two meshes, or a skinned one of one.
    BAS::RCPtr<IMesh> ModelOf(const std::string& strName, bool bSkinned, int32_t iInstances = 1)
    {
        ModelBuilder model;
        granny_bone& arm = model.info.Skeletons[0].Bones[1];
        arm.LocalTransform.Position[2] = kArmRest;
        // Element 14 is the z translation of the inverse rest matrix. It has to cancel the rest
        // height, or the palette would move vertices even in the rest pose.
        arm.InverseWorld4x4[14] = -kArmRest;
        if (bSkinned) {
            // Element 16 lies in the first vertex's data, and the value 1 there selects the second
            // bone, Arm.
            model.Add(kSkinNUVS, {0, 0, 1}).Vertices[12 + 4] = 1;
        } else {
            model.Add(kNUV, {0, 0, 0});
            // The first number is the material index. It differs between the two meshes, though
            // with no sub-materials made both fall back to the object's own material.
            model.Add(kNUV, {2, 0, 0});
        }
        Write(strName, ModelFile::Write(model.info));
        return LoadGrannyMesh(strName, iInstances);
    }
    // One second long: Arm moves from x = 0 to x = fArmX at its rest height.
    BAS::RCPtr<IRenderAnim> AnimOf(const std::string& strName, float fArmX, const char* szGroup = "model")
    {
        // Arm's x runs linearly between the two keys, so at 0.25 s it is a quarter of fArmX.
        // Loading does not check szGroup against a model; a name that does not match is refused
        // later by SetAnim.
        granny_file_info info;
        granny_animation animation;
        animation.Duration = 1.0f;
        granny_track_group group;
        group.Name = szGroup;
        group.InitialPlacement.Position[0] = kPlacementX;
        granny_transform_track track;
        track.BoneName = "Arm";
        track.Keys.resize(2);
        // A key holds the whole local transform, so the rest height is repeated in both keys. Left
        // at zero, it would pull Arm down to Root.
        track.Keys[0].Transform.Position[2] = kArmRest;
        track.Keys[1].Time = 1.0f;
        track.Keys[1].Transform.Position[0] = fArmX;
        track.Keys[1].Transform.Position[2] = kArmRest;
        group.TransformTracks.push_back(track);
        animation.TrackGroups.push_back(group);
        info.Animations.push_back(animation);
        Write(strName, ModelFile::Write(info));
        return LoadGrannyAnim(strName);
    }
    GrannyRenderObj& NewObject(const BAS::RCPtr<IMesh>& pMesh) { return MeshShaderFixture::NewObject<GrannyRenderObj>(pMesh); }
    // The cast is unchecked, so obj must still have its mesh and i must be below GetOpCount.
    static GrannyRenderObj::RenderOp& Op(GrannyRenderObj& obj, uint32_t i = 0)
    {
        return static_cast<GrannyRenderObj::RenderOp&>(*obj.GetOp(i));
    }
};

TEST_F(GrannyRenderObjTest, AModelMakesOneOperationPerMeshAndSkinnedOnesShareOneLocalPose)
{
    const BAS::RCPtr<IMesh> pRigid = ModelOf("rigid.vlm", false);
    const BAS::RCPtr<IMesh> pSkinned = ModelOf("skinned.vlm", true);
    ASSERT_TRUE(pRigid && pSkinned);
    GrannyRenderObj& rigid = NewObject(pRigid);
    EXPECT_EQ(rigid.GetTypeId(), 0x5A31u);
    ASSERT_EQ(rigid.GetOpCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        // Operations follow the order of the mesh's records, and each refers to the very record
        // and not to a copy.
        EXPECT_EQ(&Op(rigid, i).GetRecord(), static_cast<const GrannyMesh&>(*pRigid).GetRecords()[i].get());
        EXPECT_NE(Op(rigid, i).GetStoredSortKey(), 0u);
        EXPECT_EQ(Op(rigid, i).GetMaterial(), m_pMaterial.Get());
    }
    EXPECT_EQ(rigid.GetLocalSphere(), static_cast<const GrannyMesh&>(*pRigid).GetSphere());
    // A rigid model has no pose of its own and does not count as a user of the shared one.
    EXPECT_EQ(rigid.GetWorldPose(), nullptr);
    EXPECT_EQ(GetGrannySharedPoseUsers(), 0);

    GrannyRenderObj& first = NewObject(pSkinned);
    GrannyRenderObj& second = NewObject(pSkinned);
    EXPECT_EQ(first.GetBoneCount(), 2);
    EXPECT_NE(second.GetWorldPose(), nullptr);
    // The count is of the objects using the shared local pose, so two objects of one mesh make
    // two.
    EXPECT_EQ(GetGrannySharedPoseUsers(), 2);
    first.SetMesh(pSkinned);
    EXPECT_EQ(GetGrannySharedPoseUsers(), 2) << "the same mesh again changes nothing";

    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("m.smsh", WriteStaticMesh(file));
    // A mesh of another class is reported and also leaves the object empty: the old operations are
    // gone and its use of the shared pose is given up.
    first.SetMesh(GetStaticMesh("m.smsh"));
    EXPECT_EQ(m_log.Take("GrannyRenderObj::SetMesh(): wrong class of mesh('m.smsh') specified, must be GrannyMesh!").size(),
              1u);
    EXPECT_EQ(first.GetOpCount(), 0u);
    second.SetMesh(nullptr);
    // The count reaches zero here only because the first object released its share when it was
    // given the wrong class.
    EXPECT_EQ(GetGrannySharedPoseUsers(), 0);
    EXPECT_EQ(second.GetBoneCount(), 0);
}

TEST_F(GrannyRenderObjTest, SetAnimRefusesWhatCannotPlayAndLeavesNoAnimation)
{
    const BAS::RCPtr<IMesh> pRigid = ModelOf("rigid.vlm", false);
    const BAS::RCPtr<IMesh> pSkinned = ModelOf("skinned.vlm", true);
    // The smallest animation of the other class: one frame and one bone with identity matrices. It
    // has to load properly so that the refusal comes from SetAnim.
    SkinAnimFile skin;
    skin.uFrameCount = 1;
    skin.uBoneCount = 1;
    skin.iDuration = 100;
    skin.bones = {MakeBone("Root", -1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})};
    skin.frames = {Matrix3x4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    Write("a.skanm", WriteSkinAnim(skin));
    const struct {
        // The meshes can be references, as both outlive the table. The animations are held by
        // value because they come from temporaries.
        const BAS::RCPtr<IMesh>& pMesh;
        BAS::RCPtr<IRenderAnim> pAnim;
        std::string strMessage;
    } cases[] = {
        {pRigid, AnimOf("walk.vlm", 1), "trying to set animation 'walk.vlm' for non-animated object!"},
        {pSkinned, GetSkinAnim("a.skanm"), "wrong class of animation('a.skanm') specified!"},
        {pSkinned, AnimOf("other.vlm", 1, "other"),
         "unable to find the corresponding track group for model 'model' in animation 'other.vlm'!"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.pAnim) << c.strMessage;
        // Each case has a fresh object, so the empty state checked below cannot be left over from
        // an earlier refusal.
        GrannyRenderObj& obj = NewObject(c.pMesh);
        obj.SetAnim(c.pAnim, 0, 0, 0);
        EXPECT_EQ(m_log.Take("GrannyRenderObj::SetAnim: " + c.strMessage).size(), 1u) << c.strMessage;
        EXPECT_EQ(obj.GetAnim(), nullptr) << c.strMessage;
        EXPECT_EQ(obj.GetControl(), nullptr) << c.strMessage;
        EXPECT_EQ(obj.GetAnimDuration(), 0u) << c.strMessage;
        EXPECT_EQ(Op(obj).GetBinding(), nullptr) << c.strMessage;
    }
}

TEST_F(GrannyRenderObjTest, ACrossFadeWeighsTheControlsByTheTimeWithinZeroAndOne)
{
    GrannyRenderObj& obj = NewObject(ModelOf("skinned.vlm", true));
    const BAS::RCPtr<IRenderAnim> pWalk = AnimOf("walk.vlm", 1), pRun = AnimOf("run.vlm", 2);
    obj.SetAnim(pWalk, 0, 0, 0);
    const granny_control* pWalking = obj.GetControl();
    ASSERT_NE(pWalking, nullptr);
    // The clip's duration of 1.0 s is reported in milliseconds.
    EXPECT_EQ(obj.GetAnimDuration(), 1000u);
    EXPECT_NE(Op(obj).GetBinding(), nullptr);
    // The start time and blend given here are ignored because the animation is the same.
    // Restarting would replace the control and begin a fade of the walk with itself.
    obj.SetAnim(pWalk, 500, 300, 100);
    EXPECT_EQ(obj.GetControl(), pWalking) << "the animation already set changes nothing";
    EXPECT_EQ(obj.GetBlendTime(), 0);

    // The fade runs from 1000 over 400 ms, and the walk's control becomes the previous one.
    obj.SetAnim(pRun, 1000, 1000, 400);
    EXPECT_EQ(obj.GetPreviousControl(), pWalking);
    const struct {
        uint32_t uTime;
        float fNew, fOld;  // old < 0: the previous control is gone
    } steps[] = {{1200, 0.5f, 0.5f}, {900, 0.0f, 1.0f}, {1400, 1.0f, 0.0f}, {1401, 1.0f, -1.0f}, {1200, 1.0f, -1.0f}};
    for (const auto& s : steps) {
        obj.AdvanceTime(s.uTime);
        obj.PrepareRender();
        EXPECT_FLOAT_EQ(obj.GetControl()->Weight, s.fNew) << s.uTime;
        if (s.fOld < 0) {
            EXPECT_EQ(obj.GetPreviousControl(), nullptr) << s.uTime;
            EXPECT_EQ(obj.GetBlendTime(), 0) << s.uTime;
        } else {
            ASSERT_NE(obj.GetPreviousControl(), nullptr) << s.uTime;
            EXPECT_FLOAT_EQ(obj.GetPreviousControl()->Weight, s.fOld) << s.uTime;
        }
    }
    obj.SetAnim(nullptr, 0, 0, 0);
    EXPECT_EQ(obj.GetControl(), nullptr);
    EXPECT_EQ(obj.GetAnim(), nullptr);
}

TEST_F(GrannyRenderObjTest, SpeedAndTheOwnersLoopFlagReachTheControl)
{
    GrannyRenderObj& obj = NewObject(ModelOf("skinned.vlm", true));
    obj.SetAnim(AnimOf("walk.vlm", 1), 0, 0, 0);
    // Speed is in percent, so 50 becomes a control speed of 0.5, and 1500 ms of time give a local
    // clock of 0.75 s.
    obj.SetAnimSpeed(50);
    obj.AdvanceTime(1500);
    obj.PrepareRender();
    EXPECT_FLOAT_EQ(obj.GetControl()->Speed, 0.5f);
    EXPECT_EQ(obj.GetControl()->LoopCount, 0);
    EXPECT_NEAR(GrannyGetControlLocalClock(obj.GetControl()), 0.75f, 1e-6f) << "half speed";
    // The owner's flag is changed with the animation already playing, and it reaches the control
    // without another SetAnim.
    obj.m_uOwnerFlags = TOK::gofNoLoopAnim;
    obj.SetAnimSpeed(100);
    obj.PrepareRender();
    EXPECT_EQ(obj.GetControl()->LoopCount, 1);
    // At full speed 1500 ms runs past the 1 s clip. A looping control would show 0.5 here.
    EXPECT_FLOAT_EQ(GrannyGetControlLocalClock(obj.GetControl()), 1.0f) << "held at the end";
}

// Arm's world after 0.25 s of "walk" is a move by (0.25 + 5, 0, 1); less its
// rest, the palette moves by (5.25, 0, 0), and Root's by the placement.
TEST_F(GrannyRenderObjTest, PalettesAndObjectMatricesMatchDirectProducts)
{
    Shader* pShader = m_pCache->GetShader("G.fx").Get();
    ASSERT_TRUE(pShader && pShader->GetEffect());
    ID3DXEffect& effect = *pShader->GetEffect();
    const BAS::RCPtr<IMesh> pSkinned = ModelOf("skinned.vlm", true);
    GrannyRenderObj& obj = NewObject(pSkinned);
    obj.GetTransform().P = {1, 2, 3};
    obj.UpdateWorldMatrix();
    obj.SetAnim(AnimOf("walk.vlm", 1), 0, 0, 0);
    obj.AdvanceTime(250);
    obj.PrepareRender();
    // Bones are found without regard to case, and a name that is not in the skeleton gives -1.
    EXPECT_EQ(obj.FindBone(BAS::StringKey("ARM")), 1);
    EXPECT_EQ(obj.FindBone(BAS::StringKey("Leg")), -1);
    D3DXMATRIX arm;
    obj.GetBoneTransform(1, &arm);
    ExpectNear(arm, Translation(0.25f + kPlacementX, 0, kArmRest), "arm's world");

    // SetParams fills the shared palette and uploads it, so the palette must be read after this
    // call and before another object's parameters are set.
    Op(obj).SetParams(pShader, kSlotMain);
    const float* pPalette = GetGrannyPalette();
    // Each bone takes three rows of four floats with the translation in the fourth column, unlike
    // a D3DXMATRIX, which keeps it in the last row. The object's own position (1, 2, 3) does not
    // appear, since the palette leaves out the world matrix.
    const float expected[2][12] = {{1, 0, 0, kPlacementX, 0, 1, 0, 0, 0, 0, 1, 0},
                                   {1, 0, 0, 0.25f + kPlacementX, 0, 1, 0, 0, 0, 0, 1, 0}};
    for (int b = 0; b < 2; ++b)
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(pPalette[b * 12 + k], expected[b][k], 1e-5f) << b << " " << k;
    std::vector<float> uploaded(24);
    ASSERT_EQ(effect.GetFloatArray(effect.GetParameterByName(nullptr, "Skeleton"), uploaded.data(), 24), D3D_OK);
    // Exact equality is right here, because the effect should hold the same floats and not
    // recomputed ones.
    EXPECT_EQ(uploaded, std::vector<float>(pPalette, pPalette + 24));
    float unpack[4];
    ASSERT_EQ(effect.GetFloatArray(effect.GetParameterByName(nullptr, "UnpackCoef"), unpack, 4), D3D_OK);
    const float* pDequant = static_cast<const GrannyMesh&>(*pSkinned).GetDequantisationVector();
    EXPECT_EQ(std::vector<float>(unpack, unpack + 4), std::vector<float>(pDequant, pDequant + 4));
    // For a bound mesh the object matrix is the world matrix alone, with the dequantisation passed
    // to the shader in UnpackCoef. A rigid mesh has it multiplied into the matrix.
    ExpectNear(Op(obj).ObjectMatrix(), obj.GetWorldMatrix(), "a bound mesh");

    GrannyRenderObj& rigid = NewObject(ModelOf("rigid.vlm", false));
    rigid.GetTransform().P = {1, 2, 3};
    rigid.UpdateWorldMatrix();
    const D3DXMATRIX dequant = MatrixOf(rigid.GetMesh()->GetDequantisationMatrix());
    D3DXMATRIX product;
    // Vectors multiply from the left, so the dequantisation stands first: positions are unpacked
    // and then placed in the world.
    D3DXMatrixMultiply(&product, &dequant, &rigid.GetWorldMatrix());
    ExpectNear(Op(rigid).ObjectMatrix(), product, "a rigid mesh");
}

TEST_F(GrannyRenderObjTest, MaterialsFollowTheMeshesIndexAndAnIndexPastThemIsSaidOnce)
{
    ModelBuilder model;
    // With two sub-materials made below, index 0 means the main material, 2 means the second
    // sub-material at position 1, and 5 is out of range and falls back to the main one.
    for (int32_t iIndex : {0, 2, 5}) model.Add(kNUV, {iIndex, 0, 0});
    Write("three.vlm", ModelFile::Write(model.info));
    const BAS::RCPtr<IMesh> pMesh = LoadGrannyMesh("three.vlm", 1);
    m_pMaterial->MakeSubMaterials(2);
    m_pMaterial->m_uFlags |= Material::kBlended;
    GrannyRenderObj& obj = NewObject(pMesh);
    // A second object of the same mesh meets the same bad index, and the message must still be
    // logged just once.
    NewObject(pMesh);
    EXPECT_EQ(Op(obj, 0).GetMaterial(), m_pMaterial.Get());
    EXPECT_EQ(Op(obj, 1).GetMaterial(), &m_pMaterial->GetSubMaterial(1));
    EXPECT_EQ(Op(obj, 2).GetMaterial(), m_pMaterial.Get());
    EXPECT_EQ(m_log.Take("material index 5 is past the 2 sub-materials").size(), 1u);
    EXPECT_TRUE(obj.IsTransparent());
    // A blended material makes the object report itself transparent, but not this operation. The
    // operation changes once the opacity is lowered to 0.5.
    EXPECT_FALSE(Op(obj).IsTransparent());
    obj.SetOpacity(0.5f);
    EXPECT_TRUE(Op(obj).IsTransparent());
}

// Deferred deletion may keep an object past its mesh's cache.
TEST_F(GrannyRenderObjTest, AnObjectHoldsItsMeshAndAnimationPastTheirCaches)
{
    BAS::RCPtr<IMesh> pMesh = ModelOf("skinned.vlm", true);
    BAS::RCPtr<IRenderAnim> pAnim = AnimOf("walk.vlm", 1);
    // The counts are taken before the object exists, so the checks measure only what it adds,
    // whatever the caches hold.
    const long iMeshRefs = pMesh->GetRefCount(), iAnimRefs = pAnim->GetRefCount();
    GrannyRenderObj& obj = NewObject(pMesh);
    obj.SetAnim(pAnim, 0, 0, 0);
    EXPECT_EQ(pMesh->GetRefCount(), iMeshRefs + 1);
    EXPECT_EQ(pAnim->GetRefCount(), iAnimRefs + 1);
    pMesh = nullptr;
    pAnim = nullptr;
    // With the local pointers cleared and both caches emptied, the object's own references have to
    // keep the mesh and the animation alive for the sampling that follows.
    GetGrannyMeshCache()->Clear();
    GetGrannyAnimCache()->Clear();
    obj.AdvanceTime(500);
    obj.PrepareRender();
    D3DXMATRIX arm;
    obj.GetBoneTransform(1, &arm);
    ExpectNear(arm, Translation(0.5f + kPlacementX, 0, kArmRest), "still sampling");
    // Destroying the object must also give back its use of the shared pose.
    m_objects.clear();
    EXPECT_EQ(GetGrannySharedPoseUsers(), 0);
}

// Six objects of a model of four copies draw as a batch of four and one of two.
TEST_F(GrannyRenderObjTest, InstancedModelsBatchUpToTheirCopies)
{
    const BAS::RCPtr<IMesh> pMesh = ModelOf("rigid.vlm", false, 4);
    ASSERT_EQ(pMesh->GetInstanceCount(), 4u);
    Shader* pShader = m_pCache->GetShader("G.fx|INSTANCES 8").Get();
    // The cap of 8 is above the model's four copies, so the batch size is decided by the mesh. The
    // variable is global and is put back to 1 at the end.
    g_varMaxInstanceCap.Set(8);
    m_queue.SetShaderSlot(kSlotMain);
    for (int i = 0; i < 6; ++i) {
        GrannyRenderObj& obj = NewObject(pMesh);
        // The operations are given one shader by hand, so that a difference in shaders cannot
        // split the batches.
        for (uint32_t k = 0; k < obj.GetOpCount(); ++k) obj.GetOp(k)->SetShader(kSlotMain, pShader);
        obj.Submit(&m_queue);
    }
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
    // The log is cleared just before the flush, so the draws counted are those of the queue.
    Device().ClearCallLog();
    m_queue.FlushOpaque(false);
    g_pD3DDevice->EndScene();
    const std::vector<std::string> draws = Calls("DrawIndexedPrimitive");
    // Per mesh of the model: three vertices and one triangle a copy.
    const std::string batchOfFour = "DrawIndexedPrimitive(4, 0, 0, 12, 0, 4) = S_OK";
    const std::string batchOfTwo = "DrawIndexedPrimitive(4, 0, 0, 6, 0, 2) = S_OK";
    // Six objects of two meshes make twelve operations. Each mesh's six split into four and two,
    // so both draw calls appear twice.
    EXPECT_EQ(std::count(draws.begin(), draws.end(), batchOfFour), 2) << ::testing::PrintToString(draws);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), batchOfTwo), 2) << ::testing::PrintToString(draws);
    g_varMaxInstanceCap.Set(1);
}

TEST_F(GrannyRenderObjTest, ModelsOfMoreBonesThanThePaletteHoldsAreRefused)
{
    // The first two cases go one past a limit, in bones and then in bindings, and the last sits on
    // both limits and must load.
    const struct {
        size_t uBones, uBindings;
        const char* szMessage;
    } cases[] = {
        {129, 2, "too many (129>128) bones in the skeleton!"},
        {128, 129, "too many (129>128) bone bindings in mesh 'mesh0'!"},
        {128, 128, nullptr},
    };
    for (const auto& c : cases) {
        ModelBuilder model;
        auto& bones = model.info.Skeletons[0].Bones;
        // The builder's skeleton already has bones, so only the missing ones are added, as
        // children of the root with names of their own.
        for (size_t i = bones.size(); i < c.uBones; ++i) {
            granny_bone bone;
            bone.Name = "b" + std::to_string(i);
            bone.ParentIndex = 0;
            bones.push_back(bone);
        }
        granny_mesh& mesh = model.Add(kSkinNUVS, {0, 0, 1});
        // Bindings refer to bones by name. The remainder wraps the index, so binding 128 of a
        // 128-bone skeleton names bone 0 again: the bindings pass the limit while the bones do
        // not.
        for (size_t i = mesh.BoneBindings.size(); i < c.uBindings; ++i) mesh.BoneBindings.push_back(bones[i % c.uBones].Name);
        // A separate name for each case keeps the loader's cache from returning the mesh of an
        // earlier one.
        const std::string strName = "bones" + std::to_string(c.uBones) + "_" + std::to_string(c.uBindings) + ".vlm";
        Write(strName, ModelFile::Write(model.info));
        const BAS::RCPtr<IMesh> pMesh = LoadGrannyMesh(strName, 1);
        // The mesh must be null exactly when a message is expected, so the case on the limits also
        // proves that nothing is refused too early.
        EXPECT_EQ(pMesh == nullptr, c.szMessage != nullptr) << strName;
        if (c.szMessage) {
            EXPECT_EQ(m_log.Take(c.szMessage).size(), 1u) << strName;
        }
    }
}

} // namespace
