// Model meshes from files the container's writer makes: the format each
// layout, wind and instance count choose, the GPU encodings, quantisation
// over the model's box, the shader names given to materials, CPU records,
// refused models leaving neither buffers nor queued writes behind, and the
// animations and runtime statistics beside them.
#include <cmath>
#include <cstring>
#include <thread>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reGrannyAnim.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reGrannyStats.h"
#include "GFX/Render/reGrannyVertexFormats.h"
#include "GFX/Render/reMaterial.h"
#include "Platform/Models/ModelFileWriter.h"
#include "TOK/Script/luaVar.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/GFX/Render/GrannyTestModels.h"

using namespace GFX;
using namespace GrannyTestModels;

namespace {

// Refuses index ranges once its budget of allocations is spent.
class RationedIndexList final : public IIBManager {
public:
    explicit RationedIndexList(IIBManager& inner) : m_inner(inner) {}
    void Free(IndexBuffer& ib) override { m_inner.Free(ib); }
    bool Alloc(IndexBuffer& ib, uint32_t uCount, uint32_t uFlags) override
    {
        // A refusal touches neither the inner list nor the budget, so every later request is
        // refused too until a test sets a new budget.
        if (m_iBudget == 0) return false;
        --m_iBudget;
        return m_inner.Alloc(ib, uCount, uFlags);
    }
    // Not forwarded to the inner list; a test that wants to know what is still allocated asks
    // m_indexLists directly.
    uint32_t GetLiveCount() const override { return 0; }
    // Each allocation takes one off, and 0 refuses. The starting value of -1 only moves further
    // from 0, so it works as no limit.
    int32_t m_iBudget = -1;

private:
    IIBManager& m_inner;
};

class GrannyMeshTest : public MeshFixture {
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        // Index ranges go through the rationed list and vertex ranges go straight to the real one,
        // so a test can make a load fail after its vertices have been placed.
        GrannyInit(g_pD3DDevice, &m_vertexLists, &m_rationed);
    }
    void TearDown() override
    {
        GrannyDone();
        ResetGrannyReaderBlock();
        ResetMaterialVariantTable();
        MeshFixture::TearDown();
    }
    // Meshes are shared by file name, so a test that loads several models while an earlier one may
    // still be held has to pass a different name for each.
    BAS::RCPtr<IMesh> Load(const ModelBuilder& model, int32_t iInstances = 1, const char* szName = "m.vlm")
    {
        Write(szName, ModelFile::Write(model.info));
        return LoadGrannyMesh(szName, iInstances);
    }
    // The cast is unchecked: the pointer must be non-null and hold a model mesh, which is why the
    // tests assert on it first.
    static const GrannyMesh& AsGranny(const BAS::RCPtr<IMesh>& p) { return static_cast<const GrannyMesh&>(*p); }
    static const GrannyMeshRecord& Record(const BAS::RCPtr<IMesh>& p, size_t i = 0) { return *AsGranny(p).GetRecords()[i]; }

    // Wraps a member of the base class, which is constructed before this one and destroyed after
    // it.
    RationedIndexList m_rationed{m_indexLists};
};

TEST_F(GrannyMeshTest, TheFormatFollowsLayoutWindAndInstances)
{
    struct Case {
        uint32_t uLayout;
        int32_t iWind, iInstances;
        const char* szFormat;  // null: no format fits
    };
    // Wind turns kNUV into NUVS and kTSUV2 into TSUV2S, while NUV2S, TSUVS and TSUV3S are found
    // under their own names. Skinned layouts fit a single instance only, so asking for 2 leaves no
    // format, and kSkinNUV2 has none for wind either.
    const Case cases[] = {
        {kNUV, 0, 1, "NUV"},        {kNUV, 1, 1, "NUVS"},        {kNUV, 0, 2, "NUV"},
        {kNUV, 1, 2, "NUVS"},       {kNUV2S, 0, 2, "NUV2S"},     {kTSUVS, 0, 1, "TSUVS"},
        {kTSUV2, 0, 1, "TSUV2"},    {kTSUV2, 0, 3, "TSUV2"},     {kTSUV2, 1, 1, "TSUV2S"},
        {kTSUV2, 1, 2, "TSUV2S"},   {kTSUV3S, 1, 2, "TSUV3S"},   {kSkinNUVS, 0, 1, "SKINNUVS"},
        {kSkinNUVS, 1, 1, "SKINNUVS"}, {kSkinNUVS, 0, 2, nullptr}, {kSkinNUV2, 0, 1, "SKINNUV2"},
        {kSkinNUV2, 1, 1, nullptr}, {kSkinTSUVS, 1, 1, "SKINTSUVS"}, {kSkinTSUVS, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.uLayout << " wind " << c.iWind << " instances " << c.iInstances);
        ModelBuilder model;
        model.Add(c.uLayout, {0, c.iWind, 0});
        // c is a reference into the array, so its distance from the start is the case's index; it
        // gives every case a file name of its own.
        BAS::RCPtr<IMesh> pMesh = Load(model, c.iInstances, ("f" + std::to_string(&c - cases) + ".vlm").c_str());
        const std::vector<std::string> failures = m_log.Take("unable to find appropriate vertex format for mesh 'mesh0'");
        if (!c.szFormat) {
            EXPECT_FALSE(pMesh);
            EXPECT_EQ(failures.size(), 1u);
            continue;
        }
        ASSERT_TRUE(pMesh);
        EXPECT_STREQ(GetGrannyVertexFormat(uint32_t(Record(pMesh).iFormat)).szName, c.szFormat);
        EXPECT_EQ(pMesh->GetInstanceCount(), uint32_t(c.iInstances));
        EXPECT_NE(Record(pMesh).pDecl, nullptr);
    }
}

