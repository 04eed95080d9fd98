// The sample's mesh effects drawn by the GL back end offscreen through the
// render queue and read back: two copies of a static square in one batch in
// each static format that has copies, the one that has none, a skinned bar
// bent at its middle bone, and a tween half-way between its two frames;
// the same lit by point lights; and objects in their fade range over a
// background through the fading flush, by their copies' opacity or by the
// blend factor.
#include <cmath>
#include <filesystem>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reSkinMeshRenderObj.h"
#include "GFX/Render/reStaticMeshRenderObj.h"
#include "GFX/Render/reVertexMeshRenderObj.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/GFX/RenderQueueFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A unit vertex at (x, y) in clip space, on the mesh's first bone.
MeshSourceVertex At(float x, float y)
{
    MeshSourceVertex v = SampleVertex(x, y, 0.5f);
    v.normal = {0, 0, 1};
    return v;
}

// A square of side 0.3 with its lower left corner at the origin; every
// triangle turns clockwise on the screen, as front faces do.
std::vector<MeshSourceVertex> Square()
{
    return {At(0, 0), At(0.3f, 0), At(0, 0.3f), At(0.3f, 0.3f)};
}
const std::vector<uint16_t> kSquareIndices = {0, 2, 1, 2, 3, 1};

// A rotation by a about the z axis through the point (x, y), as a 3 x 4 matrix.
Matrix3x4 TurnAbout(float a, float x, float y)
{
    const float c = std::cos(a), s = std::sin(a);
    return {c, -s, 0, x - (c * x - s * y), s, c, 0, y - (s * x + c * y), 0, 0, 1, 0};
}

// A one-second animation of two frames of the bones.
SkinAnimFile TwoFrames(decltype(SkinAnimFile::bones) bones, std::vector<Matrix3x4> frames)
{
    SkinAnimFile anim;
    anim.uFrameCount = 2;
    anim.uBoneCount = uint32_t(bones.size());
    anim.iDuration = 1000;
    anim.bounds.fRadius = 2.0f;
    anim.bones = std::move(bones);
    anim.frames = std::move(frames);
    return anim;
}

