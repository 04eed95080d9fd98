// State render data: what it holds goes back to the caches when it goes,
// also through the entity that owns it, and the three loaders pick a kind
// by extension (in any case), models among them, and say in
// "EntityPrecacheDbg" what they refuse.
#include "GFX/Render/gfxStateRenderData.h"

#include "GFX/Device/reGpuClass.h"
#include "GFX/Render/reGrannyAnim.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Render/rePrecache.h"
#include "Platform/Models/ModelFileWriter.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/GFX/Render/GrannyTestModels.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Builds a two-frame animation of a single bone. The bone's name is what the tests vary, since it
// decides whether the animation fits a skinned mesh.
SkinAnimFile SkinAnimOfBone(const char* szBone)
{
    SkinAnimFile file;
    file.uFrameCount = 2;
    file.uBoneCount = 1;
    file.iDuration = 500;
    file.bones = {MakeBone(szBone, -1, kIdentity)};
    // Twelve floats a frame, three rows of four; the frames differ only in the fourth value, a
    // shift of 1 along the first axis.
    file.frames = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}};
    return file;
}

// Writes small files of the kinds the loaders choose between, so that a test can name a file and
// check what comes of it.
class StateRenderDataTest : public MeshFixture {
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        Write("box.smsh", WriteStaticMesh({kStaticMeshMagic, 3, kStaticFormatNormal, {}, SampleTriangle(), {0, 1, 2}}));
        SkinMeshFile skin;
        skin.bones = {MakeBone("Root", -1, kIdentity)};
        skin.vertices = SampleTriangle();
        skin.indices = {0, 1, 2};
        Write("man.skmsh", WriteSkinMesh(skin));
        Write("walk.skanm", WriteSkinAnim(SkinAnimOfBone("Root")));
        // Its bone does not occur in man.skmsh, whose only bone is "Root", so this animation loads
        // as a file but is refused for that mesh.
        Write("alien.skanm", WriteSkinAnim(SkinAnimOfBone("Tentacle")));
        Write("tree.vmsh", WriteVertexMesh({kVertexMeshMagic, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}}));
        VertexAnimFile sway;
        sway.uVertexCount = 3;
        sway.uFrameCount = 2;
        sway.iDuration = 500;
        // Three vertices in each of two frames make six entries; the size has to follow
        // uVertexCount * uFrameCount.
        sway.frames.resize(6, {{0, 0, 1}, {0, 0, 1}});
        Write("sway.vanm", WriteVertexAnim(sway));
        const std::string strMaterial = "<Material></Material>";
        Write("box.mtl.xml", std::vector<uint8_t>(strMaterial.begin(), strMaterial.end()));
        // The model module works with the buffer lists of MeshFixture. It is started after the
        // base has set them up and shut down in TearDown before the base takes them away.
        GrannyInit(g_pD3DDevice, &m_vertexLists, &m_indexLists);
        GrannyTestModels::ModelBuilder rock;
        rock.Add(GrannyTestModels::kNUV);
        Write("rock.gr2", ModelFile::Write(rock.info));
        granny_file_info walk;
        walk.Animations.push_back({0.5f, {}});
        Write("walk.gr2", ModelFile::Write(walk));
        // These names are global and appear in the loaders' messages, as in "Entity 'House': ...
        // for state 'idle'". TearDown blanks them for the tests that follow.
        SetStateRenderDataNames("House", "idle");
    }
    void TearDown() override
    {
        SetStateRenderDataNames("", "");
        GrannyDone();
        ResetGrannyReaderBlock();
        MeshFixture::TearDown();
    }

    LogCapture m_log;
};

TEST_F(StateRenderDataTest, DestroyingGivesBackEveryMeshMaterialAndAnimationItHolds)
{
    delete new StateRenderData();  // never filled: nothing to give back

    BAS::RCPtr<IMesh> pMesh = GetSkinMesh("man.skmsh");
    BAS::RCPtr<IRenderAnim> pAnim = GetSkinAnim("walk.skanm");
    BAS::RCPtr<Material> pMaterial = new Material();
    ASSERT_TRUE(pMesh && pAnim);
    // The counts are taken as a starting point, not assumed to be 1, because the caches may hold
    // references of their own.
    const auto meshRefs = pMesh->GetRefCount(), animRefs = pAnim->GetRefCount();
    const auto materialRefs = pMaterial->GetRefCount();
    {
        StateRenderData data(2);
        // Both levels hold the same mesh and the same material, so each level adds one reference
        // and the counts rise by exactly 2.
        for (int32_t i = 0; i < 2; ++i) {
            data.m_pLevels[i].m_pMesh = pMesh;
            // A null entry beside a real one is skipped.
            data.m_pLevels[i].m_materials = {{BAS::StringKey("walls"), pMaterial}, {BAS::StringKey("roof"), nullptr}};
        }
        data.m_pAnim = pAnim;
        EXPECT_EQ(pMesh->GetRefCount(), meshRefs + 2);
        EXPECT_EQ(pMaterial->GetRefCount(), materialRefs + 2);
    }
    EXPECT_EQ(pMesh->GetRefCount(), meshRefs);
    EXPECT_EQ(pAnim->GetRefCount(), animRefs);
    EXPECT_EQ(pMaterial->GetRefCount(), materialRefs);
}

