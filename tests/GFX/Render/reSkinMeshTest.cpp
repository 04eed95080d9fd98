// Skinned meshes and animations: GPU vertices with their weight threshold
// and bone rows, bones by lower-cased name, both animation layouts and the
// fit of an animation to a mesh.
#include "BAS/Core/crException.h"
#include "GFX/Render/reMeshEncoding.h"
#include "tests/GFX/MeshFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A translation by (1, 2, 3) in the row-vector convention.
constexpr std::array<float, 16> kMoved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};

// Builds small skinned files, writes them through the fixture and checks what the loaders give
// back. TwoBones() is the base, Components() reshapes it into the component layout and Anim()
// makes animations for the bones it is given. A test writes a file, loads it by name, checks the
// pointer and then reads it through AsSkin() or AsAnim(). Expected integers are scaled: positions
// and tangents by 1000, texture coordinates by 5000, weights by 10000.
class SkinMeshTest : public MeshFixture {
protected:
    static SkinMeshFile TwoBones()
    {
        SkinMeshFile file;
        file.bones = {MakeBone("Root", -1, kIdentity), MakeBone("Arm_L", 0, kMoved, 7)};
        file.vertices = SampleTriangle();
        file.vertices[1].bones = {1, 0, 0, 0};
        file.indices = {0, 1, 2};
        return file;
    }
    // The same in the component layout, with tangents for format 2.
    static CommonMeshData Components(bool bTangents)
    {
        const SkinMeshFile file = TwoBones();
        CommonMeshData d;
        d.uFlags = kComponentBones | kComponentPositions | kComponentNormals | kComponentTexCoords | kComponentSkin |
                   kComponentIndices | (bTangents ? kComponentTangentFrame : 0);
        d.uBoneCount = 2;
        d.uBoneExtra = 9;
        d.bones = file.bones;
        // Tangents are filled even when their flag is off; the flags decide which blocks count. A
        // test can therefore turn on kComponentTangentFrame later and reuse the same data.
        for (const MeshSourceVertex& v : file.vertices) {
            d.positions.push_back(v.position);
            d.normals.push_back(v.normal);
            d.texCoords.push_back(v.uv);
            d.tangents.push_back(v.tangent);
            d.binormals.push_back(v.binormal);
            d.boneIndices.push_back(v.bones);
            d.boneWeights.push_back(v.weights);
        }
        d.indices = {0, 1, 2};
        d.uVertexCount = d.uIndexCount = 3;
        return d;
    }
    static SkinAnimFile Anim(std::vector<GFX::MeshBoneRecord> bones, uint32_t uFrames)
    {
        SkinAnimFile file;
        file.uFrameCount = uFrames;
        file.uBoneCount = static_cast<uint32_t>(bones.size());
        file.iDuration = 1000;
        file.bounds.fRadius = 2.0f;
        // All bones of a frame lie together. Each matrix has its frame number as x translation and
        // its bone number as y, so frame 2, bone 1 of two bones is entry 5 and begins 1, 0, 0, 2.
        for (uint32_t f = 0; f < uFrames; ++f)
            for (size_t b = 0; b < bones.size(); ++b) file.frames.push_back({1, 0, 0, float(f), 0, 1, 0, float(b), 0, 0, 1, 0});
        // Moved only here, because the loops above still need bones.size().
        file.bones = std::move(bones);
        return file;
    }
    static const SkinMesh& AsSkin(const BAS::RCPtr<IMesh>& p) { return static_cast<const SkinMesh&>(*p); }
    static const SkinMeshAnim& AsAnim(const BAS::RCPtr<IRenderAnim>& p) { return static_cast<const SkinMeshAnim&>(*p); }
};