class MeshGL : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        if (IsSkipped() || HasFatalFailure()) return;
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        InitVertexMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists);
        InitStaticMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists);
        InitSkinMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_context.SetMatrix(kMatViewProjection, identity);
        SetCurrentRenderContext(&m_context);
        g_varMaxInstanceCap.Set(16);
        Device().Config().logFilter = {};
        g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override
    {
        m_objects.clear();
        m_materials.clear();
        g_varMaxInstanceCap.Set(1);
        SetCurrentRenderContext(nullptr);
        DoneSkinMeshModule();
        DoneStaticMeshModule();
        DoneVertexMeshModule();
        RenderQueueFixture::TearDown();
    }

    static void Write(const std::string& strName, const Bytes& bytes) { MakeFile(strName, {bytes.begin(), bytes.end()}); }

    // The effect in every slot, drawn in the colour, which is the effect's
    // own: one colour a shader name. A normal map makes the static object
    // choose the 32-byte layout.
    template <class T>
    T& Place(const BAS::RCPtr<IMesh>& pMesh, const std::string& strShader, const float (&colour)[4], float x, float y,
             bool bNormalMap = false)
    {
        BAS::RCPtr<Material> pMaterial(new Material);
        if (bNormalMap) pMaterial->m_textures[kMapNormal] = 0;
        m_materials.push_back(pMaterial);
        std::unique_ptr<IRenderObj> p = pMesh->CreateRenderObj();
        T& obj = dynamic_cast<T&>(*p);
        obj.SetMesh(pMesh);
        obj.SetMaterial(pMaterial);
        BAS::RCPtr<GFX::Shader> pShader = m_pCache->GetShader(strShader);
        EXPECT_TRUE(pShader && pShader->GetEffect() &&
                    pShader->GetEffect()->GetParameterByName(nullptr, "MaterialColor")) << strShader;
        pShader->GetEffect()->SetVector("MaterialColor", colour);
        for (uint32_t uSlot = 0; uSlot < kShaderSlotCount; ++uSlot) obj.SetShader(uSlot, pShader.Get());
        obj.GetTransform().P = {x, y, 0.0f};
        obj.UpdateWorldMatrix();
        m_objects.push_back(std::move(p));
        return obj;
    }

    // A static square over the whole picture, past the edges and behind the
    // objects so that no depth rounding hides them; the first object.
    void PlaceBackground(const float (&colour)[4])
    {
        StaticMeshFile background;
        for (const auto& [x, y] : {std::pair{-1.2f, -1.2f}, {1.2f, -1.2f}, {-1.2f, 1.2f}, {1.2f, 1.2f}}) {
            background.vertices.push_back(At(x, y));
            background.vertices.back().position[2] = 0.9f;
        }
        background.indices = kSquareIndices;
        Write("background.smsh", WriteStaticMesh(background));
        const BAS::RCPtr<IMesh> pBackground = GetStaticMesh("background.smsh", 1);
        ASSERT_TRUE(pBackground);
        Place<StaticMeshRenderObj>(pBackground, "Static.fx|SHADOW", colour, 0, 0);
    }

    // The square of side 0.3 as "flat.smsh".
    static StaticMeshFile WriteFlatSquare()
    {
        StaticMeshFile flat;
        flat.vertices = Square();
        flat.indices = kSquareIndices;
        Write("flat.smsh", WriteStaticMesh(flat));
        return flat;
    }

    // A bar from y = -0.6 to 0.6: the lower half on the root, the upper
    // on the arm, the middle row on both; the arm leans 45 degrees right
    // about the bar's middle, (0.3, 0).
    SkinMeshRenderObj* PlaceBentBar(const std::string& strShader, const float (&colour)[4])
    {
        SkinMeshFile bar;
        bar.bones = {MakeBone("Root", -1, kIdentity), MakeBone("Arm", 0, kIdentity)};
        for (float y : {-0.6f, 0.0f, 0.6f})
            for (float x : {0.2f, 0.4f}) {
                MeshSourceVertex v = At(x, y);
                v.bones = {0, 1, 0, 0};
                v.weights = y < 0 ? std::array<float, 4>{1, 0, 0, 0}
                            : y > 0 ? std::array<float, 4>{0, 1, 0, 0}
                                    : std::array<float, 4>{0.5f, 0.5f, 0, 0};
                bar.vertices.push_back(v);
            }
        bar.indices = {0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3};
        Write("bar.skmsh", WriteSkinMesh(bar));
        const Matrix3x4 still = TurnAbout(0, 0, 0), leaning = TurnAbout(-0.785398f, 0.3f, 0.0f);
        Write("bend.skanm", WriteSkinAnim(TwoFrames({MakeBone("Root", -1, kIdentity), MakeBone("Arm", -1, kIdentity)},
                                                    {still, leaning, still, leaning})));
        const BAS::RCPtr<IMesh> pBar = GetSkinMesh("bar.skmsh");
        if (!pBar) {
            ADD_FAILURE() << "no bar";
            return nullptr;
        }
        SkinMeshRenderObj& obj = Place<SkinMeshRenderObj>(pBar, strShader, colour, 0, 0);
        obj.SetAnim(GetSkinAnim("bend.skanm"), 0, 0, 0);
        return &obj;
    }

    // A triangle with corners (-0.9, -0.9), (-0.5, -0.9), (-0.9, -0.5) that
    // moves 0.4 right from its first frame to its second, shown half-way.
    VertexMeshRenderObj* PlaceHalfMovedTriangle(const std::string& strShader, const float (&colour)[4])
    {
        VertexMeshFile tri;
        tri.texCoords.assign(3, {0, 0});
        tri.indices = {0, 2, 1};
        Write("tri.vmsh", WriteVertexMesh(tri));
        const BAS::RCPtr<IMesh> pTri = GetVertexMesh("tri.vmsh");
        if (!pTri) {
            ADD_FAILURE() << "no triangle";
            return nullptr;
        }
        VertexAnimFile move;
        move.uVertexCount = 3;
        move.uFrameCount = 2;
        move.iDuration = 1000;
        move.bounds.fRadius = 2.0f;
        for (float dx : {0.0f, 0.4f})
            for (const auto& [x, y] : {std::pair{-0.9f, -0.9f}, {-0.5f, -0.9f}, {-0.9f, -0.5f}})
                move.frames.push_back({{x + dx, y, 0.5f}, {0, 0, 1}});
        Write("tri.vanm", WriteVertexAnim(move));
        VertexMeshRenderObj& obj = Place<VertexMeshRenderObj>(pTri, strShader, colour, 0, 0);
        obj.SetAnim(GetVertexAnim("tri.vanm", pTri.Get()), 500, 0, 0);
        return &obj;
    }

    void Flush()
    {
        m_queue.SetShaderSlot(kSlotMain);
        for (const auto& pObj : m_objects) {
            pObj->PrepareRender();
            pObj->Submit(&m_queue);
        }
        m_queue.FlushOpaque(false);
        m_queue.FlushTransparent();
        ASSERT_EQ(g_pD3DDevice->EndScene(), D3D_OK);
        for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;
    }

    uint32_t Pixel(float x, float y)
    {
        return BackBufferPixel(Device(), uint32_t((x + 1.0f) * 32.0f), uint32_t((1.0f - y) * 32.0f));
    }

    SimpleVertexBufferList m_vertexLists;
    SimpleIndexBufferList m_indexLists;
    RenderContext m_context;
    RenderQueue m_queue;
    std::vector<BAS::RCPtr<Material>> m_materials;
    std::vector<std::unique_ptr<IRenderObj>> m_objects;
};

