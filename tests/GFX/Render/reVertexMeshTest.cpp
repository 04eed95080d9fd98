// Vertex-animated meshes and animations: the segments of looped and plain
// animations, the pairing with the current mesh and the header texts.
#include "BAS/Core/crException.h"
#include "tests/GFX/MeshFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

// Builds vertex-animated files by rule and turns the loaded buffers back into frame numbers. A
// mesh supplies texture coordinates and indices, an animation supplies positions and normals, and
// loading the animation joins them into tween vertices that hold two frames each. That is why an
// animation is requested together with a mesh, and why the mesh has to be loaded first.
class VertexMeshTest : public MeshFixture {
protected:
    static VertexMeshFile TwoVertices(float fU)
    {
        return {kVertexMeshMagic, {{fU, 0.5f}, {1, 1}}, {0, 1, 1}};
    }
    // Frame f puts vertex v at (f, v, 0) with the normal up.
    static VertexAnimFile Frames(uint32_t uFrames, bool bLooped, uint32_t uVertices = 2)
    {
        VertexAnimFile file;
        file.uFlags = bLooped ? 1 : 0;
        file.uVertexCount = uVertices;
        file.uFrameCount = uFrames;
        file.iDuration = 1000;
        file.bounds = {{0, 0, 1}, 3.0f, {}, {}};
        // A looped file declares uFrames but stores one less, since its last frame is the first
        // again. The subtraction is unsigned, so uFrames must be at least 1.
        for (uint32_t f = 0; f < uFrames - (bLooped ? 1 : 0); ++f)
            for (uint32_t v = 0; v < uVertices; ++v) file.frames.push_back({{float(f), float(v), 0}, {0, 0, 1}});
        return file;
    }
    // The first frame's x of each segment's first vertex, and its second's.
    static std::vector<std::pair<int, int>> Segments(const IRenderAnim& anim)
    {
        const auto& vanm = static_cast<const VertexMeshAnim&>(anim);
        std::vector<std::pair<int, int>> out;
        // Segments lie one after another with GetVertexCount() vertices each, so stepping by that
        // count visits the first vertex of each. Dividing by the position scale of 300 gives back
        // the frame numbers that Frames() uses for x.
        const std::vector<TweenVertex> vertices = Vertices<TweenVertex>(vanm.GetVertexBuffer());
        for (size_t i = 0; i < vertices.size(); i += vanm.GetVertexCount())
            out.emplace_back(vertices[i].position0[0] / 300, vertices[i].position1[0] / 300);
        return out;
    }
};

TEST_F(VertexMeshTest, TheMeshKeepsTexCoordsOnTheCpuAndIndicesOnTheGpu)
{
    Write("m.vmsh", WriteVertexMesh(TwoVertices(0.25f)));
    BAS::RCPtr<IMesh> pMesh = GetVertexMesh("m.vmsh");
    ASSERT_TRUE(pMesh);
    const auto& mesh = static_cast<const VertexMesh&>(*pMesh);
    EXPECT_EQ(mesh.GetType(), kMeshVertexAnimated);
    EXPECT_FALSE(mesh.IsStatic());
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    EXPECT_EQ(mesh.GetTexCoords()[0][0], 0.25f);
    EXPECT_EQ(Indices(mesh.GetIndexBuffer()), (std::vector<uint16_t>{0, 1, 1}));
    EXPECT_EQ(m_vertexLists.GetBufferCount(), 0u) << "no vertex buffer of its own";
}

TEST_F(VertexMeshTest, SegmentsPairConsecutiveFramesAndALoopReturnsToTheFirst)
{
    Write("m.vmsh", WriteVertexMesh(TwoVertices(0.25f)));
    BAS::RCPtr<IMesh> pMesh = GetVertexMesh("m.vmsh");
    struct Case {
        const char* szName;
        uint32_t uFrames;
        bool bLooped;
        std::vector<std::pair<int, int>> segments;
    };
    // N declared frames give N - 1 segments. The looped file of 3 stores frames 0 and 1, and its
    // last segment goes from 1 back to 0; the looped file of 2 stores one frame and pairs it with
    // itself.
    const Case cases[] = {
        {"looped.vanm", 3, true, {{0, 1}, {1, 0}}},
        {"plain.vanm", 3, false, {{0, 1}, {1, 2}}},
        {"two.vanm", 2, false, {{0, 1}}},
        {"loop2.vanm", 2, true, {{0, 0}}},
    };
    for (const Case& c : cases) {
        Write(c.szName, WriteVertexAnim(Frames(c.uFrames, c.bLooped)));
        BAS::RCPtr<IRenderAnim> pAnim = GetVertexAnim(c.szName, pMesh.Get());
        ASSERT_TRUE(pAnim) << c.szName;
        EXPECT_EQ(Segments(*pAnim), c.segments) << c.szName;
        // Unlike a skinned animation, this one accepts a null mesh.
        EXPECT_TRUE(pAnim->IsCompatible(nullptr));
    }
    const auto& anim = static_cast<const VertexMeshAnim&>(*GetVertexAnim("looped.vanm", pMesh.Get()));
    // Vertex 1 in segment 0: its second frame is (1, 1, 0) times 300, and its texture coordinates
    // are the mesh's (1, 1) times 5000.
    const TweenVertex v = Vertices<TweenVertex>(anim.GetVertexBuffer())[1];
    EXPECT_EQ(std::vector<int16_t>(v.position1, v.position1 + 4), (std::vector<int16_t>{300, 300, 0, 1}));
    EXPECT_EQ(v.uNormal0, 0x008080FFu);
    EXPECT_EQ(std::vector<int16_t>(v.texCoords, v.texCoords + 4), (std::vector<int16_t>{5000, 5000, 1, 1}));
    EXPECT_EQ(anim.GetSphereRadius(), 3.0f);
    EXPECT_TRUE(anim.IsLooped());
}

