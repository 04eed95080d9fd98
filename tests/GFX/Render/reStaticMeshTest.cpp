// Static meshes from files the writers make: GPU bytes of every format and
// layout, instance copies, the sphere rule, CPU records and the header texts.
#include <cmath>
#include <thread>

#include "BAS/Core/crException.h"
#include "GFX/Render/reMeshEncoding.h"
#include "tests/GFX/MeshFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

// Writes one triangle in the legacy or the component layout, loads it by name and reads its
// buffers back as packed vertices. Triangle() names the format outright, while Components() only
// implies it through its flags, and both have to end in the same GPU data. Positions are expected
// times 300, texture coordinates times 5000 and tangents times 1000. GetStaticMesh() goes through
// the mesh cache, whereas LoadStaticMeshData() fills a record of the caller and leaves cache and
// buffers alone.
class StaticMeshTest : public MeshFixture {
protected:
    static MeshGen::StaticMeshFile Triangle(uint32_t uFormat)
    {
        MeshGen::StaticMeshFile file;
        file.uFormat = uFormat;
        file.bounds = {{0, 0, 1}, 5.0f, {0, -2, 0.5f}, {3, 4, 2}};
        file.vertices = SampleTriangle();
        file.indices = {0, 1, 2};
        return file;
    }
    // The same triangle in the component layout with the format's blocks.
    static CommonMeshData Components(uint32_t uFormat)
    {
        CommonMeshData d;
        d.uFlags = kComponentPositions | kComponentTexCoords | kComponentIndices | kComponentColours;
        // No format number is set here: the blocks imply it. A tangent frame takes the place of
        // the normals, and a second set of texture coordinates turns format 1 into 3 or format 2
        // into 5.
        if (uFormat == kStaticFormatTangent || uFormat == kStaticFormatTangentUV2) d.uFlags |= kComponentTangentFrame;
        else d.uFlags |= kComponentNormals;
        if (uFormat == kStaticFormatNormalUV2 || uFormat == kStaticFormatTangentUV2) d.uFlags |= kComponentTexCoords2;
        for (const MeshSourceVertex& v : SampleTriangle()) {
            d.positions.push_back(v.position);
            d.normals.push_back(v.normal);
            d.colours.push_back(0x12345678);
            d.texCoords.push_back(v.uv);
            d.texCoords2.push_back(v.uv2);
            d.tangents.push_back(v.tangent);
            d.binormals.push_back(v.binormal);
        }
        d.indices = {0, 1, 2};
        d.uVertexCount = 3;
        d.uIndexCount = 3;
        d.centre = {0, 0, 1};
        d.fRadius = 5.0f;
        return d;
    }
    static const StaticMesh& AsStatic(const BAS::RCPtr<IMesh>& p) { return static_cast<const StaticMesh&>(*p); }
};