TEST_F(MeshGL, StaticSkinnedAndTweenedMeshesDrawWhereTheirEncodingsPutThem)
{
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1}, white[4] = {1, 1, 1, 1};

    const StaticMeshFile flat = WriteFlatSquare();
    StaticMeshFile framed = flat;
    framed.uFormat = kStaticFormatTangent;
    Write("framed.smsh", WriteStaticMesh(framed));
    // With a second texture coordinate whose v would read as copy 5.
    StaticMeshFile flat2 = flat, framed2 = framed;
    for (MeshSourceVertex& v : flat2.vertices) v.uv2 = {0.5f, 0.001f};
    framed2.vertices = flat2.vertices;
    flat2.uFormat = kStaticFormatNormalUV2;
    framed2.uFormat = kStaticFormatTangentUV2;
    Write("flat2.smsh", WriteStaticMesh(flat2));
    Write("framed2.smsh", WriteStaticMesh(framed2));
    const BAS::RCPtr<IMesh> pFlat = GetStaticMesh("flat.smsh", 2);
    const BAS::RCPtr<IMesh> pFramed = GetStaticMesh("framed.smsh", 2);
    const BAS::RCPtr<IMesh> pFlat2 = GetStaticMesh("flat2.smsh", 2);
    const BAS::RCPtr<IMesh> pFramed2 = GetStaticMesh("framed2.smsh", 2);
    ASSERT_TRUE(pFlat && pFramed && pFlat2 && pFramed2);
    ASSERT_EQ(pFramed->GetInstanceCount(), 2u);
    ASSERT_EQ(pFramed2->GetInstanceCount(), 1u);
    for (float x : {-0.9f, -0.5f}) Place<StaticMeshRenderObj>(pFlat, "Static.fx", red, x, 0.5f);
    for (float x : {-0.9f, -0.5f}) Place<StaticMeshRenderObj>(pFramed, "Static.fx|NORMALMAP", blue, x, 0.1f, true);
    for (float x : {-0.9f, -0.5f}) Place<StaticMeshRenderObj>(pFlat2, "Static.fx|SHADOW", white, x, -0.3f);
    Place<StaticMeshRenderObj>(pFramed2, "Static.fx|NORMALMAP", blue, -0.15f, -0.3f, true);

    PlaceBentBar("Skinned.fx|BONES2", green);
    PlaceHalfMovedTriangle("VertexAnim.fx", white);

    Flush();
    EXPECT_PRED2(NearColour, Pixel(-0.75f, 0.65f), 0xFFFF0000u) << "the batch's first copy";
    EXPECT_PRED2(NearColour, Pixel(-0.35f, 0.65f), 0xFFFF0000u) << "its second copy";
    EXPECT_PRED2(NearColour, Pixel(-0.75f, 0.25f), 0xFF0000FFu) << "the 32-byte layout's first copy";
    EXPECT_PRED2(NearColour, Pixel(-0.35f, 0.25f), 0xFF0000FFu) << "and its second";
    EXPECT_PRED2(NearColour, Pixel(-0.75f, -0.15f), 0xFFFFFFFFu) << "two texture coordinates, first copy";
    EXPECT_PRED2(NearColour, Pixel(-0.35f, -0.15f), 0xFFFFFFFFu) << "and second";
    EXPECT_PRED2(NearColour, Pixel(0.0f, -0.15f), 0xFF0000FFu) << "the 32-byte layout with two: one copy";
    EXPECT_PRED2(NearColour, Pixel(0.3f, -0.3f), 0xFF00FF00u) << "the bar's root half stands";
    EXPECT_PRED2(NearColour, Pixel(0.3f, 0.5f), 0xFF000000u) << "where the arm would stand unbent";
    EXPECT_PRED2(NearColour, Pixel(0.65f, 0.35f), 0xFF00FF00u) << "the arm leans right";
    EXPECT_PRED2(NearColour, Pixel(-0.45f, -0.8f), 0xFFFFFFFFu) << "the tween half-way";
    EXPECT_PRED2(NearColour, Pixel(-0.85f, -0.8f), 0xFF000000u) << "not in its first frame";
    EXPECT_PRED2(NearColour, Pixel(-0.2f, -0.85f), 0xFF000000u) << "nor in its second";
    ExpectBackBufferMatchesGolden(Device(), "GFX/meshes.argb", 8);
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
}

