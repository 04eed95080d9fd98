// A skinned model drawn by the GL back end offscreen through the sample's
// model effect: a strip whose upper half follows the bone "Arm", bent a
// quarter turn about the joint by its animation, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyRenderObj.h"
#include "Platform/Models/ModelFileWriter.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/Render/GrannyTestModels.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

using namespace GrannyTestModels;

// The strip is expected to read back white, and black is the clear colour, so a black pixel means
// that nothing was drawn there.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Drives one render object by hand: a test writes model files, loads them and builds m_pObj, then
// DrawAt draws the pose of a given time and At reads single pixels back. A scene is open between
// calls of DrawAt.
class GrannyRenderObjGL : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        // A skip or a fatal failure inside Start returns only from Start, so it has to be asked
        // for here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        // The effect sources are taken from data/shaders, two levels above the directory that
        // VL_TEST_DATA names.
        const std::filesystem::path shaders = std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders";
        // copy_file does not create directories, so both must exist before the loop. It throws
        // when a source file is missing, which fails the test here and not later in a shader
        // build.
        std::filesystem::create_directories(m_root / "shaders" / "GFX");
        std::filesystem::create_directories(m_root / "shaders" / "lib");
        for (const char* szFile : {"GFX/MeshShader.fx", "GFX/GrannyWaterObj.fx", "lib/Static.fh", "lib/ShadowMap.fh",
                                   "lib/ShadowLight.fh", "lib/ShadowCaster.fh", "lib/CompanionStates.fh"})
            std::filesystem::copy_file(shaders / szFile, m_root / "shaders" / szFile);
        Device().Config().logFilter = {};
        GFX::GrannyInit(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);
        GFX::SetCurrentRenderContext(&m_context);
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early, so these steps may run with no
        // object made. The object and the material are released before GrannyDone and before the
        // base class ends its part, and the context is unset because m_context dies with the
        // fixture.
        m_pObj.reset();
        m_pMaterial = nullptr;
        GFX::SetCurrentRenderContext(nullptr);
        GFX::GrannyDone();
        GFX::ResetGrannyReaderBlock();
        GFX::ResetGrannySharedState();
        RenderQueueFixture::TearDown();
    }

    // The strip from y = -0.8 to 0.8 in clip space at depth 0.5, its upper
    // half bound to "Arm", whose joint is the origin.
    static granny_file_info Strip()
    {
        ModelBuilder model;
        std::vector<GrannySourceVertex> vertices;
        // The row at y = 0 is made twice, so the two quads share no vertices: 0 to 3 form the
        // lower quad and 4 to 7 the upper. The index list below draws each as two triangles.
        for (float y : {-0.8f, 0.0f, 0.0f, 0.8f})
            for (float x : {-0.1f, 0.1f}) {
                GrannySourceVertex v = Vertex(x, y, 0.5f);
                v.bones[0] = y > 0.0f || (y == 0.0f && vertices.size() >= 6) ? 1 : 0;
                vertices.push_back(v);
            }
        model.Add(GetGrannyVertexFormat(kSkinNUVS).layout, vertices, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}, {0, 0, 1});
        return model.info;
    }
    // Two seconds: Arm turns a quarter about z over the first.
    static granny_file_info Bend()
    {
        granny_file_info info;
        granny_track_group group;
        // SetAnim looks for a track group named after the model, so this name has to match the one
        // that ModelBuilder gives.
        group.Name = "model";
        granny_transform_track track;
        track.BoneName = "Arm";
        track.Keys.resize(2);
        track.Keys[1].Time = 1.0f;
        // The quaternion's z and w are the sine and cosine of half the angle. With both at
        // sqrt(0.5) the half angle is 45 degrees, so the turn is 90 degrees about z.
        track.Keys[1].Transform.Orientation[2] = std::sqrt(0.5f);
        track.Keys[1].Transform.Orientation[3] = std::sqrt(0.5f);
        group.TransformTracks.push_back(track);
        // The clip lasts 2 s though its last key is at 1 s, so a sample at 1000 ms falls inside
        // the clip and not on its end, where a loop would wrap.
        info.Animations.push_back({2.0f, {group}});
        return info;
    }

    // Draws one frame with the pose of uTime in milliseconds. The time must be set before
    // PrepareRender, which brings the pose up to date, and the queue is emptied so that only this
    // submission is drawn.
    void DrawAt(uint32_t uTime)
    {
        m_pObj->AdvanceTime(uTime);
        m_pObj->PrepareRender();
        // Without this clear the pixels of the previous pose would remain, and the upper half
        // would still seem to stand after it has turned.
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        m_queue.Clear();
        m_queue.SetShaderSlot(GFX::kSlotMain);
        m_pObj->Submit(&m_queue);
        m_queue.FlushOpaque(false);
        // A scene is already open on entry. Ending it completes the frame before pixels are read,
        // and beginning the next leaves the state that another DrawAt expects.
        ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    }
    // The 64 x 64 target's pixel at a point in clip space.
    uint32_t At(float x, float y)
    {
        // Clip space runs from -1 to 1 with y up, while pixel rows count down from the top.
        // At(-0.5, 0) reads pixel (16, 32), and At(0, 0.5) reads (32, 16). An x of 1 or a y of -1
        // would give 64, one past the last pixel.
        return BackBufferPixel(Device(), uint32_t((x + 1.0f) * 32.0f), uint32_t((1.0f - y) * 32.0f));
    }

    // Members and not locals of SetUp, because GrannyInit and SetCurrentRenderContext are given
    // their addresses.
    GFX::SimpleVertexBufferList m_vertexLists;
    GFX::SimpleIndexBufferList m_indexLists;
    GFX::RenderContext m_context;
    BAS::RCPtr<GFX::Material> m_pMaterial;
    std::unique_ptr<GFX::IRenderObj> m_pObj;
};