TEST_F(GrannyMeshTest, LayoutsMatchMemberByMemberWithNamesInAnyCase)
{
    // A copy, so the edits below do not reach the shared format table.
    granny_type layout = GetGrannyVertexFormat(kNUV).layout;
    layout[0].Name = "POSITION";
    layout[2].Name = "texturecoordinates0";
    EXPECT_EQ(FindGrannyVertexFormat(layout.data(), 0), int32_t(kNUV));
    granny_type extra = GetGrannyVertexFormat(kNUV).layout;
    // The search receives a bare pointer without a length, so the list has to end in its own
    // marker. The extra member goes in before that last entry to stay within the list.
    extra.insert(extra.end() - 1, {GrannyReal32Member, "Colour", 1});
    granny_type wider = GetGrannyVertexFormat(kNUV).layout;
    wider[2].ArrayWidth = 3;
    granny_type retyped = GetGrannyVertexFormat(kSkinNUVS).layout;
    retyped[1].Type = GrannyUInt8Member;
    granny_type shorter = GetGrannyVertexFormat(kNUV).layout;
    shorter.erase(shorter.begin() + 2);
    // One member too many, a wider array, another member type and a missing member: each single
    // difference has to be enough for -1.
    for (const granny_type* p : {&extra, &wider, &retyped, &shorter}) EXPECT_EQ(FindGrannyVertexFormat(p->data(), 0), -1);
}

// A table slip would shift every vertex after it.
TEST_F(GrannyMeshTest, EveryFormatsSizesAgreeWithItsLayoutAndElements)
{
    for (uint32_t i = 0; i < kGrannyFormatCount; ++i) {
        const GrannyVertexFormat& format = GetGrannyVertexFormat(i);
        SCOPED_TRACE(format.szName);
        EXPECT_EQ(uint32_t(GrannyGetTotalObjectSize(format.layout.data())), format.uGrannySize);
        uint32_t uEnd = 0;
        // Finds where the last element ends, counting 8 bytes for four shorts and 4 for the other
        // types.
        for (const D3DVERTEXELEMENT9& e : format.elements)
            uEnd = std::max<uint32_t>(uEnd, e.Offset + (e.Type == D3DDECLTYPE_SHORT4 ? 8 : 4));
        EXPECT_LE(uEnd, format.uGpuSize);
        // Up to four spare bytes are accepted after the last element: one that ends at byte 28
        // allows a vertex size from 28 to 32.
        EXPECT_GE(uEnd + 4, format.uGpuSize);
        EXPECT_NE(GetGrannyVertexDeclaration(i), nullptr);
    }
}

TEST_F(GrannyMeshTest, DirectionsWeightsAndBonesPackAsTheShadersReadThem)
{
    const float up[3] = {0, 0, 1};
    uint8_t bytes[4];
    // The components are stored with z first and x third, and 0 and 1 become 127 and 254. So (0,
    // 0, 1) gives 254, 127, 127, followed by the second argument as the fourth byte.
    const uint32_t uUp = PackGrannyDirection(up, 0);
    std::memcpy(bytes, &uUp, 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{254, 127, 127, 0}));

    GrannySourceVertex v = Vertex(0, 0, 0);
    const uint8_t weights[4] = {10, 20, 30, 195}, bones[4] = {1, 0, 1, 0};
    std::memcpy(v.weights, weights, 4);
    std::memcpy(v.bones, bones, 4);
    // Normal (0, 0, 1) crossed with tangent (1, 0, 0) gives (0, 1, 0), so a binormal of -1 in y is
    // the mirrored frame.
    v.binormal[1] = -1;  // left-handed against the normal and tangent
    const GrannyQuantisation q;
    std::vector<uint8_t> out(32);
    EncodeGrannyVertex(GetGrannyVertexFormat(kSkinTSUVS), v, q, 5, out.data());
    // From byte 16 on: the tangent with 0 as its fourth byte for the mirrored frame, the binormal,
    // the bones and the weights. The first and third values of each group are swapped, which the
    // weights show plainly: 10, 20, 30, 195 are stored as 30, 20, 10, 195. Bone numbers are
    // multiplied by 3, so bone 1 becomes 3.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16, out.end()),
              (std::vector<uint8_t>{127, 127, 254, 0, 127, 0, 127, 0, 3, 0, 3, 0, 30, 20, 10, 195}));
    int16_t iFourth;
    // Bytes 6 and 7 are the fourth short of the position. Instance 5 was passed in, yet a skinned
    // vertex stores 0 there; the rigid format below stores the 5.
    std::memcpy(&iFourth, out.data() + 6, 2);
    EXPECT_EQ(iFourth, 0) << "skinned formats carry no instance number";

    v.binormal[1] = 1;
    EncodeGrannyVertex(GetGrannyVertexFormat(kTSUVS), v, q, 5, out.data());
    // With the binormal turned round the frame is no longer mirrored, and the tangent's fourth
    // byte changes from 0 to 254.
    EXPECT_EQ(out[19], 254);
    std::memcpy(&iFourth, out.data() + 6, 2);
    EXPECT_EQ(iFourth, 5);
    EncodeGrannyVertex(GetGrannyVertexFormat(kTSUV2), v, q, 0, out.data());
    // This format scales directions differently: 0 becomes 128 and 1 becomes 238, where the
    // formats above give 127 and 254. The order, with x in the third byte, is the same.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16, out.begin() + 24),
              (std::vector<uint8_t>{128, 128, 238, 255, 128, 238, 128, 0}));
}