// What the first vertex of the triangle, (1, -2, 0.5), becomes.
TEST_F(StaticMeshTest, EveryFormatInEitherLayoutGivesItsGpuVertices)
{
    const SwayPair sway = EncodeSwayPair(1, -2, 0.5f);
    for (uint32_t uFormat : {kStaticFormatNormal, kStaticFormatTangent, kStaticFormatNormalUV2, kStaticFormatTangentUV2}) {
        for (bool bComponents : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << uFormat << (bComponents ? " components" : " legacy"));
            const std::string strName = "f" + std::to_string(uFormat) + (bComponents ? "c.smsh" : ".smsh");
            Write(strName, bComponents ? WriteComponentMesh(Components(uFormat)) : WriteStaticMesh(Triangle(uFormat)));
            BAS::RCPtr<IMesh> pMesh = GetStaticMesh(strName);
            ASSERT_TRUE(pMesh);
            const StaticMesh& mesh = AsStatic(pMesh);
            EXPECT_EQ(mesh.GetFormat(), uFormat);
            EXPECT_EQ(mesh.HasTangentFrame(), uFormat == 2 || uFormat == 5);
            EXPECT_EQ(mesh.GetTriangleCount(), 1u);
            EXPECT_EQ(Indices(mesh.GetIndexBuffer()), (std::vector<uint16_t>{0, 1, 2}));
            const bool bUV2 = uFormat == 3 || uFormat == 5;
            if (uFormat == 1 || uFormat == 3) {
                ASSERT_EQ(mesh.GetVertexBuffer().m_uStride, 24u);
                const StaticVertex24 v = Vertices<StaticVertex24>(mesh.GetVertexBuffer())[0];
                // 1, -2 and 0.5 times 300. The fourth short is the number of the instance copy, 0
                // for the first.
                EXPECT_EQ(std::vector<int16_t>(v.position, v.position + 4), (std::vector<int16_t>{300, -600, 150, 0}));
                EXPECT_EQ(v.uNormal, 0x008080FFu);
                // With a second set the last two shorts hold it, (1, 0) times 5000; without one
                // they are the plain constants 1 and 1.
                const std::vector<int16_t> tex = bUV2 ? std::vector<int16_t>{1250, 2500, 5000, 0}
                                                      : std::vector<int16_t>{1250, 2500, 1, 1};
                EXPECT_EQ(std::vector<int16_t>(v.texCoords, v.texCoords + 4), tex);
                EXPECT_EQ(v.sway[0], sway.iSine);
                EXPECT_EQ(v.sway[1], sway.iCosine);
            } else {
                ASSERT_EQ(mesh.GetVertexBuffer().m_uStride, 32u);
                const StaticVertex32 v = Vertices<StaticVertex32>(mesh.GetVertexBuffer())[0];
                // The sway sine sits where the 24-byte vertex has its copy number, so format 2
                // keeps that number in the fourth texture value. Format 5 needs that value for its
                // second set.
                EXPECT_EQ(std::vector<int16_t>(v.position, v.position + 4),
                          (std::vector<int16_t>{300, -600, 150, sway.iSine}));
                const std::vector<int16_t> tex = bUV2 ? std::vector<int16_t>{1250, 2500, 5000, 0}
                                                      : std::vector<int16_t>{1250, 2500, 1, 0};
                EXPECT_EQ(std::vector<int16_t>(v.texCoords, v.texCoords + 4), tex);
                EXPECT_EQ(std::vector<int16_t>(v.tangent, v.tangent + 4), (std::vector<int16_t>{1000, 0, 0, -1000}));
                EXPECT_EQ(std::vector<int16_t>(v.binormal, v.binormal + 4),
                          (std::vector<int16_t>{0, 1000, 0, sway.iCosine}));
            }
        }
    }
}

TEST_F(StaticMeshTest, MissingComponentsAreZero)
{
    CommonMeshData d = Components(kStaticFormatNormal);
    // The vectors are still filled; clearing the flags alone is enough to leave the blocks out.
    // With no tangent frame announced, the mesh gets the 24-byte vertex.
    d.uFlags = kComponentPositions | kComponentIndices;
    Write("bare.smsh", WriteComponentMesh(d));
    BAS::RCPtr<IMesh> pMesh = GetStaticMesh("bare.smsh");
    ASSERT_TRUE(pMesh);
    const StaticVertex24 v = Vertices<StaticVertex24>(AsStatic(pMesh).GetVertexBuffer())[1];
    EXPECT_EQ(v.uNormal, 0x00808080u) << "a zero normal packs to the middle";
    EXPECT_EQ(v.texCoords[0], 0);
    EXPECT_EQ(v.texCoords[1], 0);
    EXPECT_EQ(v.position[0], 900);
}