TEST_F(GrannyRenderObjGL, TheAnimationBendsTheUpperHalfAboutTheJoint)
{
    const std::vector<uint8_t> strip = ModelFile::Write(Strip()), bend = ModelFile::Write(Bend());
    MakeFile("strip.gr2", std::string(strip.begin(), strip.end()));
    MakeFile("bend.gr2", std::string(bend.begin(), bend.end()));

    BAS::RCPtr<GFX::IMesh> pMesh = GFX::LoadGrannyMesh("strip.gr2", 1);
    ASSERT_TRUE(pMesh);
    m_pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material);
    // Two-sided drawing keeps culling out of the result, so the winding of the strip's triangles
    // does not matter.
    m_pMaterial->m_uFlags |= GFX::Material::kTwoSided;
    ASSERT_TRUE(pMesh->PrepareShaders(m_pMaterial.Get()));
    m_pObj = pMesh->CreateRenderObj();
    m_pObj->SetMesh(pMesh);
    m_pObj->SetMaterial(m_pMaterial);
    // At the origin the object adds no offset, so the vertex positions can be compared with clip
    // space points directly. The world matrix has to be rebuilt after the position is written.
    m_pObj->GetTransform().P = {0, 0, 0};
    m_pObj->UpdateWorldMatrix();
    GFX::Shader* pShader = m_pObj->GetOp(0)->GetShader(GFX::kSlotMain);
    ASSERT_TRUE(pShader && pShader->GetEffect());
    // A shader with an effect is not proof enough, since the error shader has one too. The
    // Skeleton parameter shows that the skinned model effect was really built.
    ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "Skeleton"), nullptr) << "not the error shader";
    m_pObj->SetAnim(GFX::LoadGrannyAnim("bend.gr2"), 0, 0, 0);

    DrawAt(0);
    EXPECT_PRED2(NearColour, At(0.0f, -0.4f), kWhite);
    EXPECT_PRED2(NearColour, At(0.0f, 0.5f), kWhite) << "straight at the start";
    // The strip is only 0.1 wide on each side of x = 0, so this point is empty while the strip is
    // straight.
    EXPECT_PRED2(NearColour, At(-0.5f, 0.0f), kBlack);

    // A quarter turn takes (x, y) to (-y, x), so the top edge at y = 0.8 moves to x = -0.8 and
    // covers (-0.5, 0). The check at (0.5, 0) would catch a turn the wrong way round.
    DrawAt(1000);
    EXPECT_PRED2(NearColour, At(0.0f, -0.4f), kWhite) << "the lower half stays";
    EXPECT_PRED2(NearColour, At(0.0f, 0.5f), kBlack) << "the upper half has turned away";
    EXPECT_PRED2(NearColour, At(-0.5f, 0.0f), kWhite) << "to the left of the joint";
    EXPECT_PRED2(NearColour, At(0.5f, 0.0f), kBlack);
}

// Each format's name, with the bones or copies it may take, builds the
// effect on the driver, as does the water objects' effect plain and blended.
TEST_F(GrannyRenderObjGL, TheEffectsBuildForEveryFormat)
{
    std::vector<std::string> names = {"gfx/GrannyWaterObj.fx", "gfx/GrannyWaterObj.fx|MAX_INST 4|DIFFUSEMAP|BBLEND"};
    for (uint32_t uFormat = 0; uFormat < GFX::kGrannyFormatCount; ++uFormat) {
        const GFX::GrannyVertexFormat& format = GetGrannyVertexFormat(uFormat);
        std::string strName = std::string("gfx/MeshShader.fx|V") + format.szName;
        // The bone count is the format's index less 6, so a skinned format at index 8 asks for
        // BONES2. This ties the test to the order of the format table, and the unsigned
        // subtraction would wrap for an index below 6.
        if (format.bSkinned) strName += "|BONES" + std::to_string(uFormat - 6);
        if (format.uFlags & GFX::kGrannyFormatInstanced) strName += "|MAX_INST 8|DIFFUSEMAP";
        names.push_back(strName);
    }
    for (const std::string& strName : names) {
        BAS::RCPtr<GFX::Shader> pShader = m_pCache->GetShader(strName + "|POINTLIGHTS 0");
        ASSERT_TRUE(pShader && pShader->GetEffect()) << strName;
        // Looking up MaterialColor tells a built effect from the error shader. On failure the
        // shader log is printed along with the name that did not build.
        EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "MaterialColor"), nullptr)
            << strName << ": " << ::testing::PrintToString(m_log.Take("GFX_Shader"));
    }
}

} // namespace