TEST_F(GrannyMeshTest, TextureCoordinatesKeepTheirLowSixteenBits)
{
    // The fraction is cut towards zero and the rest wraps at 65536: 36000.5 becomes 36000 - 65536
    // = -29536, and -40000 becomes -40000 + 65536 = 25536. Values far too large and NaN have to
    // give 0, since casting them straight to a short is undefined in C++.
    const struct {
        float fValue;
        int16_t iExpected;
    } cases[] = {
        {32767.0f, 32767}, {-32767.9f, -32767}, {36000.5f, -29536},
        {-40000, 25536},          {65536.0f * 3 + 7, 7},       {1e20f, 0},
        {-1.9f, -1},              {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncLow16(c.fValue), c.iExpected) << c.fValue;
}

TEST_F(GrannyMeshTest, QuantisationRoundsTheBoxOutToWholeUnits)
{
    // fHalf is the largest half extent rounded up to a whole number and never less than 1: 3.2
    // gives 4, 2.5 gives 3, and a box that is a single point gives 1, which keeps the scale from
    // dividing by zero.
    const struct {
        float boxMin[3], boxMax[3];
        float fHalf;
    } cases[] = {
        {{-3.2f, -1, 0}, {3.2f, 1, 0.5f}, 4},
        {{10, 10, 10}, {11, 12, 10.5f}, 1},
        {{5, 5, 5}, {5, 5, 5}, 1},  // no extent
        {{-0.25f, 0, 0}, {0.25f, 0, 0}, 1},
        {{0, 0, 0}, {5, 0, 1}, 3},
    };
    for (const auto& c : cases) {
        const GrannyQuantisation q = QuantiseGrannyBox(c.boxMin, c.boxMax);
        EXPECT_FLOAT_EQ(q.scale, 32767.0f / c.fHalf);
        EXPECT_FLOAT_EQ(q.step, c.fHalf / 32767.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(q.centre[i], (c.boxMin[i] + c.boxMax[i]) / 2);
            for (const float* p : {c.boxMin, c.boxMax}) {
                // Encodes a corner and decodes it again. Encoding cuts off the fraction, so the
                // result may be out by up to one step but no more.
                const int16_t s = TruncLow16(p[i] * q.scale + q.offset[i]);
                EXPECT_NEAR(s * q.step + q.centre[i], p[i], q.step);
            }
        }
    }
}

TEST_F(GrannyMeshTest, AModelQuantisesItsMeshesOverOneBoxAndCopiesInstances)
{
    ModelBuilder model;
    model.Add(kNUV);
    // These vertices stretch the box to -1 in x and -3 in z, beyond the first mesh, so the test
    // can tell a box over the whole model from one per mesh.
    model.Add(GetGrannyVertexFormat(kNUV).layout, {Vertex(-1, 0, -3), Vertex(-1, 1, 0)}, {0, 1, 1});
    BAS::RCPtr<IMesh> pMesh = Load(model, 2);
    ASSERT_TRUE(pMesh);
    const GrannyMesh& mesh = AsGranny(pMesh);
    // Counts describe the model once, 3 + 2 vertices and two triangles, although the buffers hold
    // two instances.
    EXPECT_EQ(mesh.GetVertexCount(), 5u);
    EXPECT_EQ(mesh.GetTriangleCount(), 2u);
    const float box[6] = {-1, -2, -3, 3, 4, 2};
    EXPECT_EQ(std::vector<float>(mesh.GetBox(), mesh.GetBox() + 6), std::vector<float>(box, box + 6));
    // Centre (1, 1, -0.5), half extents 2, 3 and 2.5: h = 3.
    EXPECT_EQ(std::vector<float>(mesh.GetDequantisationVector(), mesh.GetDequantisationVector() + 4),
              (std::vector<float>{1, 1, -0.5f, 3.0f / 32767}));
    // The sphere reaches the corners of the box: its radius is the length of the half extents (2,
    // 3, 2.5).
    EXPECT_FLOAT_EQ(mesh.GetSphere()[3], std::sqrt(4.0f + 9 + 6.25f));
    // Elements 12 to 14 of the matrix are its translation, the centre of the box.
    EXPECT_EQ(mesh.GetDequantisationMatrix()[12], 1.0f);
    EXPECT_EQ(mesh.GetDequantisationMatrix()[14], -0.5f);

    const GrannyMeshRecord& second = Record(pMesh, 1);
    // The second instance repeats the indices moved on by the mesh's two vertices, so 0, 1, 1 is
    // followed by 2, 3, 3.
    EXPECT_EQ(Indices(second.indices), (std::vector<uint16_t>{0, 1, 1, 2, 3, 3}));
    const std::vector<std::array<int16_t, 8>> gpu = Vertices<std::array<int16_t, 8>>(second.vertices);
    ASSERT_EQ(gpu.size(), 4u);
    const float fScale = 32767.0f / 3;
    // The centre is taken off before scaling: x is (-1 - 1) * 32767 / 3 = -21844.67, stored as
    // -21844, and z is (-3 + 0.5) * 32767 / 3 = -27305.83, stored as -27305.
    EXPECT_EQ(gpu[0][0], int16_t(std::trunc(-1 * fScale + -fScale * 1)));
    EXPECT_EQ(gpu[0][2], int16_t(std::trunc(-3 * fScale + fScale * 0.5f)));
    EXPECT_EQ(gpu[0][3], 0);
    // Vertex 2 is the second instance's copy of vertex 0: it has the same position, and its fourth
    // short holds instance number 1.
    EXPECT_EQ(gpu[2][3], 1);
    EXPECT_EQ(gpu[0][4], 1000);
    EXPECT_EQ(gpu[0][5], -2000);
    EXPECT_EQ(gpu[2][0], gpu[0][0]);
    EXPECT_EQ(mesh.GetGrannyFile(), nullptr) << "a rigid model lets its file go";
    EXPECT_FALSE(mesh.IsStatic()) << "the skeleton has bones";
    EXPECT_TRUE(second.cpuVertices.empty()) << "the cache's meshes keep no CPU copies";
}

TEST_F(GrannyMeshTest, InstancesShrinkToWhatSixteenBitIndicesReach)
{
    const struct {
        uint32_t uVertices;
        // All copies share one range of 65536 indexable vertices. Two copies of 32768 fill it
        // exactly, two of 32769 miss by two and drop to one, and 20000 fits three times but not
        // four. A mesh of 70000 is over by itself and still gets its one instance.
        int32_t iAsked, iGiven;
    } cases[] = {{32768, 2, 2}, {32769, 2, 1}, {20000, 4, 3}, {70000, 1, 1}};
    for (const auto& c : cases) {
        ModelBuilder model;
        model.Add(GetGrannyVertexFormat(kNUV).layout, std::vector<GrannySourceVertex>(c.uVertices, Vertex(1, 1, 1)), {0, 1, 2});
        BAS::RCPtr<IMesh> pMesh = Load(model, c.iAsked, ("i" + std::to_string(c.uVertices) + ".vlm").c_str());
        ASSERT_TRUE(pMesh);
        EXPECT_EQ(pMesh->GetInstanceCount(), uint32_t(c.iGiven)) << c.uVertices;
        EXPECT_EQ(Record(pMesh).vertices.m_uCount, c.uVertices * uint32_t(c.iGiven));
    }
}

TEST_F(GrannyMeshTest, ASkinnedModelKeepsItsFileAndLowerCasedNames)
{
    ModelBuilder model;
    model.Add(kSkinNUVS, {0, 0, 4});
    // Writes into the raw vertex bytes: 12 bytes of position and 4 of weights come before the bone
    // numbers.
    model.info.Meshes[0].Vertices[12 + 4] = 1;  // the first vertex's first bone: "Arm"
    BAS::RCPtr<IMesh> pMesh = Load(model);
    ASSERT_TRUE(pMesh);
    const GrannyMesh& mesh = AsGranny(pMesh);
    EXPECT_NE(mesh.GetGrannyFile(), nullptr);
    ASSERT_NE(mesh.GetGrannyModel(), nullptr);
    EXPECT_EQ(mesh.GetGrannyModel()->Name, "model");
    EXPECT_EQ(mesh.GetBoneCount(), 2);
    // The names arrive in lower case, "root" and "arm", though the file's bone is "Arm"; lookups
    // by name have to use the lower-case form.
    EXPECT_EQ(mesh.GetBoneNames(), (std::vector<BAS::StringKey>{BAS::StringKey("root"), BAS::StringKey("arm")}));
    EXPECT_EQ(Record(pMesh).boneBindingNames, mesh.GetBoneNames());
    // The third value of the material data given above, passed on to the record.
    EXPECT_EQ(Record(pMesh).iMaxBonesPerVertex, 4);
    EXPECT_EQ(Record(pMesh).iBoneBindingCount, 2);
    const std::vector<std::array<uint8_t, 28>> gpu = Vertices<std::array<uint8_t, 28>>(Record(pMesh).vertices);
    ASSERT_EQ(gpu.size(), 3u);
    // The first bone sits third in its group because of the swapped order, and is stored as 1 * 3
    // = 3. The first weight, 255, sits third in the next group for the same reason.
    EXPECT_EQ(gpu[0][22], 3) << "bone 1 as its first register";
    EXPECT_EQ(gpu[0][26], 255);
}

TEST_F(GrannyMeshTest, ModelsThatCannotBeDrawnAreRefusedWithTheirReason)
{
    struct Case {
        const char* szMessage;
        // A plain function pointer, which the entries below can fill because their lambdas capture
        // nothing.
        void (*damage)(ModelBuilder&);
    };
    const Case cases[] = {
        {"GrannyMesh::Load(bad.vlm) - multiple models per file!",
         [](ModelBuilder& m) { m.info.Models.push_back(m.info.Models[0]); }},
        {"GrannyMesh::Load(bad.vlm) - too many (65>64) meshes in a model!",
         [](ModelBuilder& m) { m.info.Models[0].MeshBindings.assign(65, 0); }},
        {"GrannyMesh::Load(bad.vlm) - no mesh found inside the file!",
         [](ModelBuilder& m) { m.info.Models[0].MeshBindings.clear(); }},
        {"GrannyMesh::Load(bad.vlm) - multiple materials (2) per mesh (mesh0)!",
         [](ModelBuilder& m) { m.info.Meshes[0].MaterialBindings.push_back(0); }},
        {"GrannyMesh::Load(bad.vlm) - material for mesh (mesh0) don't contain extended data! Preprocess mesh first!",
         [](ModelBuilder& m) { m.info.Materials[0] = {}; }},
        {"GrannyMesh::Load(bad.vlm) - no vertices found for mesh 'mesh0'!",
         [](ModelBuilder& m) {
             // The indices go with the vertices, so none is left pointing at a vertex that no
             // longer exists.
             m.info.Meshes[0].VertexCount = 0;
             m.info.Meshes[0].Vertices.clear();
             m.info.Meshes[0].Indices.clear();
         }},
        {"GrannyMesh::Load(bad.vlm) - bone index 2 of mesh 'mesh0' is out of range (2 bindings)!",
         [](ModelBuilder& m) {
             // Puts the skinned mesh in the place of the one the model draws, and keeps the name
             // the message expects. With two bindings the valid bone numbers are 0 and 1, so 2 is
             // the first one out of range.
             m.info.Meshes[0] = m.info.Meshes[1];
             m.info.Meshes[0].Name = "mesh0";
             m.info.Meshes[0].Vertices[16] = 2;
         }},
        {"GrannyMesh::Load(bad.vlm) - bone index 86 of mesh 'mesh0' is out of range (90 bindings)!",
         [](ModelBuilder& m) {
             m.info.Meshes[0] = m.info.Meshes[1];
             m.info.Meshes[0].Name = "mesh0";
             // A vertex here takes 40 bytes, so this is the second vertex's first bone. 86 is
             // below the 90 bindings but is refused all the same: stored as 86 * 3 = 258 it would
             // not fit in a byte, while 85 * 3 = 255 is the last that does.
             m.info.Meshes[0].Vertices[16 + 40] = 86;
             for (int i = 0; i < 90; ++i) {
                 granny_bone bone;
                 bone.Name = "b" + std::to_string(i);
                 m.info.Skeletons[0].Bones.push_back(bone);
                 m.info.Meshes[0].BoneBindings.push_back(bone.Name);
             }
             // Removes the two bindings the mesh came with, which leaves exactly the 90 added in
             // the loop.
             m.info.Meshes[0].BoneBindings.erase(m.info.Meshes[0].BoneBindings.begin(),
                                                 m.info.Meshes[0].BoneBindings.begin() + 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szMessage);
        ModelBuilder model;
        model.Add(kNUV);
        model.Add(kSkinNUVS, {0, 0, 1});
        // The model draws the first mesh only. The skinned second one is a spare that the bone
        // cases copy over it.
        model.info.Models[0].MeshBindings = {0};
        c.damage(model);
        // All cases reuse one name, which works because a refused model is not kept in the cache
        // and the next load reads the file again.
        Write("bad.vlm", ModelFile::Write(model.info));
        EXPECT_FALSE(LoadGrannyMesh("bad.vlm", 1));
        EXPECT_EQ(m_log.Take(c.szMessage).size(), 1u);
        EXPECT_EQ(m_vertexLists.GetBufferCount(), 0u);
    }

    Write("bad.vlm", {'V', 'L', 'M', 'C', 9});
    EXPECT_FALSE(LoadGrannyMesh("bad.vlm", 1));
    EXPECT_EQ(m_log.Take("GrannyMesh::Load(bad.vlm) - the file cannot be read or is damaged!").size(), 1u);
    EXPECT_FALSE(LoadGrannyMesh("missing.vlm", 1));
    EXPECT_TRUE(m_log.Take("GrannyMesh").empty()) << "a missing file fails without a word";
}

TEST_F(GrannyMeshTest, AMeshWithoutIndicesIsNamedAndStillLoads)
{
    ModelBuilder model;
    // Add returns the mesh it made, so the damage can be done in place. Unlike missing vertices,
    // missing indices are only reported: the mesh loads with no triangles.
    model.Add(kNUV).Indices.clear();
    BAS::RCPtr<IMesh> pMesh = Load(model);
    ASSERT_TRUE(pMesh);
    EXPECT_EQ(m_log.Take("no 16-bit indices found for mesh 'mesh0'!").size(), 1u);
    EXPECT_EQ(pMesh->GetTriangleCount(), 0u);
}

TEST_F(GrannyMeshTest, AFailedLoadOffTheRenderThreadLeavesNoQueuedWrites)
{
    ModelBuilder model;
    model.Add(kNUV);
    model.Add(kNUV);
    Write("two.vlm", ModelFile::Write(model.info));
    const auto loadOffThread = [&](const char* szName) {
        BAS::RCPtr<IMesh> pMesh;
        std::thread([&] {
            // The device takes the worker as its owner while it loads, and is handed back to the
            // test's thread after the join. Joining at once also means pMesh is never used by two
            // threads at a time.
            Device().SetOwnerThread(std::this_thread::get_id());
            pMesh = LoadGrannyMesh(szName, 1);
        }).join();
        Device().SetOwnerThread(std::this_thread::get_id());
        return pMesh;
    };
    // One index range is enough for the first mesh, so the load fails at the second, when buffers
    // and queued writes of the first already exist and have to be undone.
    m_rationed.m_iBudget = 1;
    EXPECT_FALSE(loadOffThread("two.vlm"));
    EXPECT_EQ(m_log.Take("can not allocate 3 indices for mesh 'mesh1'!").size(), 1u);
    EXPECT_EQ(GetDeferredWriteCount(), 0u);
    EXPECT_EQ(m_vertexLists.GetBufferCount(), 0u);
    EXPECT_EQ(m_indexLists.GetBufferCount(), 0u);

    // Lifts the limit. The same file can be loaded again because the failed attempt left no mesh
    // under its name.
    m_rationed.m_iBudget = -1;
    BAS::RCPtr<IMesh> pMesh = loadOffThread("two.vlm");
    ASSERT_TRUE(pMesh);
    // One write for the vertices and one for the indices of each of the two meshes.
    EXPECT_EQ(GetDeferredWriteCount(), 4u);
    // Until the queue is flushed the buffers do not hold the mesh's data, so their contents are
    // compared only after this.
    FlushDeferredWork();
    EXPECT_EQ(Indices(Record(pMesh, 1).indices), (std::vector<uint16_t>{0, 1, 2}));
    using NUVVertex = std::array<int16_t, 8>;
    EXPECT_EQ(Vertices<NUVVertex>(Record(pMesh, 1).vertices)[0][4], 1000);
}

TEST_F(GrannyMeshTest, PrepareShadersNamesTheAddressedMaterialOnce)
{
    struct Case {
        uint32_t uFormat;
        MaterialData data;
        int32_t iInstances;
        uint32_t uFlags;
        int iNamed;  // -1 the material, else the sub-material
        const char* szBase;
    };
    // The first value of the material data chooses the target counting from 1: 0 is the material
    // itself, 2 is sub-material 1, and 3 lies past the two that exist and falls back to the
    // material. The second value is wind, which turns TSUV2 into TSUV2S, and the third gives
    // BONES4. The water flag replaces the mesh shader altogether.
    const Case cases[] = {
        {kSkinNUVS, {0, 0, 4}, 1, 0, -1, "gfx/MeshShader.fx|VSKINNUVS|BONES4"},
        {kNUV, {0, 0, 0}, 3, 0, -1, "gfx/MeshShader.fx|VNUV|MAX_INST 3"},
        {kTSUV2, {2, 1, 0}, 1, 0, 1, "gfx/MeshShader.fx|VTSUV2S"},
        {kNUV, {1, 0, 0}, 1, Material::kWater, 0, "gfx/GrannyWaterObj.fx"},
        {kNUV, {3, 0, 0}, 1, 0, -1, "gfx/MeshShader.fx|VNUV"},  // past the sub-materials
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szBase);
        ModelBuilder model;
        model.Add(c.uFormat, c.data);
        BAS::RCPtr<IMesh> pMesh = Load(model, 1, ("s" + std::to_string(&c - cases) + ".vlm").c_str());
        ASSERT_TRUE(pMesh);
        BAS::RCPtr<Material> pMaterial(new Material);
        pMaterial->MakeSubMaterials(2);
        Material& target = c.iNamed < 0 ? *pMaterial : pMaterial->GetSubMaterial(size_t(c.iNamed));
        // The mesh is loaded for one instance; the count in the shader's name comes from the
        // material.
        target.m_iInstances = c.iInstances;
        target.m_uFlags |= c.uFlags;
        EXPECT_TRUE(pMesh->PrepareShaders(pMaterial.Get()));
        EXPECT_STREQ(target.GetVariantName(1).c_str(), (std::string(c.szBase) + "|POINTLIGHTS 0").c_str());
        // When a sub-material is addressed, the material above it must stay without variants.
        EXPECT_EQ(pMaterial->GetVariantCount() != 0, c.iNamed < 0);
        // A material that has shaders already keeps them: the second PrepareShaders call must not
        // put the mesh's own choice in place of this one.
        target.SetShaders("kept.fx");
        pMesh->PrepareShaders(pMaterial.Get());
        EXPECT_STREQ(target.GetVariantName(1).c_str(), "kept.fx|POINTLIGHTS 0");
    }
}

TEST_F(GrannyMeshTest, LoadMeshDataFillsTheRecordOfOneSimpleMeshOnly)
{
    GrannyMeshCache& cache = *GetGrannyMeshCache();
    // LoadMeshData copies vertices to the CPU, so the cache is switched from GPU buffers to CPU
    // copies; the last check of the test confirms that no vertex buffer was made.
    cache.m_uLoadFlags = kGrannyLoadCpuCopies;
    cache.m_iInstances = 1;
    const struct {
        uint32_t uFormat;
        bool bSecondMesh;
        uint32_t uKind;  // kCopyUnfilled: left alone
    } cases[] = {
        {kNUV, false, kCopyWithNormals},  {kNUVS, false, kCopyWithNormals}, {kTSUVS, false, kCopyWithTangentFrame},
        {kNUV2S, false, kCopyUnfilled},   {kSkinNUVS, false, kCopyUnfilled}, {kNUV, true, kCopyUnfilled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uFormat << (c.bSecondMesh ? " two meshes" : ""));
        ModelBuilder model;
        model.Add(c.uFormat);
        if (c.bSecondMesh) model.Add(c.uFormat);
        // One name serves every case, since LoadMeshData adds nothing to the cache, as the entry
        // count below shows.
        Write("data.vlm", ModelFile::Write(model.info));
        GrassMeshCopy record;
        cache.LoadMeshData("data.vlm", record);
        EXPECT_EQ(record.uKind, c.uKind);
        EXPECT_EQ(cache.GetEntryCount(), 0u);
        if (c.uKind == kCopyUnfilled) {
            EXPECT_TRUE(record.vertices.empty());
            continue;
        }
        ASSERT_EQ(record.vertices.size(), 3u);
        EXPECT_EQ(record.uVertexCount, 3u);
        EXPECT_EQ(record.indices, (std::vector<uint16_t>{0, 1, 2}));
        const MeshCopyVertex& v = record.vertices[1];
        EXPECT_EQ(std::vector<float>(v.position, v.position + 3), (std::vector<float>{3, 4, 1}));
        EXPECT_EQ(std::vector<float>(v.uv, v.uv + 2), (std::vector<float>{0.25f, -0.5f}));
        // A record has either normals or a tangent frame, and the part that does not belong to its
        // kind stays zero.
        EXPECT_EQ(v.normal[2], c.uKind == kCopyWithNormals ? 1.0f : 0.0f);
        EXPECT_EQ(v.tangent[0], c.uKind == kCopyWithTangentFrame ? 1.0f : 0.0f);
        EXPECT_EQ(std::vector<float>(record.centre, record.centre + 3), (std::vector<float>{1.5f, 1, 1.25f}));
        // The radius is the length of the half extents 1.5, 3 and 0.75 of the mesh's box.
        EXPECT_FLOAT_EQ(record.fRadius, std::sqrt(1.5f * 1.5f + 9 + 0.75f * 0.75f));
    }
    GrassMeshCopy untouched;
    // A mark that shows whether a failed load wrote to the record; it has to come through
    // unchanged.
    untouched.uVertexCount = 7;
    cache.LoadMeshData("missing.vlm", untouched);
    EXPECT_EQ(untouched.uVertexCount, 7u);
    EXPECT_EQ(m_vertexLists.GetBufferCount(), 0u);
}

TEST_F(GrannyMeshTest, TheCacheSharesAMeshByName)
{
    ModelBuilder model;
    model.Add(kNUV);
    BAS::RCPtr<IMesh> pFirst = Load(model);
    BAS::RCPtr<IMesh> pSecond = LoadGrannyMesh("m.vlm", 1);
    EXPECT_EQ(pFirst.Get(), pSecond.Get());
    EXPECT_EQ(pFirst->GetType(), kMeshGranny);
    // The flags the cache uses when a test changes nothing: GPU buffers without CPU copies.
    EXPECT_EQ(GetGrannyMeshCache()->m_uLoadFlags, kGrannyLoadGpuBuffers);
}

} // namespace

namespace {

using GrannyAnimTest = GrannyMeshTest;

// Makes a file with one animation for each duration, given in seconds. An empty list gives a
// readable file without animations.
granny_file_info Animations(std::vector<float> durations)
{
    granny_file_info info;
    for (float fSeconds : durations) {
        granny_animation animation;
        animation.Duration = fSeconds;
        animation.TrackGroups.push_back({"model", {}, {}});
        info.Animations.push_back(animation);
    }
    return info;
}

// The smallest mesh that is not a model, there to be refused by IsCompatible. It is never drawn,
// so it can return no render object.
class OtherMesh final : public IMesh {
public:
    uint32_t GetType() const override { return kMeshStatic; }
    uint32_t GetVertexCount() const override { return 0; }
    uint32_t GetTriangleCount() const override { return 0; }
    bool IsStatic() const override { return true; }
    std::unique_ptr<IRenderObj> CreateRenderObj() const override { return nullptr; }
};

TEST_F(GrannyAnimTest, AnAnimationTakesItsFilesFirstAnimationInMilliseconds)
{
    Write("walk.vlm", ModelFile::Write(Animations({1.2349f})));
    BAS::RCPtr<IRenderAnim> pAnim = LoadGrannyAnim("walk.vlm");
    ASSERT_TRUE(pAnim);
    // 1.2349 s is 1234.9 ms, and the fraction is cut off, not rounded up to 1235.
    EXPECT_EQ(pAnim->GetDuration(), 1234);
    EXPECT_EQ(pAnim->GetName(), "walk.vlm");
    EXPECT_EQ(pAnim->GetType(), kMeshGranny);
    EXPECT_EQ(LoadGrannyAnim("walk.vlm").Get(), pAnim.Get());
    EXPECT_TRUE(m_log.Take("GrannyAnim").empty());

    ModelBuilder model;
    model.Add(kNUV);
    BAS::RCPtr<IMesh> pMesh = Load(model);
    BAS::RCPtr<IMesh> pOther(new OtherMesh);
    EXPECT_TRUE(pAnim->IsCompatible(pMesh.Get()));
    EXPECT_FALSE(pAnim->IsCompatible(pOther.Get()));

    // More than one animation is reported but not refused: the first one is used, 0.5 s or 500 ms.
    Write("two.vlm", ModelFile::Write(Animations({0.5f, 2})));
    pAnim = LoadGrannyAnim("two.vlm");
    ASSERT_TRUE(pAnim);
    EXPECT_EQ(pAnim->GetDuration(), 500);
    EXPECT_EQ(m_log.Take("GrannyAnim::Load: Multiple or zero animations found in two.vlm").size(), 1u);
}

TEST_F(GrannyAnimTest, AFileWithoutAnAnimationOrDamagedGivesNone)
{
    // A readable file without animations gives null and logs nothing, unlike the damaged file
    // below.
    Write("none.vlm", ModelFile::Write(Animations({})));
    EXPECT_FALSE(LoadGrannyAnim("none.vlm"));
    EXPECT_TRUE(m_log.Take("GrannyAnim").empty());
    std::vector<uint8_t> cut = ModelFile::Write(Animations({1}));
    // One byte missing from the end is enough for the file to count as damaged.
    cut.pop_back();
    Write("cut.vlm", cut);
    EXPECT_FALSE(LoadGrannyAnim("cut.vlm"));
    EXPECT_EQ(m_log.Take("GrannyAnim::Load: cut.vlm cannot be read or is damaged").size(), 1u);
    EXPECT_FALSE(LoadGrannyAnim("missing.vlm"));
    // None of the three failures may leave an entry, or a later load of the same name would find
    // it.
    EXPECT_EQ(GetGrannyAnimCache()->GetEntryCount(), 0u);
}

TEST_F(GrannyAnimTest, TheDebugVariablesAreRegistered)
{
    for (const char* szName : {"gfx.AnimDebug", "gfx.AnimDebugSkel"}) {
        // The cast gives null both when the variable is missing and when it is of another type, so
        // one check covers both.
        auto* pVar = dynamic_cast<TOK::LuaInt*>(TOK::FindVar(szName));
        ASSERT_NE(pVar, nullptr) << szName;
        EXPECT_EQ(pVar->Get(), 0) << szName;
    }
}

} // namespace

namespace {

using GrannyStatsTest = GrannyMeshTest;

// The module's sender, found in the process-wide list.
std::string ReportOfTheModule(uint32_t uFrames)
{
    std::string strText;
    BAS::ForEachStatsSender([&](BAS::StatsSender& sender) {
        // The list holds the senders of other modules too; the cast picks out this one, and the
        // text stays empty if it was never registered.
        if (dynamic_cast<GrannyStatsSender*>(&sender)) sender.GetText(strText, 1.0f, uFrames);
    });
    return strText;
}

TEST_F(GrannyStatsTest, TheReportCountsInstancesAndBonesAndShowsNoTimeWithoutFrames)
{
    ModelBuilder model;
    model.Add(kSkinNUVS, {0, 0, 1});
    BAS::RCPtr<IMesh> pMesh = Load(model);
    ASSERT_TRUE(pMesh);
    const GrannyMesh& mesh = AsGranny(pMesh);
    granny_file_info* pInfo = GrannyGetFileInfo(mesh.GetGrannyFile());
    // Two instances of one model with two bones each explain the report below: 2 instances in all
    // and on one model, 4 bones in all, and 2 in the largest model.
    granny_model_instance* pFirst = GrannyInstantiateModel(pInfo, mesh.GetGrannyModel());
    granny_model_instance* pSecond = GrannyInstantiateModel(pInfo, mesh.GetGrannyModel());
    // With 0 frames there is nothing to average over, and the time has to read as zero instead of
    // the result of a division by zero.
    const std::string strText = ReportOfTheModule(0);
    EXPECT_EQ(strText.substr(0, strText.find(',')), "Granny: 0.000000 ms");
    EXPECT_NE(strText.find("\nGranny: 2 inst, 2 max inst/model, 4 bones, 2 max bones/model\n"), std::string::npos) << strText;
    // The instances are freed while pMesh still holds the file they were made from.
    GrannyFreeModelInstance(pSecond);
    GrannyFreeModelInstance(pFirst);
    // The maximum falls back to 0 as well, so it describes the instances alive now and is no
    // record of the highest count reached.
    EXPECT_NE(ReportOfTheModule(60).find("Granny: 0 inst, 0 max inst/model, 0 bones"), std::string::npos);
}

} // namespace