// One point light for each object, bound under the names game render
// objects use: {place, inner radius} and {colour, 1 / (outer - inner)}. A
// grey surface in reach shows 0.4 x (1 + colour x reach); the bar's arm
// is lit where the bend has put it, and each copy of the static batch by
// its own light, whose reach would cover its neighbour too.
TEST_F(MeshGL, PointLightsReachSkinnedTweenedAndEachInstancedCopy)
{
    const float grey[4] = {0.4f, 0.4f, 0.4f, 1};
    struct Light {
        float afPos[12], afParams[12];
    };
    const auto light = [](float x, float y, float fInner, float fOuter, float r, float g, float b) {
        return Light{{x, y, 0.5f, fInner}, {r, g, b, 1.0f / (fOuter - fInner)}};
    };
    const Light lights[] = {
        light(0.6f, 0.35f, 0.05f, 0.3f, 1, 0, 0),      // on the bent arm, far from where it stood
        light(-0.6f, -0.8f, 0.05f, 0.15f, 0, 1, 0),    // on the triangle half-way
        light(-0.75f, 0.65f, 0.25f, 0.5f, 0, 0, 1),    // the first copy's
        light(-0.35f, 0.65f, 0.25f, 0.5f, 1, 0, 0),    // the second copy's
    };
    const auto lit = [&](IRenderOp* pOp, const Light& l) {
        ASSERT_NE(pOp, nullptr);
        pOp->AddBinding(BAS::StringKey("LightPos"), kParamVector, l.afPos, 3);
        pOp->AddBinding(BAS::StringKey("LightParams"), kParamVector, l.afParams, 3);
        pOp->BindAllParamHandles();
    };
    lit(PlaceBentBar("Skinned.fx|BONES2|POINTLIGHTS 1", grey), lights[0]);
    lit(PlaceHalfMovedTriangle("VertexAnim.fx|POINTLIGHTS 1", grey), lights[1]);
    WriteFlatSquare();
    const BAS::RCPtr<IMesh> pFlat = GetStaticMesh("flat.smsh", 2);
    ASSERT_TRUE(pFlat);
    lit(&Place<StaticMeshRenderObj>(pFlat, "Static.fx|POINTLIGHTS 1", grey, -0.9f, 0.5f), lights[2]);
    lit(&Place<StaticMeshRenderObj>(pFlat, "Static.fx|POINTLIGHTS 1", grey, -0.5f, 0.5f), lights[3]);

    Flush();
    EXPECT_PRED2(NearColour, Pixel(0.6f, 0.3f), 0xFFCC6666u) << "the arm under its light";
    EXPECT_PRED2(NearColour, Pixel(0.3f, -0.3f), 0xFF666666u) << "the root half out of reach";
    EXPECT_PRED2(NearColour, Pixel(-0.6f, -0.8f), 0xFF66CC66u) << "the triangle where it is now";
    EXPECT_PRED2(NearColour, Pixel(-0.4f, -0.85f), 0xFF666666u) << "and past the light's reach";
    EXPECT_PRED2(NearColour, Pixel(-0.75f, 0.65f), 0xFF6666CCu) << "the first copy in its blue";
    EXPECT_PRED2(NearColour, Pixel(-0.35f, 0.65f), 0xFFCC6666u) << "the second copy in its red";
    ExpectBackBufferMatchesGolden(Device(), "GFX/point-lit-meshes.argb", 8);
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
}