TEST_F(StateRenderDataTest, DataSetThroughTheEntityGoesWhenReplacedAndWithTheEntity)
{
    BAS::RCPtr<IMesh> pMesh = GetStaticMesh("box.smsh");
    ASSERT_TRUE(pMesh);
    const auto refs = pMesh->GetRefCount();
    // Every call makes new data with one more reference to the mesh. Ownership then moves into the
    // entity, and the mesh's count is the trace by which the test sees whether the data still
    // lives.
    auto MeshData = [&] {
        auto pData = std::make_unique<StateRenderData>(1);
        pData->m_pLevels[0].m_pMesh = pMesh;
        return pData;
    };
    auto pEntity = std::make_unique<TOK::Entity>();
    pEntity->m_pDefaultState = std::make_unique<TOK::EntityState>();
    EXPECT_FALSE(pEntity->m_bCDTObject) << "unmarked until the class scan";
    pEntity->SetStateRenderData(-1, true, MeshData());
    EXPECT_EQ(pMesh->GetRefCount(), refs + 1);
    // The new data takes its reference before the old data goes, so a count of refs + 2 afterwards
    // would mean that the replaced data leaked.
    pEntity->SetStateRenderData(-1, true, MeshData());
    EXPECT_EQ(pMesh->GetRefCount(), refs + 1) << "the old data went when it was replaced";
    pEntity.reset();
    EXPECT_EQ(pMesh->GetRefCount(), refs);
}

TEST_F(StateRenderDataTest, MeshesLoadByTheirExtensionInAnyCase)
{
    // uType serves twice: 0 stands for a refusal and is also what the test reads as the type of a
    // null pointer.
    struct Case {
        const char* szFile;
        bool bInstanced;
        uint32_t uType;  // 0: refused
        uint32_t uInstances;
        const char* szMessage;  // a "EntityPrecacheDbg" line, or null for none
    };
    // A missing or unknown extension is reported; gone.smsh has a known extension but no file
    // behind it, and is refused without a line in this category.
    const Case kCases[] = {
        {"box", true, 0, 0, "Entity 'House': mesh file 'box' for state 'idle' has no extension!"},
        {"box.SMSH", true, kMeshStatic, 3, nullptr},
        {"man.SkMsh", true, kMeshSkinned, 1, nullptr},
        {"tree.vmsh", false, kMeshVertexAnimated, 1, nullptr},
        {"rock.Gr2", true, kMeshGranny, 3, nullptr},
        {"box.mesh", true, 0, 0, "Entity 'House': mesh file 'box.mesh' for state 'idle' has unknown extension!"},
        {"gone.smsh", true, 0, 0, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szFile);
        // A count reaches only a static mesh or a model loaded for its own instanced state.
        BAS::RCPtr<IMesh> pMesh;
        // Every case asks for 3 instances. The static mesh and the model get them, while the
        // skinned and the vertex-animated mesh stay at 1.
        EXPECT_EQ(StateRenderData::LoadMesh(pMesh, c.szFile, 3, c.bInstanced), c.uType != 0);
        EXPECT_EQ(pMesh ? pMesh->GetType() : 0u, c.uType);
        if (pMesh) { EXPECT_EQ(pMesh->GetInstanceCount(), c.uInstances); }
        // Take also removes the lines it returns, so each case counts its own messages only.
        const std::vector<std::string> lines = m_log.Take("EntityPrecacheDbg");
        ASSERT_EQ(lines.size(), c.szMessage ? 1u : 0u);
        if (c.szMessage) { EXPECT_NE(lines[0].find(c.szMessage), std::string::npos) << lines[0]; }
    }
    BAS::RCPtr<IMesh> pHeld = GetStaticMesh("box.smsh");
    // A refusal leaves the pointer as it was, so a non-null pointer after LoadMesh proves nothing;
    // callers have to go by the result.
    BAS::RCPtr<IMesh> pKept = pHeld;
    EXPECT_FALSE(StateRenderData::LoadMesh(pKept, "box.obj", 1, false)) << "a mesh held before is no success";
    EXPECT_EQ(pKept, pHeld);
}