TEST_F(SkinMeshTest, BothFormatsGiveTheirGpuVerticesWithBoneRows)
{
    const SwayPair sway = EncodeSwayPair(3, 4, 1);
    for (bool bTangents : {false, true}) {
        const std::string strName = bTangents ? "t.skmsh" : "n.skmsh";
        Write(strName, WriteComponentMesh(Components(bTangents)));
        BAS::RCPtr<IMesh> pMesh = GetSkinMesh(strName);
        ASSERT_TRUE(pMesh);
        const SkinMesh& mesh = AsSkin(pMesh);
        EXPECT_EQ(mesh.GetBoneExtra(), 9u);
        EXPECT_EQ(Indices(mesh.GetIndexBuffer()), (std::vector<uint16_t>{0, 1, 2}));
        if (!bTangents) {
            const SkinVertex32 v = Vertices<SkinVertex32>(mesh.GetVertexBuffer())[1];
            // 3, 4 and 1 times 1000. The fourth short is 1 here, while the tangent format keeps
            // the sway sine in it.
            EXPECT_EQ(std::vector<int16_t>(v.position, v.position + 4), (std::vector<int16_t>{3000, 4000, 1000, 1}));
            EXPECT_EQ(v.texCoords[0], 1250);
            // A component of 1 packs to 0xFF and one of 0 to 0x80, with z in the lowest byte, so
            // the normal (0, 0, 1) becomes 0x008080FF.
            EXPECT_EQ(v.uNormal, 0x008080FFu);
            EXPECT_EQ(v.uBoneRows, 3u << 16) << "bone 1 is row 3";
            EXPECT_EQ(std::vector<int16_t>(v.weights, v.weights + 4), (std::vector<int16_t>{10000, 0, 0, 0}));
            EXPECT_EQ(v.sway[0], sway.iSine);
            EXPECT_EQ(v.sway[1], sway.iCosine);
        } else {
            const SkinVertex40 v = Vertices<SkinVertex40>(mesh.GetVertexBuffer())[1];
            EXPECT_EQ(std::vector<int16_t>(v.position, v.position + 4),
                      (std::vector<int16_t>{3000, 4000, 1000, sway.iSine}));
            EXPECT_EQ(v.uBoneRows, 3u << 16);
            EXPECT_EQ(std::vector<int16_t>(v.tangent, v.tangent + 4), (std::vector<int16_t>{1000, 0, 0, -1000}));
            EXPECT_EQ(std::vector<int16_t>(v.binormal, v.binormal + 4),
                      (std::vector<int16_t>{0, 1000, 0, sway.iCosine}));
        }
    }
}

TEST_F(SkinMeshTest, SmallWeightsGoWithTheirIndexBelowTheFormatsThreshold)
{
    CommonMeshData d = Components(false);
    d.uBoneCount = 5;
    for (int i = 2; i < 5; ++i) d.bones.push_back(MakeBone("B", 0, kIdentity));
    d.boneIndices[0] = {1, 2, 3, 4};
    // 0.005 lies between the two thresholds: the plain format drops it, the tangent format keeps
    // it as 50. The remaining 0.995 is not rescaled to 1 and stays 9950.
    d.boneWeights[0] = {0.995f, 0.005f, 0, 0};
    d.boneIndices[2] = {1, 2, 3, 4};
    d.boneWeights[2] = {0.25f, 0.25f, 0.25f, 0.25f};
    Write("n.skmsh", WriteComponentMesh(d));
    d.uFlags |= kComponentTangentFrame;
    Write("t.skmsh", WriteComponentMesh(d));
    const SkinVertex32 one = Vertices<SkinVertex32>(AsSkin(GetSkinMesh("n.skmsh")).GetVertexBuffer())[0];
    EXPECT_EQ(std::vector<int16_t>(one.weights, one.weights + 4), (std::vector<int16_t>{9950, 0, 0, 0}));
    // Bone 2 would be row 6 in bits 8 to 15; it disappears along with its weight.
    EXPECT_EQ(one.uBoneRows, 3u << 16);
    const SkinVertex40 two = Vertices<SkinVertex40>(AsSkin(GetSkinMesh("t.skmsh")).GetVertexBuffer())[0];
    EXPECT_EQ(std::vector<int16_t>(two.weights, two.weights + 4), (std::vector<int16_t>{9950, 50, 0, 0}));
    EXPECT_EQ(two.uBoneRows, (3u << 16) | (6u << 8));
    const SkinVertex32 all = Vertices<SkinVertex32>(AsSkin(GetSkinMesh("n.skmsh")).GetVertexBuffer())[2];
    // Influences 0 to 3 start at bits 16, 8, 0 and 24, the order in which a D3DCOLOR reaches a
    // shader as x, y, z, w. A weight of 0.25 passes the threshold, so rows 3, 6, 9 and 12 all
    // appear.
    EXPECT_EQ(all.uBoneRows, (3u << 16) | (6u << 8) | 9u | (12u << 24));
}

TEST_F(SkinMeshTest, BonesKeepLowerCasedCutNamesAndTheirOffsets)
{
    for (uint32_t uVersion : {1u, 2u}) {
        SkinMeshFile file = TwoBones();
        file.uVersion = uVersion;
        // 67 characters, of which the first 63 survive loading, lower-cased.
        file.bones.push_back(MakeBone((std::string(63, 'X') + "tail").c_str(), 1, kIdentity));
        const std::string strName = "v" + std::to_string(uVersion) + ".skmsh";
        Write(strName, WriteSkinMesh(file));
        BAS::RCPtr<IMesh> pMesh = GetSkinMesh(strName);
        ASSERT_TRUE(pMesh) << uVersion;
        const std::vector<SkinBone>& bones = AsSkin(pMesh).GetBones();
        ASSERT_EQ(bones.size(), 3u);
        EXPECT_EQ(bones[1].name, BAS::StringKey("arm_l"));
        EXPECT_EQ(bones[2].name, BAS::StringKey(std::string(63, 'x').c_str()));
        EXPECT_EQ(bones[1].iParent, 0);
        EXPECT_EQ(bones[1].uExtra, uVersion < 2 ? 0u : 7u) << "older records carry no extra value";
        // The file's bottom row (1, 2, 3) becomes the fourth column. The inverse only negates it,
        // because the rotation part is the identity.
        EXPECT_EQ(bones[1].offset, (Matrix3x4{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3}));
        EXPECT_EQ(bones[1].inverseOffset, (Matrix3x4{1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3}));
    }
}