TEST_F(VertexMeshTest, AnAnimationIsBuiltAgainstTheMeshThatFirstAsksForIt)
{
    Write("a.vmsh", WriteVertexMesh(TwoVertices(0.25f)));
    Write("b.vmsh", WriteVertexMesh(TwoVertices(0.75f)));
    Write("s.smsh", WriteStaticMesh({kStaticMeshMagic, 3, 1, {}, SampleTriangle(), {0, 1, 2}}));
    Write("anim.vanm", WriteVertexAnim(Frames(2, false)));
    BAS::RCPtr<IMesh> pStatic = GetStaticMesh("s.smsh");
    EXPECT_FALSE(GetVertexAnim("anim.vanm", pStatic.Get()));
    EXPECT_FALSE(GetVertexAnim("anim.vanm", nullptr));
    EXPECT_EQ(GetVertexAnimCache()->GetEntryCount(), 0u) << "the cache was not asked";
    // Asking the cache directly skips the step that supplies a mesh, so callers have to go through
    // GetVertexAnim().
    EXPECT_FALSE(GetVertexAnimCache()->Get("anim.vanm")) << "without a current mesh nothing loads";

    BAS::RCPtr<IMesh> pA = GetVertexMesh("a.vmsh"), pB = GetVertexMesh("b.vmsh");
    BAS::RCPtr<IRenderAnim> pFirst = GetVertexAnim("anim.vanm", pB.Get());
    ASSERT_TRUE(pFirst);
    // The cache finds the animation by its name, whichever mesh asks. Mesh a gets the one built
    // with b's coordinates, 0.75 x 5000 = 3750, so meshes that share an animation show the
    // coordinates of the first to ask.
    EXPECT_EQ(GetVertexAnim("anim.vanm", pA.Get()).Get(), pFirst.Get());
    const auto& anim = static_cast<const VertexMeshAnim&>(*pFirst);
    EXPECT_EQ(Vertices<TweenVertex>(anim.GetVertexBuffer())[0].texCoords[0], 3750) << "b's coordinates";
}

TEST_F(VertexMeshTest, BadHeadersAreLoggedAndTheSingletonRaises)
{
    VertexMeshFile badMesh = TwoVertices(0);
    badMesh.uMagic = kVertexAnimMagic;
    Write("bad.vmsh", WriteVertexMesh(badMesh));
    Write("m.vmsh", WriteVertexMesh(TwoVertices(0)));
    VertexAnimFile badAnim = Frames(2, false);
    badAnim.uMagic = kVertexMeshMagic;
    Write("bad.vanm", WriteVertexAnim(badAnim));
    // A valid mesh is needed here, because without one the request ends before the animation's
    // header is read.
    BAS::RCPtr<IMesh> pMesh = GetVertexMesh("m.vmsh");
    const auto raised = [](auto fn) {
        try {
            fn();
        } catch (const BAS::ExCritical& e) {
            return e.GetMessage();
        }
        return std::string();
    };
    EXPECT_EQ(raised([] { GetVertexMesh("bad.vmsh"); }), "");
    EXPECT_EQ(m_log.Take("[Load error] VertexMesh 'bad.vmsh' has bad header!").size(), 1u);
    EXPECT_EQ(raised([&] { GetVertexAnim("bad.vanm", pMesh.Get()); }), "");
    EXPECT_EQ(m_log.Take("[Load error] VertexMeshAnim 'bad.vanm' has bad header!").size(), 1u);
    EXPECT_EQ(raised([this] { InitVertexMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists); }),
              "[Load error] VertexMeshFactory is singleton");
    // Switching the category off changes nothing for bad headers: both requests still return null.
    g_catGFX.m_bEnabled = false;
    EXPECT_FALSE(GetVertexMesh("bad.vmsh"));
    EXPECT_FALSE(GetVertexAnim("bad.vanm", pMesh.Get()));
}

} // namespace
