// The sample entities' meshes in data/: what the mesh tool writes now is
// what is committed, and every file loads, its animations fitting its mesh.
#include <fstream>
#include <iterator>

#include "tests/GFX/Render/MeshFixture.h"
#include "tests/TOK/SampleDataFolder.h"
#include "tools/meshgen/sampleMeshes.h"

using namespace GFX;

namespace {

class SampleMeshes : public MeshFixture {
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        BAS::ShutdownGlobalFS();
        m_pData = std::make_unique<SampleDataFolder>();
    }
    void TearDown() override
    {
        GFX::DoneSkinMeshModule();
        GFX::DoneStaticMeshModule();
        GFX::DoneVertexMeshModule();
        m_pData.reset();
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        MeshFixture::TearDown();
    }
    std::unique_ptr<SampleDataFolder> m_pData;
};

TEST_F(SampleMeshes, TheCommittedFilesAreWhatTheToolWrites)
{
    for (const MeshGen::SampleFile& file : MeshGen::BuildSampleMeshes()) {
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
    EXPECT_EQ(static_cast<const SkinMesh&>(*GetSkinMesh("Units/Worker/worker.skmsh")).GetBones()[3].name,
              BAS::StringKey("hand_r"));
}

} // namespace