// Fading objects draw through the blend queue's flush with their opacity
// bound to "Opacity", as game render objects bind it; the mesh effect is
// instanced, so each copy blends by its own opacity as vertex alpha. Red
// and green over a blue background: the pixel is object x opacity plus
// background x (1 - opacity); out of the fade range it is the object's own.
TEST_F(MeshGL, ObjectsInTheirFadeRangeBlendOverTheBackgroundByTheirOpacity)
{
    const float blue[4] = {0, 0, 1, 1}, red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    StaticMeshFile copies;
    copies.vertices = Square();
    copies.indices = kSquareIndices;
    Write("copies.smsh", WriteStaticMesh(copies));
    // Two texture coordinates in the 32-byte layout leave no room for copies.
    StaticMeshFile alone = copies;
    for (MeshSourceVertex& v : alone.vertices) v.uv2 = {0.5f, 0.5f};
    alone.uFormat = kStaticFormatTangentUV2;
    Write("alone.smsh", WriteStaticMesh(alone));
    const BAS::RCPtr<IMesh> pCopies = GetStaticMesh("copies.smsh", 4);
    const BAS::RCPtr<IMesh> pAlone = GetStaticMesh("alone.smsh", 2);
    ASSERT_TRUE(pCopies && pAlone);
    ASSERT_EQ(pAlone->GetInstanceCount(), 1u);

    struct Case {
        const char* szWhat;
        bool bCopies;
        float fOpacity, x, y;
    };
    const Case cases[] = {
        {"first copy of a batch", true, 0.4f, -0.9f, 0.5f},
        {"second copy, its own opacity", true, 0.75f, -0.5f, 0.5f},
        {"third copy, nearly gone", true, 0.1f, -0.1f, 0.5f},
        {"drawn alone", false, 0.5f, -0.9f, -0.3f},
    };
    // One opacity an object; the bindings point here while the queues draw.
    std::vector<float> opacities;
    for (const Case& c : cases) opacities.push_back(c.fOpacity);
    opacities.push_back(1.0f);

    ASSERT_NO_FATAL_FAILURE(PlaceBackground(blue));
    RenderQueue blendQueue;
    blendQueue.SetShaderSlot(kSlotMain);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        StaticMeshRenderObj& obj = c.bCopies ? Place<StaticMeshRenderObj>(pCopies, "Static.fx", red, c.x, c.y)
                                             : Place<StaticMeshRenderObj>(pAlone, "Static.fx|NORMALMAP", green, c.x,
                                                                          c.y, true);
        obj.AddShaderParamToOps("Opacity", kParamFloat, &opacities[i], 1);
        obj.RebindOpParamHandles();
        obj.PrepareRender();
        obj.Submit(&blendQueue);
    }
    // Beyond the range an object is opaque and the main queue draws it.
    StaticMeshRenderObj& far = Place<StaticMeshRenderObj>(pCopies, "Static.fx", red, 0.3f, -0.3f);
    far.AddShaderParamToOps("Opacity", kParamFloat, &opacities.back(), 1);
    far.RebindOpParamHandles();
    m_queue.SetShaderSlot(kSlotMain);
    for (IRenderObj* pObj : {m_objects.front().get(), static_cast<IRenderObj*>(&far)}) {
        pObj->PrepareRender();
        pObj->Submit(&m_queue);
    }
    m_queue.FlushOpaque(false);
    ASSERT_EQ(blendQueue.GetOpCount(), std::size(cases));
    blendQueue.FlushOpaque(true);
    ASSERT_EQ(g_pD3DDevice->EndScene(), D3D_OK);
    for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;

    const auto channel = [](float fObject, float fBackground, float fOpacity) {
        return uint32_t(std::lround((fObject * fOpacity + fBackground * (1.0f - fOpacity)) * 255.0f));
    };
    for (const Case& c : cases) {
        const float* pColour = c.bCopies ? red : green;
        const uint32_t uExpected = channel(pColour[0], blue[0], c.fOpacity) << 16 |
                                   channel(pColour[1], blue[1], c.fOpacity) << 8 |
                                   channel(pColour[2], blue[2], c.fOpacity);
        EXPECT_PRED2(NearColour, Pixel(c.x + 0.15f, c.y + 0.15f) & 0xFFFFFFu, uExpected) << c.szWhat;
    }
    EXPECT_PRED2(NearColour, Pixel(0.45f, -0.15f), 0xFFFF0000u) << "out of the fade range: the object's own colour";
    EXPECT_PRED2(NearColour, Pixel(0.8f, -0.8f), 0xFF0000FFu) << "the background where nothing fades";
    ExpectBackBufferMatchesGolden(Device(), "GFX/fading.argb", 8);
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
}