TEST_F(StaticMeshTest, InstancesCopyTheGeometryOnceAndFitSixteenBitIndices)
{
    Write("tri.smsh", WriteStaticMesh(Triangle(kStaticFormatNormal)));
    // Four copies of 3 vertices give 12 vertices and 12 indices. Each copy's indices are 3 higher
    // than the last, and its number goes into position[3].
    BAS::RCPtr<IMesh> pMesh = GetStaticMesh("tri.smsh", 4);
    ASSERT_TRUE(pMesh);
    EXPECT_EQ(pMesh->GetInstanceCount(), 4u);
    EXPECT_EQ(pMesh->GetVertexCount(), 3u) << "counts are of one instance";
    const std::vector<StaticVertex24> vertices = Vertices<StaticVertex24>(AsStatic(pMesh).GetVertexBuffer());
    ASSERT_EQ(vertices.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(vertices[i].position[3], int16_t(i / 3));
    EXPECT_EQ(Indices(AsStatic(pMesh).GetIndexBuffer()),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The count matters only when the mesh is built. Later requests get the mesh with its four
    // copies, whatever number they ask for.
    EXPECT_EQ(GetStaticMesh("tri.smsh", 2).Get(), pMesh.Get()) << "a cached mesh keeps its count";
    EXPECT_EQ(GetStaticMesh("tri.smsh").Get(), pMesh.Get());

    Write("tan.smsh", WriteStaticMesh(Triangle(kStaticFormatTangent)));
    const std::vector<StaticVertex32> tangents =
        Vertices<StaticVertex32>(AsStatic(GetStaticMesh("tan.smsh", 2)).GetVertexBuffer());
    ASSERT_EQ(tangents.size(), 6u);
    EXPECT_EQ(tangents[4].texCoords[3], 1) << "format 2 tags its copies in the fourth texture value";
    Write("five.smsh", WriteStaticMesh(Triangle(kStaticFormatTangentUV2)));
    // Format 5 has no free value for a copy number, so the request for four is cut to one.
    EXPECT_EQ(GetStaticMesh("five.smsh", 4)->GetInstanceCount(), 1u);

    // 20,000 vertices four times would pass 65,536: three copies fit.
    MeshGen::StaticMeshFile big = Triangle(kStaticFormatNormal);
    big.vertices.resize(20000, SampleVertex(0, 0, 0));
    Write("big.smsh", WriteStaticMesh(big));
    BAS::RCPtr<IMesh> pBig = GetStaticMesh("big.smsh", 4);
    ASSERT_TRUE(pBig);
    EXPECT_EQ(pBig->GetInstanceCount(), 3u);
    // Three copies make 60,000 vertices, four would make 80,000. The last index is that of vertex
    // 2 in the third copy: 2 x 20,000 + 2 = 40,002.
    EXPECT_EQ(Indices(AsStatic(pBig).GetIndexBuffer()).back(), 40002);
}

TEST_F(StaticMeshTest, ASmallStoredSphereIsRegrownAroundTheOrigin)
{
    MeshGen::StaticMeshFile file = Triangle(kStaticFormatNormal);
    file.bounds.centre = {9, 9, 9};
    file.bounds.fRadius = 0.3f;
    Write("small.smsh", WriteStaticMesh(file));
    BAS::RCPtr<IMesh> pMesh = GetStaticMesh("small.smsh");
    const StaticMesh& mesh = AsStatic(pMesh);
    EXPECT_EQ(mesh.GetSphereCentre()[0], 0.0f);
    // 9 + 16 + 1 = 26, so the radius is about 5.1. The box is kept as stored.
    EXPECT_FLOAT_EQ(mesh.GetSphereRadius(), std::sqrt(26.0f)) << "the farthest vertex, (3, 4, 1)";
    EXPECT_EQ(mesh.GetBoxMax()[1], 4.0f);

    GrassMeshCopy record;
    ASSERT_TRUE(LoadStaticMeshData("small.smsh", record));
    // The usual sum would be the length of (9, 9, 9), about 15.6, plus 0.3. For a stored radius
    // this small the record gets 0 instead, and a caller has to expect that.
    EXPECT_EQ(record.fRadius, 0.0f) << "a record's sphere is not regrown";
}

TEST_F(StaticMeshTest, MeshDataFillsACallersRecordForTheFormatsItKnows)
{
    struct Case {
        uint32_t uFormat;
        uint32_t uKind;
        size_t uVertices;
    };
    // Formats 3 and 5 load with success but fill no vertices, although the vertex count, the
    // indices and the sphere are set. Code that reads the vertices therefore has to look at uKind
    // first; the return value and uVertexCount do not tell.
    const Case cases[] = {{1, kCopyWithNormals, 3}, {2, kCopyWithTangentFrame, 3}, {3, kCopyUnfilled, 0},
                          {5, kCopyUnfilled, 0}};
    for (const Case& c : cases) {
        Write("m.smsh", WriteStaticMesh(Triangle(c.uFormat)));
        GrassMeshCopy record;
        ASSERT_TRUE(LoadStaticMeshData("m.smsh", record)) << c.uFormat;
        EXPECT_EQ(record.uKind, c.uKind);
        ASSERT_EQ(record.vertices.size(), c.uVertices);
        EXPECT_EQ(record.uVertexCount, 3u);
        EXPECT_EQ(record.indices, (std::vector<uint16_t>{0, 1, 2}));
        // The stored sphere around (0, 0, 1) with radius 5 becomes one around the origin with
        // radius 1 + 5 = 6, which encloses it.
        EXPECT_EQ(record.centre[2], 0.0f);
        EXPECT_FLOAT_EQ(record.fRadius, 6.0f) << "the stored centre's length plus the radius";
        if (c.uFormat == 1) {
            // Records keep the unscaled floats of the file, not the packed shorts of a GPU vertex.
            EXPECT_EQ(record.vertices[1].position[1], 4.0f);
            EXPECT_EQ(record.vertices[1].normal[2], 1.0f);
            EXPECT_EQ(record.vertices[1].tangent[0], 0.0f);
        } else if (c.uFormat == 2) {
            EXPECT_EQ(record.vertices[1].tangent[3], -1.0f);
            EXPECT_EQ(record.vertices[1].binormal[1], 1.0f);
            EXPECT_EQ(record.vertices[1].uv[1], 0.5f);
        }
    }
    EXPECT_EQ(GetStaticMeshCache()->GetEntryCount(), 0u) << "nothing is cached";
    EXPECT_EQ(m_vertexLists.GetBufferCount() + m_indexLists.GetBufferCount(), 0u);

    GrassMeshCopy untouched;
    // A marker value: a failed load must leave the caller's record as it was, both for a file that
    // does not exist and for one that is a byte short.
    untouched.uVertexCount = 77;
    EXPECT_FALSE(LoadStaticMeshData("none.smsh", untouched));
    std::vector<uint8_t> cut = WriteStaticMesh(Triangle(kStaticFormatNormal));
    cut.resize(cut.size() - 1);
    Write("cut.smsh", cut);
    EXPECT_FALSE(LoadStaticMeshData("cut.smsh", untouched));
    EXPECT_EQ(untouched.uVertexCount, 77u);
    EXPECT_EQ(untouched.uKind, kCopyUnfilled);
}

TEST_F(StaticMeshTest, FormatOneVerticesLoadedOffTheRenderThreadWaitForIt)
{
    Write("tri.smsh", WriteStaticMesh(Triangle(kStaticFormatNormal)));
    BAS::RCPtr<IMesh> pMesh;
    std::thread([&] {
        // The test device is handed to the worker for the load and taken back after join(), so the
        // two threads do not use it or pMesh at the same time. The hand-over does not make the
        // worker the render thread, so the vertex write is still put off.
        Device().SetOwnerThread(std::this_thread::get_id());
        pMesh = GetStaticMesh("tri.smsh");
    }).join();
    Device().SetOwnerThread(std::this_thread::get_id());
    ASSERT_TRUE(pMesh);
    EXPECT_EQ(GetDeferredWriteCount(), 1u);
    // The buffer range exists already but its bytes are still 0; 1 x 300 appears when the queued
    // write runs. A single write is queued, so the indices did not wait.
    EXPECT_EQ(Vertices<StaticVertex24>(AsStatic(pMesh).GetVertexBuffer())[0].position[0], 0);
    FlushDeferredWork();
    EXPECT_EQ(Vertices<StaticVertex24>(AsStatic(pMesh).GetVertexBuffer())[0].position[0], 300);
}

TEST_F(StaticMeshTest, BadHeadersAreLoggedWithTheirTextAndRefused)
{
    MeshGen::StaticMeshFile wrongMagic = Triangle(1), oldVersion = Triangle(1);
    wrongMagic.uMagic = kSkinMeshMagic;
    oldVersion.uVersion = 2;
    CommonMeshData components = Components(1);
    std::vector<uint8_t> laterComponents = WriteComponentMesh(components);
    laterComponents[4] = 2;
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {WriteStaticMesh(wrongMagic), "[Load error] StaticMesh 'h.smsh' has bad header!"},
        {WriteStaticMesh(oldVersion), "StaticMesh 'h.smsh' has incorrect version 2 (must be 3)!"},
        {laterComponents, "[Load error] StaticMesh 'h.smsh' has bad header!"},
    };
    for (const auto& [bytes, szText] : cases) {
        Write("h.smsh", bytes);
        m_log.Take("");
        EXPECT_FALSE(GetStaticMesh("h.smsh"));
        EXPECT_EQ(m_log.Take(szText).size(), 1u) << szText;
        EXPECT_EQ(GetStaticMeshCache()->GetEntryCount(), 0u);
    }
}

TEST_F(StaticMeshTest, TheDeclarationsAreTheFormatsLayouts)
{
    using Element = std::tuple<int, int, int, int>;  // offset, type, usage, usage index
    // Reads a declaration back through the test platform's class and reduces it to tuples that can
    // be compared. The stream filter also keeps out a closing D3DDECL_END() element, whose stream
    // is 0xFF.
    auto elements = [](IDirect3DVertexDeclaration9* p) {
        std::vector<Element> out;
        for (const D3DVERTEXELEMENT9& e : static_cast<Platform::D3D9::CDeclaration*>(p)->Elements())
            if (e.Stream == 0) out.emplace_back(e.Offset, e.Type, e.Usage, e.UsageIndex);
        return out;
    };
    // SHORT4 takes 8 bytes, SHORT2 and D3DCOLOR take 4, and each offset is the sum of the sizes
    // before it: 8 + 4 + 8 + 4 = 24, the stride of StaticVertex24. A struct and its declaration
    // have to change together, or the shader reads the wrong bytes.
    const std::vector<Element> decl24 = {{0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0},
                                         {8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
                                         {12, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0},
                                         {20, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 1}};
    const std::vector<Element> decl32 = {{0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0},
                                         {8, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0},
                                         {16, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1},
                                         {24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 2}};
    // Here 8 + 4 + 4 + 4 + 8 + 4 = 32, the size of decl32 with another layout, so equal strides do
    // not make the two interchangeable.
    const std::vector<Element> skin32 = {{0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0},
                                         {8, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 0},
                                         {12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
                                         {16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1},
                                         {20, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1},
                                         {28, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 2}};
    // The single D3DCOLOR holds the bone rows: this format has a tangent and a binormal in place
    // of a packed normal, which takes it to 40 bytes.
    const std::vector<Element> skin40 = {{0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0},
                                         {8, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 0},
                                         {12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
                                         {16, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1},
                                         {24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 2},
                                         {32, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 3}};
    // Two POSITION and two COLOR elements, told apart by their usage index, carry both frames of a
    // segment in one vertex; the texture values are shared by the two.
    const std::vector<Element> tween = {{0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0},
                                        {8, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 1},
                                        {16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
                                        {20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1},
                                        {24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0}};
    EXPECT_EQ(elements(GetStaticMeshDeclaration(false)), decl24);
    EXPECT_EQ(elements(GetStaticMeshDeclaration(true)), decl32);
    EXPECT_EQ(elements(GetSkinMeshDeclaration(false)), skin32);
    EXPECT_EQ(elements(GetSkinMeshDeclaration(true)), skin40);
    EXPECT_EQ(elements(GetVertexMeshDeclaration()), tween);
}

TEST_F(StaticMeshTest, AFailedDeclarationEndsTheSetUpWhileGfxIsOn)
{
    // The live module is taken down first, so the set-up below runs from the start and meets the
    // failing creation.
    DoneStaticMeshModule();
    Adapter().uFailCreationAt = 1;
    EXPECT_THROW(InitStaticMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists), BAS::ExCritical);
}

} // namespace
