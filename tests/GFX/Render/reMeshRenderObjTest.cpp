// The render objects of static, skinned and vertex-animated meshes: their
// clocks, segments and tweens, bone maps and palettes against direct
// products, bounds, texture scrolling, declarations and the static batch on
// the device's call log.
#include <cmath>

#include "BAS/Core/crException.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Render/reMeshRenderObj.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reSkinMeshRenderObj.h"
#include "GFX/Render/reStaticMeshRenderObj.h"
#include "GFX/Render/reVertexMeshRenderObj.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Matrices.h"
#include "tests/GFX/Render/MeshShaderFixture.h"

using namespace GFX;
using namespace MeshGen;

namespace {

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The skinned test mesh's two bone offsets: ones that do not commute with the animation.
constexpr std::array<float, 16> kOffsets[2] = {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1},
                                               {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};

// A row-vector 4 x 4 matrix from a 3 x 4 one, whose rows are its columns.
D3DXMATRIX From3x4(const Matrix3x4& m)
{
    // Element (r, c) is read from m[c * 4 + r], so the fourth float of a 3 x 4 row, its
    // translation part, lands in the bottom row. FrameMatrix(2, 1) has 2, 1 and 0.5 there, which
    // become out.m[3][0] to out.m[3][2].
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = m[size_t(c) * 4 + r];
    // The 3 x 4 form does not store this column. It has to be (0, 0, 0, 1) for the result to be
    // affine and to multiply correctly with the 4 x 4 offsets.
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX FromArray(const std::array<float, 16>& a)
{
    D3DXMATRIX out;
    // The array is already laid out row by row with the translation in floats 12 to 14, so unlike
    // From3x4 nothing is transposed. kOffsets[1] gives the bottom row 1, 2, 3, 1.
    std::memcpy(&out.m[0][0], a.data(), sizeof(float) * 16);
    return out;
}

// Blends element by element without making the result orthonormal again. Between two different
// rotations the outcome is therefore not a pure rotation, and the palettes are expected to match
// exactly this blend.
D3DXMATRIX Lerp(const D3DXMATRIX& a, const D3DXMATRIX& b, float w)
{
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = a.m[r][c] + (b.m[r][c] - a.m[r][c]) * w;
    return out;
}

// A session whose animation time is whatever the test writes into iTime, so that texture scrolling
// can be checked at chosen times, including negative ones.
class SessionAt final : public TOK::GameSession {
public:
    int32_t GetAnimTime() const override { return iTime; }
    int32_t iTime = 0;
};

class MeshRenderObjTest : public MeshShaderFixture {
protected:
    void SetUp() override
    {
        MeshShaderFixture::SetUp();
        // P.fx is the queue's test effect with the two parameters of the animated ops declared in
        // front. At three float4 rows per 3 x 4 matrix, Skeleton has room for 70 bones.
        Write("shaders/P.fx", Bytes(std::string("float4 Skeleton[210]; float4 TweenFactor;") + kQueueTestEffect));
    }
    void TearDown() override
    {
        // The scrolling test points this global at a session on its own stack, which is gone by
        // the time TearDown runs. It is cleared before the base class tears down, so nothing there
        // can reach the dead object.
        TOK::g_pGameSession = nullptr;
        MeshShaderFixture::TearDown();
    }

    Shader* QueueShader(const std::string& strDefines)
    {
        // The defines follow the file name after a bar, so "INSTANCES 8" asks for "Q.fx|INSTANCES
        // 8". Without defines the bar is left out as well.
        return m_pCache->GetShader(strDefines.empty() ? "Q.fx" : "Q.fx|" + strDefines).Get();
    }

    // A vertex mesh of V vertices and an animation of it.
    BAS::RCPtr<IMesh> VertexMeshOf(const std::string& strName, uint32_t uVertices)
    {
        // The number of texture coordinates sets the vertex count; the file holds no positions
        // here. The indices name vertices 0 to 2, so uVertices must be at least 3.
        VertexMeshFile file;
        file.texCoords.assign(uVertices, {0.5f, 0.5f});
        file.indices = {0, 1, 2};
        Write(strName, WriteVertexMesh(file));
        return GetVertexMesh(strName);
    }
    BAS::RCPtr<IRenderAnim> VertexAnimOf(const std::string& strName, const BAS::RCPtr<IMesh>& pMesh,
                                         uint32_t uFrames, int32_t iDuration, float fRadius = 1.0f)
    {
        VertexAnimFile file;
        // The count is copied from the mesh so that the pair fits. A test that wants a mismatch
        // makes the animation for one mesh and then sets it on an object of another.
        file.uVertexCount = pMesh->GetVertexCount();
        file.uFrameCount = uFrames;
        file.iDuration = iDuration;
        file.bounds.centre = {1, 2, 3};
        file.bounds.fRadius = fRadius;
        // Frames lie one after another in a flat array, uVertexCount points apiece, which is why a
        // segment's first vertex is the segment times the vertex count. The points are all alike
        // because the tests look at offsets and tweens, not at positions.
        file.frames.resize(size_t(uFrames) * file.uVertexCount, FramePoint{{0, 0, 0}, {0, 0, 1}});
        Write(strName, WriteVertexAnim(file));
        return GetVertexAnim(strName, pMesh.Get());
    }

    BAS::RCPtr<IMesh> SkinMeshOf(const std::string& strName)
    {
        SkinMeshFile file;
        // Root is bone 0 without a parent and Arm is bone 1 below it. The capitals are deliberate
        // test data: lookups by lower-cased name and animations that spell the names differently
        // must still find these bones.
        file.bones = {MakeBone("Root", -1, kOffsets[0]), MakeBone("Arm", 0, kOffsets[1])};
        file.vertices = SampleTriangle();
        file.vertices[1].bones = {1, 0, 0, 0};
        file.indices = {0, 1, 2};
        Write(strName, WriteSkinMesh(file));
        return GetSkinMesh(strName);
    }
    // Frame f of animation bone b: a rotation about z by f + b radians and a move.
    static Matrix3x4 FrameMatrix(uint32_t f, uint32_t b)
    {
        // The angle and the translation both depend on f and b, so taking a wrong frame or a wrong
        // bone changes the result. Frame 1 of bone 2 turns by 3 radians and moves by (1, 2, 0.25).
        const float a = float(f + b), c = std::cos(a), s = std::sin(a);
        return {c, -s, 0, float(f), s, c, 0, float(b), 0, 0, 1, 0.25f * float(f)};
    }
    BAS::RCPtr<IRenderAnim> SkinAnimOf(const std::string& strName, const std::vector<const char*>& names,
                                       uint32_t uFrames, int32_t iDuration, bool bNamed = true,
                                       float fRadius = 2.0f)
    {
        SkinAnimFile file;
        // Version 3 stores 3 x 4 matrices and a list of named bones. Version 2 stores 4 x 4
        // matrices and no names, so there only the number of entries in names matters and bones
        // pair by position.
        file.uVersion = bNamed ? 3 : 2;
        file.uFrameCount = uFrames;
        file.uBoneCount = uint32_t(names.size());
        file.iDuration = iDuration;
        file.bounds.centre = {0, 0, 1};
        file.bounds.fRadius = fRadius;
        // The matrices go in frame by frame, with all bones of one frame together, so bone b of
        // frame f is entry f * names.size() + b.
        for (uint32_t f = 0; f < uFrames; ++f)
            for (uint32_t b = 0; b < names.size(); ++b) {
                const Matrix3x4 m = FrameMatrix(f, b);
                if (bNamed)
                    file.frames.push_back(m);
                else {
                    // The old format gets the same transform in row-vector layout, with the
                    // translation in the bottom row, so both versions can be held against one
                    // expected palette.
                    const D3DXMATRIX m4 = From3x4(m);
                    std::array<float, 16> flat;
                    std::memcpy(flat.data(), &m4.m[0][0], sizeof flat);
                    file.oldFrames.push_back(flat);
                }
            }
        // Animation bones carry identity offsets and no parents. The offsets that count in the
        // palette are those of the mesh, and distinct values here would only blur which ones were
        // used.
        if (bNamed)
            for (const char* szName : names) file.bones.push_back(MakeBone(szName, -1, kIdentity));
        Write(strName, WriteSkinAnim(file));
        return GetSkinAnim(strName);
    }
};

TEST_F(MeshRenderObjTest, EachMeshMakesItsOwnObjectAndObjectsIgnoreOtherKinds)
{
    const BAS::RCPtr<IMesh> pVertex = VertexMeshOf("v.vmsh", 3);
    const BAS::RCPtr<IMesh> pSkin = SkinMeshOf("s.skmsh");
    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("m.smsh", WriteStaticMesh(file));
    const BAS::RCPtr<IMesh> pStatic = GetStaticMesh("m.smsh");
    ASSERT_TRUE(pVertex && pSkin && pStatic);
    const struct {
        const BAS::RCPtr<IMesh>& pMesh;
        uint32_t uTypeId;
    } cases[] = {{pStatic, kStaticMeshRenderObjId}, {pSkin, kSkinMeshRenderObjId}, {pVertex, kVertexMeshRenderObjId}};
    for (const auto& c : cases) {
        std::unique_ptr<IRenderObj> pObj = c.pMesh->CreateRenderObj();
        EXPECT_EQ(pObj->GetTypeId(), c.uTypeId);
        EXPECT_FALSE(c.pMesh->PrepareShaders(m_pMaterial.Get()));
        // Given every kind of mesh, an object takes only its own: the others leave no reference.
        const long iBefore = c.pMesh->GetRefCount();
        for (const auto& other : cases) pObj->SetMesh(other.pMesh);
        // Exactly one reference is gained although three meshes were offered. The static case sees
        // its own mesh first, so the two foreign ones that follow must not displace it either.
        // Since the count returns to iBefore after the reset, the new object held no reference
        // before SetMesh.
        EXPECT_EQ(c.pMesh->GetRefCount(), iBefore + 1);
        pObj.reset();
        EXPECT_EQ(c.pMesh->GetRefCount(), iBefore);
    }
}

// D = 1000 and F = 5 throughout.
TEST_F(MeshRenderObjTest, TheClockFollowsSpeedLoopingAndReversal)
{
    // The clock starts at uNow - uStart and then moves by the time passed times iSpeed / 100.
    // Backwards: 1000 - 700 = 300, less 400, is -100, which loops to 900. In the long pause
    // 3000000 * 1000 is 3000000000, beyond 32 signed bits, so the product needs a wider type
    // before the division by 100.
    const struct {
        const char* szName;
        int32_t iSpeed;
        uint32_t uFlags, uNow, uStart, uAdvanceTo;
        int32_t iRaw, iNormalised;
    } cases[] = {
        {"half speed truncates", 50, 0, 0, 0, 101, 50, 50},
        {"backwards", -100, 0, 1000, 700, 1400, -100, 900},
        {"wraps to the start", 100, 0, 0, 0, 2300, 2300, 300},
        {"no loop stops at the end", 100, TOK::gofNoLoopAnim, 0, 0, 2300, 2300, 999},
        {"no loop backwards stops at 0", -100, TOK::gofNoLoopAnim, 1000, 700, 1400, -100, 0},
        {"reversed starts from the end", 100, TOK::gofReverseAnim, 500, 200, 500, 699, 699},
        {"a long pause at high speed does not wrap", 1000, 0, 0, 0, 3000000, 30000000, 0},
        {"stopped", 0, 0, 0, 0, 5000, 0, 0},
    };
    const BAS::RCPtr<IMesh> pMesh = VertexMeshOf("v.vmsh", 3);
    const BAS::RCPtr<IRenderAnim> pAnim = VertexAnimOf("v.vanm", pMesh, 5, 1000);
    ASSERT_TRUE(pAnim);
    for (const auto& c : cases) {
        auto& obj = NewObject<VertexMeshRenderObj>(pMesh);
        obj.m_uOwnerFlags = c.uFlags;
        obj.SetAnimSpeed(c.iSpeed);
        obj.SetAnim(pAnim, c.uNow, c.uStart, 0);
        // The reversed case advances to the very time it was set at, so its 699 comes from the
        // start alone: 500 - 200 = 300 counted back from the last millisecond, 999.
        obj.AdvanceTime(c.uAdvanceTo);
        EXPECT_EQ(obj.GetAnimTime(), c.iRaw) << c.szName;
        // AdvanceTime leaves the raw time, which may be negative or past the end. Submit is what
        // folds it into 0 to 999, by looping or by stopping at an end, so the order of the two
        // checks matters.
        obj.Submit(&m_queue);
        EXPECT_EQ(obj.GetAnimTime(), c.iNormalised) << c.szName;
    }
}

TEST_F(MeshRenderObjTest, VertexSegmentsAndTweensWithoutDivisionByZero)
{
    // Five frames span four segments, 250 ms long for a duration of 1000, so 600 ms is segment 2
    // with 100 / 250 = 0.4 left over. With a duration of 3 the whole-number segment length is 3 /
    // 4 = 0, yet the segment is still found as 2 * 4 / 3 = 2.
    const struct {
        uint32_t uFrames;
        int32_t iDuration, iTime;
        uint32_t uSegment;
        float fTween;
    } cases[] = {
        {5, 1000, 600, 2, 0.4f}, {5, 1000, 0, 0, 0.0f}, {5, 1000, 999, 3, 0.996f}, {2, 1000, 500, 0, 0.5f},
        // A duration of 0 holds the first frame; a frame length of 0 gives tween 0.
        {5, 0, 700, 0, 0.0f},    {5, 3, 2, 2, 0.0f},
    };
    const BAS::RCPtr<IMesh> pMesh = VertexMeshOf("v.vmsh", 3);
    for (const auto& c : cases) {
        const std::string strCase = std::to_string(c.uFrames) + " frames, " + std::to_string(c.iDuration) + " ms at " +
                                    std::to_string(c.iTime);
        const BAS::RCPtr<IRenderAnim> pAnim =
            VertexAnimOf("a" + std::to_string(&c - cases) + ".vanm", pMesh, c.uFrames, c.iDuration);
        ASSERT_TRUE(pAnim) << strCase;
        auto& obj = NewObject<VertexMeshRenderObj>(pMesh);
        obj.SetAnim(pAnim, uint32_t(c.iTime), 0, 0);
        obj.Submit(&m_queue);
        EXPECT_EQ(obj.GetVertexOffset(), 3 * c.uSegment) << strCase;
        EXPECT_NEAR(obj.GetTween(), c.fTween, 1e-6f) << strCase;
        VertexBuffer* pBuffer = nullptr;
        // 99 is no expected offset, the largest being 9, so a call that fails to write the output
        // is noticed.
        uint32_t uFirst = 99;
        obj.GetVertexData(&pBuffer, &uFirst);
        // The vertex data must come from the animation's buffer, since that is where the frames
        // are; the offset then picks the frame in it.
        EXPECT_EQ(pBuffer, &static_cast<const VertexMeshAnim&>(*pAnim).GetVertexBuffer()) << strCase;
        EXPECT_EQ(uFirst, 3 * c.uSegment) << strCase;
    }
}

TEST_F(MeshRenderObjTest, AVertexMeshAndAnimationThatDisagreeSubmitNothing)
{
    m_queue.SetShaderSlot(kSlotMain);
    const BAS::RCPtr<IMesh> pThree = VertexMeshOf("three.vmsh", 3);
    const BAS::RCPtr<IMesh> pFour = VertexMeshOf("four.vmsh", 4);
    const BAS::RCPtr<IRenderAnim> pAnim = VertexAnimOf("three.vanm", pThree, 3, 1000);
    Shader* pShader = QueueShader("");
    // Three vertices match the animation's three and give one op; four do not and give none. The
    // queue is emptied for each mesh so that the counts start at 0.
    for (const auto& [pMesh, uOps] : {std::pair{pThree, 1u}, std::pair{pFour, 0u}}) {
        m_queue.Clear();
        auto& obj = NewObject<VertexMeshRenderObj>(pMesh);
        obj.SetShader(kSlotMain, pShader);
        obj.Submit(&m_queue);
        EXPECT_EQ(m_queue.GetOpCount(), 0u) << "without an animation";
        obj.SetAnim(pAnim, 0, 0, 0);
        obj.Submit(&m_queue);
        EXPECT_EQ(m_queue.GetOpCount(), uOps) << pMesh->GetVertexCount() << " vertices";
    }
}

// The palette against the product of the interpolated animation matrix and
// the bone's offset, built with the D3DX calls from the file's matrices.
TEST_F(MeshRenderObjTest, PalettesAreTheInterpolatedFramesAfterTheOffsets)
{
    const struct {
        uint32_t uFrames;
        int32_t iTime;
        bool bNamed;
    } cases[] = {
        {3, 0, true}, {3, 250, true}, {3, 500, true}, {3, 999, true}, {3, 1700, true},
        {2, 250, true},  // two frames span the whole duration
        {1, 600, true},  // one frame holds it
        {3, 250, false}, // bones by position
    };
    const BAS::RCPtr<IMesh> pMesh = SkinMeshOf("m.skmsh");
    ASSERT_TRUE(pMesh);
    for (const auto& c : cases) {
        const std::string strCase =
            std::to_string(c.uFrames) + " frames at " + std::to_string(c.iTime) + (c.bNamed ? " named" : " by position");
        // Named animations list the bones in another order than the mesh.
        const std::vector<const char*> names = c.bNamed ? std::vector<const char*>{"Extra", "ARM", "root"}
                                                        : std::vector<const char*>{"a", "b"};
        // For each mesh bone, the index of the animation bone that drives it: Root takes "root" at
        // 2 and Arm takes "ARM" at 1, regardless of case. "Extra" has no partner in the mesh and
        // must do no harm.
        const std::vector<uint32_t> animBoneOf = c.bNamed ? std::vector<uint32_t>{2, 1} : std::vector<uint32_t>{0, 1};
        const std::string strAnim = "a" + std::to_string(&c - cases) + ".skanm";
        const BAS::RCPtr<IRenderAnim> pAnim = SkinAnimOf(strAnim, names, c.uFrames, 1000, c.bNamed);
        ASSERT_TRUE(pAnim) << strCase;
        auto& obj = NewObject<SkinMeshRenderObj>(pMesh);
        obj.SetAnim(pAnim, uint32_t(c.iTime), 0, 0);
        obj.PrepareRender();
        ASSERT_TRUE(obj.IsBoneMapValid()) << strCase;
        // The position counted in frames. Three frames at 1700 ms give 2 * 700 / 1000 = 1.4, a
        // blend of frames 1 and 2 with weight 0.4. The looped time stays below the duration, so uA
        // + 1 is at most the last frame; a single frame has no successor and blends with itself.
        const float fPos = float(c.uFrames - 1) * float(c.iTime % 1000) / 1000.0f;
        const uint32_t uA = uint32_t(fPos), uB = c.uFrames > 1 ? uA + 1 : uA;
        for (uint32_t i = 0; i < 2; ++i) {
            const D3DXMATRIX ma = From3x4(FrameMatrix(uA, animBoneOf[i]));
            const D3DXMATRIX mb = From3x4(FrameMatrix(uB, animBoneOf[i]));
            const D3DXMATRIX animated = Lerp(ma, mb, fPos - float(uA));
            // With row vectors the offset is applied first and the animation second. The offsets
            // do not commute with the frames, so a swapped product fails here.
            ExpectNear(From3x4(obj.GetPaletteEntry(i)), Product(FromArray(kOffsets[i]), animated), strCase + " palette");
            D3DXMATRIX bone;
            // The bone transform is the animated matrix alone, without the mesh's offset, unlike
            // the palette entry of the same bone.
            obj.GetBoneTransform(int32_t(i), &bone);
            ExpectNear(bone, animated, strCase + " bone transform");
        }
    }
}

TEST_F(MeshRenderObjTest, BoneMapsThatFailAreLoggedAndDrawNothing)
{
    // In the first case Arm finds no name to match, though the bone counts agree. In the second
    // there are no names, and one animation bone can not serve two mesh bones.
    const struct {
        const char* szName;
        std::vector<const char*> names;
        bool bNamed;
    } cases[] = {
        {"a mesh bone the animation does not name", {"root", "leg"}, true},
        {"fewer bones than the mesh", {"root"}, false},
    };
    m_queue.SetShaderSlot(kSlotMain);
    const BAS::RCPtr<IMesh> pMesh = SkinMeshOf("m.skmsh");
    for (const auto& c : cases) {
        const std::string strAnim = "a" + std::to_string(&c - cases) + ".skanm";
        const BAS::RCPtr<IRenderAnim> pAnim = SkinAnimOf(strAnim, c.names, 2, 1000, c.bNamed);
        ASSERT_TRUE(pAnim) << c.szName;
        auto& obj = NewObject<SkinMeshRenderObj>(pMesh);
        obj.SetShader(kSlotMain, QueueShader(""));
        g_catGFX.m_bEnabled = true;
        m_log.Take("");
        // A mismatch is reported by a single log line and not by an exception; the object lives on
        // with an invalid bone map, and that keeps Submit from queuing it.
        EXPECT_NO_THROW(obj.SetAnim(pAnim, 0, 0, 0)) << c.szName;
        EXPECT_EQ(m_log.Take("Mesh 'm.skmsh' can not use '" + strAnim + "' animation!").size(), 1u) << c.szName;
        EXPECT_FALSE(obj.IsBoneMapValid()) << c.szName;
        m_queue.Clear();
        obj.PrepareRender();
        obj.Submit(&m_queue);
        EXPECT_EQ(m_queue.GetOpCount(), 0u) << c.szName;
        // Dropping the animation leaves nothing to pair.
        obj.SetAnim(nullptr, 0, 0, 0);
        // Unlike a vertex mesh, a skinned mesh without an animation is still submitted. The queue
        // was empty before, so the count of 1 is this op.
        obj.Submit(&m_queue);
        EXPECT_EQ(m_queue.GetOpCount(), 1u) << c.szName;
    }
}

TEST_F(MeshRenderObjTest, BonesAreFoundByLowerCasedName)
{
    auto& obj = NewObject<SkinMeshRenderObj>(SkinMeshOf("m.skmsh"));
    EXPECT_EQ(obj.FindBone(BAS::StringKey("arm")), 1);
    EXPECT_EQ(obj.FindBone(BAS::StringKey("root")), 0);
    EXPECT_EQ(obj.FindBone(BAS::StringKey("leg")), -1);
    // An object that was given no mesh has no bones to search and answers -1 like an unknown name.
    EXPECT_EQ(SkinMeshRenderObj().FindBone(BAS::StringKey("root")), -1);
}

TEST_F(MeshRenderObjTest, BoundsComeFromTheMeshOrTheAnimation)
{
    const BAS::RCPtr<IMesh> pSkin = SkinMeshOf("m.skmsh");
    // Both objects share one mesh, so differing boxes show that the bounds belong to the object
    // and its animation and are not written into the mesh.
    auto& small = NewObject<SkinMeshRenderObj>(pSkin);
    auto& large = NewObject<SkinMeshRenderObj>(pSkin);
    const float zero[6] = {};
    EXPECT_TRUE(std::equal(zero, zero + 6, small.GetLocalBox())) << "no animation yet";
    small.SetAnim(SkinAnimOf("small.skanm", {"root", "arm"}, 2, 1000, true, 1.0f), 0, 0, 0);
    large.SetAnim(SkinAnimOf("large.skanm", {"root", "arm"}, 2, 1000, true, 3.0f), 0, 0, 0);
    // A skinned object's box is the cube around the animation's sphere: centre (0, 0, 1) with
    // radius 1 reaches from 0 to 2 in z, and with radius 3 from -2 to 4.
    EXPECT_EQ(std::vector<float>(small.GetLocalBox(), small.GetLocalBox() + 6),
              (std::vector<float>{-1, -1, 0, 1, 1, 2}));
    EXPECT_EQ(std::vector<float>(large.GetLocalBox(), large.GetLocalBox() + 6),
              (std::vector<float>{-3, -3, -2, 3, 3, 4}));
    EXPECT_EQ(std::vector<float>(large.GetLocalSphere(), large.GetLocalSphere() + 4),
              (std::vector<float>{0, 0, 1, 3}));

    const BAS::RCPtr<IMesh> pVertex = VertexMeshOf("v.vmsh", 3);
    auto& tween = NewObject<VertexMeshRenderObj>(pVertex);
    tween.SetAnim(VertexAnimOf("v.vanm", pVertex, 2, 1000, 2.0f), 0, 0, 0);
    EXPECT_EQ(std::vector<float>(tween.GetLocalBox(), tween.GetLocalBox() + 6),
              (std::vector<float>{-1, 0, 1, 3, 4, 5}));

    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    // The box is deliberately not the one around the sphere, which would start at (-3, -2, -1). A
    // static object must return both as the file gives them.
    file.bounds = {{1, 2, 3}, 4.0f, {-1, -2, -3}, {5, 6, 7}};
    Write("m.smsh", WriteStaticMesh(file));
    auto& still = NewObject<StaticMeshRenderObj>(GetStaticMesh("m.smsh"));
    EXPECT_EQ(std::vector<float>(still.GetLocalSphere(), still.GetLocalSphere() + 4),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<float>(still.GetLocalBox(), still.GetLocalBox() + 6),
              (std::vector<float>{-1, -2, -3, 5, 6, 7}));
}

TEST_F(MeshRenderObjTest, ScrollingTexturesFollowTheAnimationClock)
{
    // The offset is the share of the period gone by: 4500 ms is two periods of 2000 and 500 more,
    // so 0.25. Exactly one period gives 1 and not 0, and a time before 0 gives 0.
    const struct {
        int32_t iPeriod, iAnimTime;
        float fOffset;
    } cases[] = {
        {2000, 4500, 0.25f}, {2000, 2000, 1.0f}, {2000, 500, 0.25f}, {2000, -300, 0.0f},
        {0, 4500, 0.0f},  // no scrolling leaves the offset alone
    };
    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("m.smsh", WriteStaticMesh(file));
    SessionAt session;
    TOK::g_pGameSession = &session;
    for (const auto& c : cases) {
        m_pMaterial->m_iTexScrollTime = c.iPeriod;
        session.iTime = c.iAnimTime;
        auto& obj = NewObject<StaticMeshRenderObj>(GetStaticMesh("m.smsh"));
        // The argument must not matter, as the offset follows the session's clock. Taken from
        // 12345 it would be 345 / 2000 = 0.1725, which no case expects.
        obj.AdvanceTime(12345);
        EXPECT_FLOAT_EQ(obj.GetTexOffset(), c.fOffset) << c.iPeriod << " at " << c.iAnimTime;
        ASSERT_EQ(obj.GetBindingCount(), 1u);
        EXPECT_EQ(obj.GetBinding(0).name, BAS::StringKey("TexOffset"));
        // The binding holds a pointer to a float and not a copy, so it is read through to see the
        // current value.
        EXPECT_EQ(*static_cast<const float*>(obj.GetBinding(0).pValue), c.fOffset) << "the binding reads the offset";
    }
}

TEST_F(MeshRenderObjTest, OpacityAndTransparencyOfObjectAndOp)
{
    // The effective opacity is the object's times the material's percentage: 0.5 * 80 / 100 = 0.4.
    // That makes the op transparent but not the object, while the blended flag does the reverse.
    const struct {
        float fOpacity;
        int32_t iMaterialOpacity;
        uint32_t uFlags;
        float fEffective;
        bool bObjTransparent, bOpTransparent;
    } cases[] = {
        {1.0f, 100, 0, 1.0f, false, false},
        {0.5f, 80, 0, 0.4f, false, true},
        {1.0f, 100, Material::kBlended, 1.0f, true, false},
    };
    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("m.smsh", WriteStaticMesh(file));
    for (const auto& c : cases) {
        m_pMaterial->m_iOpacity = c.iMaterialOpacity;
        m_pMaterial->m_uFlags = c.uFlags;
        auto& obj = NewObject<StaticMeshRenderObj>(GetStaticMesh("m.smsh"));
        obj.SetOpacity(c.fOpacity);
        EXPECT_FLOAT_EQ(obj.GetEffectiveOpacity(), c.fEffective);
        // Both base classes have a function of this name and they answer differently, so the casts
        // choose which one is asked.
        EXPECT_EQ(static_cast<IRenderObj&>(obj).IsTransparent(), c.bObjTransparent);
        EXPECT_EQ(static_cast<IRenderOp&>(obj).IsTransparent(), c.bOpTransparent);
    }
}

// The declaration follows the material's normal map, whatever the mesh's vertex format.
TEST_F(MeshRenderObjTest, DeclarationsFollowTheMaterial)
{
    StaticMeshFile file;
    file.uFormat = kStaticFormatTangent;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("t.smsh", WriteStaticMesh(file));
    auto& still = NewObject<StaticMeshRenderObj>(GetStaticMesh("t.smsh"));
    auto& skin = NewObject<SkinMeshRenderObj>(SkinMeshOf("m.skmsh"));
    const BAS::RCPtr<IMesh> pVertex = VertexMeshOf("v.vmsh", 3);
    auto& tween = NewObject<VertexMeshRenderObj>(pVertex);
    for (bool bNormalMap : {false, true}) {
        // The material changes after the objects were made, so the declaration has to be chosen at
        // the call. A slot of -1 means no texture; 7 merely stands for some texture index. Vertex
        // meshes have a single declaration and ignore the switch.
        m_pMaterial->m_textures[kMapNormal] = bNormalMap ? 7 : -1;
        EXPECT_EQ(still.GetVertexDecl(), GetStaticMeshDeclaration(bNormalMap)) << bNormalMap;
        EXPECT_EQ(skin.GetVertexDecl(), GetSkinMeshDeclaration(bNormalMap)) << bNormalMap;
        EXPECT_EQ(tween.GetVertexDecl(), GetVertexMeshDeclaration()) << bNormalMap;
    }
    m_pMaterial->m_textures[kMapNormal] = -1;
}

// Six objects of a mesh of four copies draw as a batch of four and one of
// two; skinned ones never batch.
TEST_F(MeshRenderObjTest, StaticOpsBatchUpToTheMeshsCopies)
{
    StaticMeshFile file;
    file.vertices = SampleTriangle();
    file.indices = {0, 1, 2};
    Write("m.smsh", WriteStaticMesh(file));
    const BAS::RCPtr<IMesh> pStatic = GetStaticMesh("m.smsh", 4);
    ASSERT_EQ(pStatic->GetInstanceCount(), 4u);
    const BAS::RCPtr<IMesh> pSkin = SkinMeshOf("s.skmsh");
    // The shader's define and the cap are both 8, above the mesh's four copies, so the mesh is the
    // limit that splits the six objects.
    Shader* pShader = QueueShader("INSTANCES 8");
    g_varMaxInstanceCap.Set(8);
    m_queue.SetShaderSlot(kSlotMain);
    for (int i = 0; i < 6; ++i) {
        auto& obj = NewObject<StaticMeshRenderObj>(pStatic);
        obj.SetShader(kSlotMain, pShader);
        obj.Submit(&m_queue);
    }
    for (int i = 0; i < 2; ++i) {
        auto& obj = NewObject<SkinMeshRenderObj>(pSkin);
        obj.SetShader(kSlotMain, pShader);
        obj.Submit(&m_queue);
    }
    ASSERT_EQ(g_pD3DDevice->BeginScene(), D3D_OK);
    // Clearing the log just before the flush leaves only the flush's own calls to be counted.
    Device().ClearCallLog();
    m_queue.FlushOpaque(false);
    g_pD3DDevice->EndScene();
    // The leading 4 is the triangle list primitive type. A batch of n copies of the triangle draws
    // 3 * n vertices and n triangles, so four copies give 12 and 4, and two give 6 and 2.
    const auto draw = [](uint32_t uVertices, uint32_t uTriangles) {
        return "DrawIndexedPrimitive(4, 0, 0, " + std::to_string(uVertices) + ", 0, " + std::to_string(uTriangles) +
               ") = S_OK";
    };
    const std::vector<std::string> draws = Calls("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 4u) << ::testing::PrintToString(draws);
    // The queue's order puts the static mesh's buffers first or last; count each kind.
    EXPECT_EQ(std::count(draws.begin(), draws.end(), draw(12, 4)), 1) << ::testing::PrintToString(draws);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), draw(6, 2)), 1);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), draw(3, 1)), 2);
    // The cap is a global variable and would otherwise carry over into later tests.
    g_varMaxInstanceCap.Set(1);
}