TEST_F(StateRenderDataTest, AnimationsLoadByExtensionAndMustFitTheirMesh)
{
    BAS::RCPtr<IMesh> pMan = GetSkinMesh("man.skmsh");
    BAS::RCPtr<IMesh> pTree = GetVertexMesh("tree.vmsh");
    BAS::RCPtr<IMesh> pRock = LoadGrannyMesh("rock.gr2", 1);
    ASSERT_TRUE(pMan && pTree && pRock);
    struct Case {
        const char* szFile;
        const IMesh* pMesh;
        uint32_t uType;  // 0: refused
        const char* szMessage;
    };
    // The same file can pass or fail by its mesh: walk.gr2 suits the model but not the skinned
    // mesh. With a null mesh there is nothing to compare, and walk.skanm loads.
    const Case kCases[] = {
        {"walk", pMan.Get(), 0, "Entity 'House': animation name 'walk' for state 'idle' has no extention!"},
        {"walk.SKANM", pMan.Get(), kMeshSkinned, nullptr},
        {"walk.skanm", nullptr, kMeshSkinned, nullptr},
        {"alien.skanm", pMan.Get(), 0, "Entity 'House': animation 'alien.skanm' don't match its mesh!"},
        {"sway.Vanm", pTree.Get(), kMeshVertexAnimated, nullptr},
        {"sway.anm", pTree.Get(), 0,
         "Entity 'House': animation file 'sway.anm' for state 'idle' has unknown extension!"},
        {"walk.GR2", pRock.Get(), kMeshGranny, nullptr},
        {"walk.gr2", pMan.Get(), 0, "Entity 'House': animation 'walk.gr2' don't match its mesh!"},
        {"gone.skanm", pMan.Get(), 0, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szFile);
        // What the pointer held before is released in every case.
        BAS::RCPtr<IRenderAnim> pAnim = GetSkinAnim("walk.skanm");
        // The pointer enters holding an animation, so a type of 0 after a refusal shows that
        // LoadAnimation let it go. LoadMesh, by contrast, keeps what was held.
        EXPECT_EQ(StateRenderData::LoadAnimation(pAnim, c.szFile, c.pMesh), c.uType != 0);
        EXPECT_EQ(pAnim ? pAnim->GetType() : 0u, c.uType);
        const std::vector<std::string> lines = m_log.Take("EntityPrecacheDbg");
        ASSERT_EQ(lines.size(), c.szMessage ? 1u : 0u);
        if (c.szMessage) { EXPECT_NE(lines[0].find(c.szMessage), std::string::npos) << lines[0]; }
    }
}

TEST_F(StateRenderDataTest, TheCategoryOffSilencesTheMessagesButNotTheRefusals)
{
    // The switch is global and has to be on again for later tests. The checks in between are
    // EXPECTs, which do not return, so the line that restores it is reached.
    g_catEntityPrecacheDbg.m_bEnabled = false;
    BAS::RCPtr<IMesh> pMesh;
    BAS::RCPtr<IRenderAnim> pAnim;
    EXPECT_FALSE(StateRenderData::LoadMesh(pMesh, "box", 1, false));
    EXPECT_FALSE(StateRenderData::LoadAnimation(pAnim, "walk.x", nullptr));
    g_catEntityPrecacheDbg.m_bEnabled = true;
    EXPECT_TRUE(m_log.Take("EntityPrecacheDbg").empty());
}

TEST_F(StateRenderDataTest, MaterialsComeFromTheEngineCacheWithoutVariants)
{
    MaterialCache cache;
    // The engine's global cache pointer is aimed at a local here, so it must be cleared before the
    // function ends.
    g_pMaterialCache = &cache;
    BAS::RCPtr<Material> pMaterial;
    EXPECT_TRUE(StateRenderData::LoadMaterial(pMaterial, "box.mtl.xml"));
    ASSERT_TRUE(pMaterial);
    EXPECT_EQ(pMaterial->GetVariantCount(), 0u);
    // The pointer still holds the material loaded above; a failed load has to empty it as well as
    // return false.
    EXPECT_FALSE(StateRenderData::LoadMaterial(pMaterial, "gone.mtl.xml"));
    EXPECT_FALSE(pMaterial);
    g_pMaterialCache = nullptr;
    ResetMaterialDeferredSwitch();
}