TEST_F(SkinMeshTest, AnimationsReadBothLayouts)
{
    Write("named.skanm", WriteSkinAnim(Anim({MakeBone("ROOT", -1, kIdentity), MakeBone("Arm_L", 0, kMoved)}, 3)));
    BAS::RCPtr<IRenderAnim> pNamed = GetSkinAnim("named.skanm");
    ASSERT_TRUE(pNamed);
    const SkinMeshAnim& named = AsAnim(pNamed);
    EXPECT_EQ(named.GetType(), kMeshSkinned);
    EXPECT_EQ(named.GetDuration(), 1000);
    EXPECT_EQ(named.GetFrameCount(), 3u);
    ASSERT_EQ(named.GetBoneTable().size(), 2u);
    EXPECT_EQ(named.GetBoneTable()[0].name, BAS::StringKey("root"));
    // The table keeps the 4 x 4 form of the file, so the translation is still at index 12, unlike
    // in a mesh bone's offset.
    EXPECT_EQ(named.GetBoneTable()[1].matrix[12], 1.0f);
    EXPECT_EQ(named.GetFrames()[2 * 2 + 1][3], 2.0f) << "frame 2, bone 1 at index f x B + b";

    // Before version 3: 4 x 4 matrices, and a looped one stores one frame less.
    SkinAnimFile old;
    old.uVersion = 2;
    old.uFlags = 1;
    // Ten frames are declared and nine stored; loading adds a copy of frame 0 as the tenth. Stored
    // frame f is moved by f + 1, so frame 8 reads 9 and the last one reads 1 again.
    old.uFrameCount = 10;
    old.uBoneCount = 1;
    old.iDuration = 900;
    for (int f = 0; f < 9; ++f) {
        std::array<float, 16> m = kIdentity;
        m[12] = float(f + 1);
        old.oldFrames.push_back(m);
    }
    Write("old.skanm", WriteSkinAnim(old));
    BAS::RCPtr<IRenderAnim> pOld = GetSkinAnim("old.skanm");
    ASSERT_TRUE(pOld);
    const SkinMeshAnim& oldAnim = AsAnim(pOld);
    EXPECT_TRUE(oldAnim.GetBoneTable().empty());
    ASSERT_EQ(oldAnim.GetFrames().size(), 10u);
    EXPECT_EQ(oldAnim.GetFrames()[8][3], 9.0f) << "the translation moves to the fourth column";
    EXPECT_EQ(oldAnim.GetFrames()[9], oldAnim.GetFrames()[0]) << "the loop returns to frame 0";
}

TEST_F(SkinMeshTest, AnAnimationFitsAMeshWhoseBonesItNames)
{
    Write("mesh.skmsh", WriteSkinMesh(TwoBones()));
    Write("tri.smsh", WriteStaticMesh({kStaticMeshMagic, 3, 1, {}, SampleTriangle(), {0, 1, 2}}));
    BAS::RCPtr<IMesh> pMesh = GetSkinMesh("mesh.skmsh");
    BAS::RCPtr<IMesh> pStatic = GetStaticMesh("tri.smsh");
    ASSERT_TRUE(pMesh && pStatic);
    struct Case {
        const char* szName;
        SkinAnimFile file;
        // Raw pointers to what pMesh and pStatic hold, so those two have to outlive the table.
        const IMesh* pMesh;
        bool bFits;
    };
    // Version 2 takes its matrices from oldFrames, which needs frames times bones entries, 2 x 2 =
    // 4. It keeps no bone names, so "a" and "b" do not matter and the animation fits because both
    // sides have two bones.
    SkinAnimFile positional = Anim({MakeBone("a", -1, kIdentity), MakeBone("b", 0, kIdentity)}, 2);
    positional.uVersion = 2;
    positional.oldFrames.resize(4, kIdentity);
    SkinAnimFile tooFew = positional;
    tooFew.uBoneCount = 1;
    tooFew.oldFrames.resize(2);
    // Names are compared without case and in any order, and bones unknown to the mesh do no harm;
    // a mesh bone that the animation lacks, here Arm_L, does. A static mesh or null is answered
    // with false rather than an error.
    const Case cases[] = {
        {"case.skanm", Anim({MakeBone("ARM_L", 0, kIdentity), MakeBone("root", -1, kIdentity)}, 2), pMesh.Get(), true},
        {"more.skanm", Anim({MakeBone("x", -1, kIdentity), MakeBone("Root", -1, kIdentity), MakeBone("Arm_L", 0, kIdentity)}, 2),
         pMesh.Get(), true},
        {"missing.skanm", Anim({MakeBone("Root", -1, kIdentity), MakeBone("Arm_R", 0, kIdentity)}, 2), pMesh.Get(), false},
        {"positional.skanm", positional, pMesh.Get(), true},
        {"fewer.skanm", tooFew, pMesh.Get(), false},
        {"static.skanm", Anim({MakeBone("Root", -1, kIdentity)}, 2), pStatic.Get(), false},
        {"null.skanm", Anim({MakeBone("Root", -1, kIdentity)}, 2), nullptr, false},
    };
    for (const Case& c : cases) {
        Write(c.szName, WriteSkinAnim(c.file));
        BAS::RCPtr<IRenderAnim> pAnim = GetSkinAnim(c.szName);
        ASSERT_TRUE(pAnim) << c.szName;
        EXPECT_EQ(pAnim->IsCompatible(c.pMesh), c.bFits) << c.szName;
    }
}