// What the animated ops hand their shader before a draw of their own.
TEST_F(MeshRenderObjTest, PalettesAndTweensReachTheShader)
{
    Shader* pShader = m_pCache->GetShader("P.fx").Get();
    ASSERT_TRUE(pShader && pShader->GetEffect());
    ID3DXEffect& effect = *pShader->GetEffect();
    auto& skin = NewObject<SkinMeshRenderObj>(SkinMeshOf("m.skmsh"));
    skin.SetAnim(SkinAnimOf("a.skanm", {"root", "arm"}, 3, 1000), 400, 0, 0);
    // The palette has to be built before SetParams uploads it. At 400 ms of 1000 with three frames
    // the position is 0.8, so real blended matrices are sent and not a stored frame.
    skin.PrepareRender();
    skin.SetParams(pShader, kSlotMain);
    // Two bones of twelve floats. They are compared exactly, since the upload should copy the
    // palette without computing anything.
    std::vector<float> uploaded(24);
    ASSERT_EQ(effect.GetFloatArray(effect.GetParameterByName(nullptr, "Skeleton"), uploaded.data(), 24), D3D_OK);
    std::vector<float> palette(skin.GetPaletteEntry(0).begin(), skin.GetPaletteEntry(0).end());
    palette.insert(palette.end(), skin.GetPaletteEntry(1).begin(), skin.GetPaletteEntry(1).end());
    EXPECT_EQ(uploaded, palette);

    const BAS::RCPtr<IMesh> pVertex = VertexMeshOf("v.vmsh", 3);
    auto& tween = NewObject<VertexMeshRenderObj>(pVertex);
    tween.SetAnim(VertexAnimOf("v.vanm", pVertex, 5, 1000), 600, 0, 0);
    // Submit works out the segment and the tween that SetParams then sends; without it the 0.4 for
    // 600 ms would not be there.
    tween.Submit(&m_queue);
    tween.SetParams(pShader, kSlotMain);
    float factor[4] = {};
    ASSERT_EQ(effect.GetFloatArray(effect.GetParameterByName(nullptr, "TweenFactor"), factor, 4), D3D_OK);
    // The shader gets the two frame weights, 1 - 0.4 for the segment's first frame and 0.4 for the
    // next, and zeros in the two spare components.
    EXPECT_NEAR(factor[0], 0.6f, 1e-6f);
    EXPECT_NEAR(factor[1], 0.4f, 1e-6f);
    EXPECT_EQ(factor[2], 0.0f);
    EXPECT_EQ(factor[3], 0.0f);
}

} // namespace