TEST_F(StateRenderDataTest, TheMeshQuantumTakesTheFirstMaterialsInstancesWithinTheLimit)
{
    struct Case {
        int32_t iMaterialInstances;  // 0: the entry holds no material
        int32_t iCap;
        uint32_t uExpected;
    };
    // A material asking for 5 under a limit of 3 gives 3, one asking for 2 under 7 keeps 2, and an
    // entry without a material falls back to 1.
    const Case kCases[] = {{5, 3, 3}, {2, 7, 2}, {0, 7, 1}};
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(n);
        // A new file name for every case, so that no case is handed a mesh already loaded with
        // another case's instance count.
        const std::string strFile = "box" + std::to_string(n++) + ".smsh";
        Write(strFile, WriteStaticMesh({kStaticMeshMagic, 3, kStaticFormatNormal, {}, SampleTriangle(), {0, 1, 2}}));
        g_varMaxInstanceCap.Set(c.iCap);
        StateRenderData data(1);
        data.m_pLevels[0].m_materials.resize(1);
        if (c.iMaterialInstances) {
            data.m_pLevels[0].m_materials[0].m_pMaterial = new Material();
            data.m_pLevels[0].m_materials[0].m_pMaterial->m_iInstances = c.iMaterialInstances;
        }
        // The quantum receives the data by reference and fills level 0 before the submit call
        // returns, so the mesh can be checked on the next line.
        ASSERT_TRUE(SubmitPrecacheQuant(std::make_unique<MeshPrecacheQuant>(strFile, data, 0, true)));
        ASSERT_TRUE(data.m_pLevels[0].m_pMesh);
        EXPECT_EQ(data.m_pLevels[0].m_pMesh->GetInstanceCount(), c.uExpected);
    }
    // The limit is a global variable, so it is set to 1 again for the tests that follow.
    g_varMaxInstanceCap.Set(1);
}

TEST_F(StateRenderDataTest, TheOtherQuantaFillTheirDestinations)
{
    MaterialCache cache;
    g_pMaterialCache = &cache;
    StateRenderData data(1);
    // Sized before any quantum is made: the quanta write into the entries themselves, and a later
    // resize could move those entries away from them.
    data.m_pLevels[0].m_materials.resize(2);
    EXPECT_TRUE(SubmitPrecacheQuant(std::make_unique<MaterialPrecacheQuant>(
        "box.mtl.xml", data.m_pLevels[0].m_materials[0].m_pMaterial)));
    EXPECT_FALSE(SubmitPrecacheQuant(std::make_unique<MaterialPrecacheQuant>(
        "gone.mtl.xml", data.m_pLevels[0].m_materials[1].m_pMaterial)));
    Material* pMaterial = data.m_pLevels[0].m_materials[0].m_pMaterial.Get();
    ASSERT_TRUE(pMaterial);
    EXPECT_EQ(pMaterial->GetVariantCount(), 0u);

    // The static mesh leaves the shaders to the material's own name; an
    // empty entry or one past the list is no failure.
    ASSERT_TRUE(StateRenderData::LoadMesh(data.m_pLevels[0].m_pMesh, "box.smsh", 1, false));
    pMaterial->m_strShaderName = "shaders/Static.fx";
    // Entry 0 holds the material, entry 1 stayed empty because its file is missing, and 7 lies
    // past the two entries. All three succeed, but only the first has anything to prepare.
    for (size_t j : {0u, 1u, 7u}) EXPECT_TRUE(SubmitPrecacheQuant(std::make_unique<ShaderPrecacheQuant>(data, 0, j)));
    ASSERT_GT(pMaterial->GetVariantCount(), 0u);
    // Only the start is compared, since a variant's name carries further options after the
    // shader's file name.
    EXPECT_EQ(std::string(pMaterial->GetVariantName(0).c_str()).rfind("shaders/Static.fx", 0), 0u);

    // Replaces the static mesh, because the animation quantum checks the bones against the mesh in
    // the data: "Tentacle" is refused and "Root" accepted.
    data.m_pLevels[0].m_pMesh = GetSkinMesh("man.skmsh");
    EXPECT_FALSE(SubmitPrecacheQuant(std::make_unique<AnimPrecacheQuant>("alien.skanm", data)));
    EXPECT_TRUE(SubmitPrecacheQuant(std::make_unique<AnimPrecacheQuant>("walk.skanm", data)));
    EXPECT_TRUE(data.m_pAnim);
    g_pMaterialCache = nullptr;
    ResetMaterialDeferredSwitch();
}

} // namespace
