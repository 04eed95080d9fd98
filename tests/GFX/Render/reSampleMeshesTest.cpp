// The sample entities' meshes in data/: what the mesh tool writes now is
// what is committed, and every file loads, its animations fitting its mesh.
#include <fstream>
#include <iterator>

#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyRenderObj.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/TOK/SampleDataFolder.h"
#include "tools/meshgen/sampleMeshes.h"

using namespace GFX;

namespace {

// MeshFixture's file system is replaced by the sample data folder for the length of a test, so the
// loaders read the real files. m_pData has to stay alive as long as anything is loaded.
class SampleMeshes : public MeshFixture {
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        // The file system left by the base fixture is shut down before the data folder is created.
        BAS::ShutdownGlobalFS();
        m_pData = std::make_unique<SampleDataFolder>();
    }
    void TearDown() override
    {
        // The loaders' shared state goes first, while the data folder and the device still exist.
        // GrannyDone runs here even for the tests that never called GrannyInit.
        GFX::GrannyDone();
        GFX::ResetGrannyReaderBlock();
        GFX::ResetGrannySharedState();
        GFX::DoneSkinMeshModule();
        GFX::DoneStaticMeshModule();
        GFX::DoneVertexMeshModule();
        m_pData.reset();
        // A new global file system takes the place of the one shut down in SetUp, so the base
        // class finds one when it tears down.
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        MeshFixture::TearDown();
    }
    std::unique_ptr<SampleDataFolder> m_pData;
};

TEST_F(SampleMeshes, TheCommittedFilesAreWhatTheToolWrites)
{
    for (const MeshGen::SampleFile& file : MeshGen::BuildSampleMeshes()) {
        // Binary mode keeps line endings from being translated. A file that can't be opened reads
        // as empty and so differs from the tool's bytes.
        std::ifstream in(file.strPath, std::ios::binary);
        const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, file.bytes) << file.strPath << ": run meshgen data";
    }
}

TEST_F(SampleMeshes, EveryFileLoadsAndItsAnimationsFitItsMesh)
{
    BAS::RCPtr<IMesh> pHouse = GetStaticMesh("Buildings/House/house.smsh", 4);
    BAS::RCPtr<IMesh> pHouseLod = GetStaticMesh("Buildings/House/house_lod1.smsh");
    ASSERT_TRUE(pHouse && pHouseLod);
    EXPECT_EQ(pHouse->GetInstanceCount(), 4u);
    EXPECT_LT(pHouseLod->GetVertexCount(), pHouse->GetVertexCount()) << "the coarser level";

    BAS::RCPtr<IMesh> pOak = GetVertexMesh("Trees/Oak/oak.vmsh");
    ASSERT_TRUE(pOak);
    // A vertex animation is loaded against its mesh, so a fit is checked by the load itself.
    // Skinned animations load alone and are asked through IsCompatible.
    BAS::RCPtr<IRenderAnim> pSway = GetVertexAnim("Trees/Oak/oak_sway.vanm", pOak.Get());
    ASSERT_TRUE(pSway);
    EXPECT_EQ(static_cast<const VertexMeshAnim&>(*pSway).GetFrameCount(), 5u);

    struct Skinned {
        const char* szMesh;
        std::vector<const char*> anims;
    };
    const Skinned skinned[] = {
        {"Units/Worker/worker.skmsh", {"Units/Worker/worker_idle.skanm", "Units/Worker/worker_walk.skanm"}},
        {"Common/ui/system/erroranimatedmesh/idle.skmsh", {"Common/ui/system/erroranimatedmesh/idle.skanm"}},
    };
    for (const Skinned& s : skinned) {
        BAS::RCPtr<IMesh> pMesh = GetSkinMesh(s.szMesh);
        ASSERT_TRUE(pMesh) << s.szMesh;
        for (const char* szAnim : s.anims) {
            BAS::RCPtr<IRenderAnim> pAnim = GetSkinAnim(szAnim);
            ASSERT_TRUE(pAnim) << szAnim;
            EXPECT_TRUE(pAnim->IsCompatible(pMesh.Get())) << szAnim;
        }
    }
    EXPECT_TRUE(GetStaticMesh("Common/ui/system/errorstaticmesh/idle.smsh"));
    // The right hand is bone 3 in this format and in the Granny model below, where the name is
    // written Hand_R.
    EXPECT_EQ(static_cast<const SkinMesh&>(*GetSkinMesh("Units/Worker/worker.skmsh")).GetBones()[3].name,
              BAS::StringKey("hand_r"));
}

// The worker's skinned model bends its arm as it walks; the rigid one needs no animation.
TEST_F(SampleMeshes, TheWorkersModelsLoadAndTheWalkTurnsTheArms)
{
    // The Granny loader uses the device and buffer lists that SetUp made, so it is started here
    // before the first load.
    GrannyInit(g_pD3DDevice, &m_vertexLists, &m_indexLists);
    BAS::RCPtr<IMesh> pRigid = LoadGrannyMesh("Units/Worker/worker_rigid.gr2", 1);
    BAS::RCPtr<IMesh> pModel = LoadGrannyMesh("Units/Worker/worker.gr2", 1);
    ASSERT_TRUE(pRigid && pModel);
    EXPECT_EQ(static_cast<const GrannyMesh&>(*pRigid).GetGrannyFile(), nullptr) << "nothing to animate";
    EXPECT_NE(static_cast<const GrannyMesh&>(*pModel).GetGrannyFile(), nullptr);
    EXPECT_EQ(pModel->GetVertexCount(), pRigid->GetVertexCount());
    for (const char* szAnim : {"Units/Worker/worker_idle.gr2", "Units/Worker/worker_walk.gr2"}) {
        BAS::RCPtr<IRenderAnim> pAnim = LoadGrannyAnim(szAnim);
        ASSERT_TRUE(pAnim) << szAnim;
        EXPECT_TRUE(pAnim->IsCompatible(pModel.Get())) << szAnim;
    }
    std::unique_ptr<IRenderObj> pObj = pModel->CreateRenderObj();
    // The mesh is set before the animation, which needs its bones.
    pObj->SetMesh(pModel);
    pObj->SetAnim(LoadGrannyAnim("Units/Worker/worker_walk.gr2"), 0, 0, 0);
    EXPECT_EQ(pObj->GetAnimDuration(), 1000u);
    const int32_t iHand = pObj->FindBone(BAS::StringKey("Hand_R"));
    ASSERT_EQ(iHand, 3);
    D3DXMATRIX atStart, atHalf;
    // The bone transforms are read after PrepareRender, so it is called again once the time has
    // moved. 500 is half of the duration of 1000 checked above.
    pObj->PrepareRender();
    pObj->GetBoneTransform(iHand, &atStart);
    pObj->AdvanceTime(500);
    pObj->PrepareRender();
    pObj->GetBoneTransform(iHand, &atHalf);
    // Row 1, column 2 tells how far the bone's y axis points along z. Its sign turns between the
    // start and the half of the walk, so the arm swings through.
    EXPECT_GT(atStart.m[1][2], 0.4f) << "swung forward";
    EXPECT_LT(atHalf.m[1][2], -0.4f) << "swung back";
    // Row 3 holds the translation. A swing in the y-z plane leaves x alone, so the hand stays 0.31
    // to the side.
    EXPECT_NEAR(atHalf.m[3][0], 0.31f, 1e-5f) << "about the shoulder";
}

} // namespace