TEST_F(SkinMeshTest, BadHeadersAreLoggedAndTheSingletonRaises)
{
    SkinMeshFile animMagic = TwoBones();
    animMagic.uMagic = kSkinAnimMagic;
    Write("a.skmsh", WriteSkinMesh(animMagic));
    SkinAnimFile meshMagic = Anim({MakeBone("Root", -1, kIdentity)}, 1);
    meshMagic.uMagic = kSkinMeshMagic;
    Write("m.skanm", WriteSkinAnim(meshMagic));
    // Gives the message of a raised ExCritical, or an empty string if nothing was raised. A bad
    // header has to end in the second way, with one log entry, and a repeated set-up in the first.
    const auto raised = [](auto fn) {
        try {
            fn();
        } catch (const BAS::ExCritical& e) {
            return e.GetMessage();
        }
        return std::string();
    };
    EXPECT_EQ(raised([] { GetSkinMesh("a.skmsh"); }), "");
    EXPECT_EQ(m_log.Take("[Load error] SkinMesh 'a.skmsh' has bad header!").size(), 1u);
    EXPECT_EQ(raised([] { GetSkinAnim("m.skanm"); }), "");
    EXPECT_EQ(m_log.Take("[Load error] SkinMeshAnim 'm.skanm' has bad header!").size(), 1u);
    EXPECT_EQ(raised([this] { InitSkinMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists); }),
              "SkinMeshFactory is singleton");
    // With the category off the singleton check no longer raises, so the set-up further down goes
    // through and replaces the module.
    g_catGFX.m_bEnabled = false;
    EXPECT_FALSE(GetSkinMesh("a.skmsh"));
    EXPECT_FALSE(GetSkinAnim("m.skanm"));
    Write("mesh.skmsh", WriteSkinMesh(TwoBones()));
    // Held until the comparison: while the old mesh lives, a new one cannot be given the same
    // address.
    BAS::RCPtr<IMesh> pOld = GetSkinMesh("mesh.skmsh");
    InitSkinMeshModule(g_pD3DDevice, &m_vertexLists, &m_indexLists);
    EXPECT_NE(GetSkinMesh("mesh.skmsh").Get(), pOld.Get()) << "replaced by a new module with empty caches";
}

TEST_F(SkinMeshTest, ReleasingBothGivesThemBackToTheirCaches)
{
    Write("mesh.skmsh", WriteSkinMesh(TwoBones()));
    Write("anim.skanm", WriteSkinAnim(Anim({MakeBone("Root", -1, kIdentity), MakeBone("Arm_L", 0, kIdentity)}, 2)));
    BAS::RCPtr<IMesh> pMesh = GetSkinMesh("mesh.skmsh");
    BAS::RCPtr<IRenderAnim> pAnim = GetSkinAnim("anim.skanm");
    ASSERT_EQ(m_vertexLists.GetBufferCount(), 1u);
    // Clears both pointers. They are the last references, so the cache entries and the buffer
    // ranges are gone by the time the call returns.
    ReleaseSkinMeshAndAnim(pMesh, pAnim);
    EXPECT_FALSE(pMesh || pAnim);
    EXPECT_EQ(GetSkinMeshCache()->GetEntryCount() + GetSkinAnimCache()->GetEntryCount(), 0u);
    EXPECT_EQ(m_vertexLists.GetBufferCount() + m_indexLists.GetBufferCount(), 0u) << "the ranges went back";
}

} // namespace