// A shader without copies fades by the blend factor its object's draw
// callback sets, grey 0x7F for half opacity as game render objects set it.
TEST_F(MeshGL, AFadingObjectWithoutCopiesBlendsByTheFactorItsCallbackSets)
{
    struct HalfFade : IRenderObjCallback {
        void OnBeforeDraw(GFX::Shader*) override { g_pD3DDevice->SetRenderState(D3DRS_BLENDFACTOR, 0x7F7F7Fu); }
    } fade;
    const float blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1};
    SkinMeshFile square;
    square.bones = {MakeBone("Root", -1, kIdentity)};
    square.vertices = Square();
    for (MeshSourceVertex& v : square.vertices) {
        v.bones = {0, 0, 0, 0};
        v.weights = {1, 0, 0, 0};
    }
    square.indices = kSquareIndices;
    Write("square.skmsh", WriteSkinMesh(square));
    Write("still.skanm",
          WriteSkinAnim(TwoFrames({MakeBone("Root", -1, kIdentity)}, {TurnAbout(0, 0, 0), TurnAbout(0, 0, 0)})));
    const BAS::RCPtr<IMesh> pSquare = GetSkinMesh("square.skmsh");
    ASSERT_TRUE(pSquare);

    ASSERT_NO_FATAL_FAILURE(PlaceBackground(blue));
    SkinMeshRenderObj& obj = Place<SkinMeshRenderObj>(pSquare, "Skinned.fx|BONES2", green, -0.15f, -0.15f);
    obj.SetAnim(GetSkinAnim("still.skanm"), 0, 0, 0);
    ASSERT_LE(m_pCache->GetShader("Skinned.fx|BONES2")->GetInstanceCapacity(), 1);
    obj.SetCallback(&fade);
    m_queue.SetShaderSlot(kSlotMain);
    m_objects.front()->PrepareRender();
    m_objects.front()->Submit(&m_queue);
    m_queue.FlushOpaque(false);
    RenderQueue blendQueue;
    blendQueue.SetShaderSlot(kSlotMain);
    obj.PrepareRender();
    obj.Submit(&blendQueue);
    blendQueue.FlushOpaque(true);
    ASSERT_EQ(g_pD3DDevice->EndScene(), D3D_OK);
    for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;

    EXPECT_PRED2(NearColour, Pixel(0.0f, 0.0f) & 0xFFFFFFu, 0x007F80u) << "green half over blue";
    EXPECT_PRED2(NearColour, Pixel(0.6f, 0.6f), 0xFF0000FFu) << "the background beside it";
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
