// Render objects: their start values, the world sphere, and what they push
// down to every one of their operations, once and only on a change.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Render/gfxRenderObj.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

class RenderObj : public RenderQueueFixture {
protected:
    // Counts the calls that reach it and still forwards them, so a test can check both how often
    // flags were pushed and which flags arrived.
    class CountingOp : public TestOp {
    public:
        using TestOp::TestOp;
        void SetShaderFlags(uint32_t uFlags) override
        {
            ++m_uFlagCalls;
            TestOp::SetShaderFlags(uFlags);
        }
        uint32_t m_uFlagCalls = 0;
    };

    // Two operations of its own, the sphere and box a test gives it.
    class TwoOpObj : public GFX::IRenderObj {
    public:
        explicit TwoOpObj(RenderQueueFixture& fixture) : m_ops{CountingOp(fixture, "a"), CountingOp(fixture, "b")} {}
        void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
        void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
        void Submit(GFX::RenderQueue* pQueue) override
        {
            // The queue gets plain pointers into m_ops, so the object has to outlive the queue's
            // use of them.
            for (CountingOp& op : m_ops) pQueue->AddOp(&op);
        }
        bool IsNoShadowCast() override { return false; }
        const float* GetLocalSphere() override { return m_afSphere; }
        const float* GetLocalBox() override { return m_afBox; }
        uint32_t GetOpCount() override { return 2; }
        GFX::IRenderOp* GetOp(uint32_t uIndex) override { return &m_ops[uIndex]; }
        float GetEffectiveOpacity() override { return GetOpacity(); }
        bool IsTransparent() override { return false; }
        uint32_t GetTypeId() override { return GFX::kStaticMeshRenderObjId; }

        CountingOp m_ops[2];
        // The centre lies off the origin on purpose of the scaling test: with a centre of zero, a
        // transform that failed to scale it would go unnoticed.
        float m_afSphere[4] = {1.0f, 0.0f, 0.0f, 3.0f};
        float m_afBox[6] = {};
    };

    // Does nothing when called; the tests only compare its address.
    struct Callback : GFX::IRenderObjCallback {
        void OnBeforeDraw(GFX::Shader*) override {}
    };
};

TEST_F(RenderObj, StartsUnplacedOpaqueAndOutsideEveryList)
{
    TwoOpObj obj(*this);
    const GFX::Transform& t = obj.GetTransform();
    EXPECT_EQ(t.R0.x, 1.0f);
    EXPECT_EQ(t.R1.y, 1.0f);
    EXPECT_EQ(t.R2.z, 1.0f);
    EXPECT_EQ(t.R0.y + t.R0.z + t.R1.x + t.R1.z + t.R2.x + t.R2.y, 0.0f);
    // NaN in the position marks an object not placed yet. It compares unequal even to itself, so
    // the check needs isnan.
    EXPECT_TRUE(std::isnan(t.P.x));
    EXPECT_EQ(t.S, 1.0f);
    EXPECT_EQ(obj.GetOpacity(), 1.0f);
    EXPECT_EQ(obj.GetGridLocation(), -1);
    EXPECT_EQ(obj.m_iCollectorIndex, -1);
    EXPECT_EQ(obj.GetShaderFlags(), 0x40000000u);
    EXPECT_EQ(obj.m_iVisible, 1);
    EXPECT_EQ(obj.m_uVisitStamp, 1u);
    EXPECT_EQ(obj.GetCurrentLOD(), -1);
    BAS::Point a, b;
    EXPECT_FALSE(obj.GetBoundingBox(a, b));
    EXPECT_EQ(obj.SetGridLocation(0x20304), 0x20304);
}

TEST_F(RenderObj, TheWorldSphereScalesWithTheTransform)
{
    TwoOpObj obj(*this);
    // The transform is written through a reference, with no setter to notice it, so the test asks
    // for the matrix and then the sphere itself.
    obj.GetTransform().P = {10.0f, 20.0f, 30.0f};
    obj.GetTransform().S = 2.0f;
    obj.UpdateWorldMatrix();
    obj.Update();
    const GFX::Sphere& s = obj.GetWorldSphere();
    // Radius 3 * 2 = 6, and the centre's x is 1 * 2 + 10 = 12; y and z are 0 locally, so the
    // position shows through unchanged.
    EXPECT_EQ(s.radius, 6.0f);
    EXPECT_EQ(s.x, 12.0f) << "the local centre, scaled, about the position";
    EXPECT_EQ(s.y, 20.0f);
    EXPECT_EQ(s.z, 30.0f);
}

TEST_F(RenderObj, ShaderFlagsReachEveryOperationOnceAChange)
{
    TwoOpObj obj(*this);
    // This is the value a new object starts with, so setting it is no change and no operation may
    // be called.
    obj.SetShaderFlags(0x40000000u);
    EXPECT_EQ(obj.m_ops[0].m_uFlagCalls + obj.m_ops[1].m_uFlagCalls, 0u);
    obj.SetShaderFlags(0x50);
    // The repeated value must stop at the object: each operation's count stays at 1.
    obj.SetShaderFlags(0x50);
    for (const CountingOp& op : obj.m_ops) {
        EXPECT_EQ(op.m_uFlagCalls, 1u);
        EXPECT_EQ(op.GetContextFlags(), 0x50u);
    }
    EXPECT_EQ(obj.GetShaderFlags(), 0x50u);
}

TEST_F(RenderObj, PerOperationValuesReachEveryOperation)
{
    TwoOpObj obj(*this);
    Callback callback;
    obj.SetOpCallback(&callback);
    obj.SetOpDistance(7.0f);
    obj.SetOpSize(9.0f);
    const float fValue = 1.0f;
    // Twelve bindings fill the second operation. The parameter added next finds room in the first
    // operation alone, which ends with one binding.
    for (int i = 0; i < 12; ++i) obj.m_ops[1].AddBinding("Tint", GFX::kParamFloat, &fValue, 1);
    obj.AddShaderParamToOps("Tint", GFX::kParamVector, &fValue, 1);
    for (const CountingOp& op : obj.m_ops) {
        EXPECT_EQ(op.GetCallback(), &callback);
        EXPECT_EQ(op.GetDistance(), 7.0f);
        EXPECT_EQ(op.GetSize(), 9.0f);
    }
    EXPECT_EQ(obj.m_ops[0].GetBindingCount(), 1u);
    EXPECT_EQ(obj.m_ops[1].GetBindingCount(), 12u) << "a full operation is skipped";
    // The full operation's last slot still holds the float kind; an overwrite would have left the
    // vector kind here.
    EXPECT_EQ(obj.m_ops[1].GetBinding(11).uKind, uint32_t(GFX::kParamFloat));
}

TEST_F(RenderObj, TouchRebindsOnlyAfterAnEffectWasReleased)
{
    TwoOpObj obj(*this);
    GFX::Shader* pShader = Shader();
    for (CountingOp& op : obj.m_ops) op.SetShader(0, pShader);
    // Brings the generation the object has seen up to the current one while there are no bindings
    // yet. The second Touch then has nothing to do, and the new binding keeps its null handle.
    obj.Touch();
    const float afTint[4] = {};
    obj.AddShaderParamToOps("Tint", GFX::kParamVector, afTint, 1);
    obj.Touch();
    EXPECT_EQ(obj.m_ops[0].GetBinding(0).handles[0], nullptr) << "nothing was released";
    std::string strFallback;
    // Compiling the same shader again replaces its effect and moves the global generation on,
    // which the object learns of only at its next Touch.
    ASSERT_TRUE(pShader->CompileFromSource(pShader->GetName(), strFallback, pShader->GetBucketIndex()));
    EXPECT_NE(obj.GetEffectGenerationSeen(), GFX::GetEffectGeneration());
    obj.Touch();
    EXPECT_EQ(obj.GetEffectGenerationSeen(), GFX::GetEffectGeneration());
    // Handles must come from the effect the shader has now; any taken from the replaced effect
    // would no longer be valid.
    for (const CountingOp& op : obj.m_ops)
        EXPECT_EQ(op.GetBinding(0).handles[0], pShader->GetEffect()->GetParameterByName(nullptr, "Tint"));
}

} // namespace

#include "tests/TOK/ObjectFixture.h"

namespace {

class CameraDistance : public ObjectFixture {};

TEST_F(CameraDistance, IsMeasuredAtTheObjectsOwnClock)
{
    StartSession();
    std::unique_ptr<TOK::GameObject> pObject(TOK::CreateGameObject("CObject"));
    pObject->PlaceAt(BAS::Point(0, 0, 0));
    // The object moves 1000 units along x in 1000 ms. At game time 500 it is halfway, 500 units or
    // 5 metres from the camera; at animation time 1000 it has arrived, 10 metres away. The two
    // clocks differ so that the answer tells which one was read.
    pObject->SetPos(BAS::Point(1000, 0, 0), 0, 1000);
    m_session.m_tGame = 500;
    m_session.m_tAnim = 1000;
    GFX::CameraParams camera;
    camera.transform.P = {0.0f, 0.0f, 0.0f};
    struct Case {
        bool bRealTime;
        float fMetres;
    };
    for (const Case& c : {Case{false, 5.0f}, Case{true, 10.0f}}) {
        pObject->m_gofFlags = c.bRealTime ? TOK::gofRealTimeAnim : 0;
        EXPECT_FLOAT_EQ(GFX::GetGameObjectCameraDistance(*pObject, camera), c.fMetres) << c.bRealTime;
    }
    // The real-time flag of the last case is still set, so the object stands at x = 10 metres and
    // only the 20 metres of height remain.
    camera.transform.P = {10.0f, 0.0f, 20.0f};
    EXPECT_FLOAT_EQ(GFX::GetGameObjectCameraDistance(*pObject, camera), 20.0f);

    std::unique_ptr<TOK::GameObject> pNoHeight(TOK::CreateGameObject("CObject"));
    // Placed without a height: 300 and 400 units are 3 and 4 metres, which makes 5 on the level.
    // Taking the missing height as 0 would give about 50.2 with the camera at 50.
    pNoHeight->PlaceAt(BAS::Point(300, 400));
    ASSERT_FALSE(pNoHeight->GetVisualPos(pNoHeight->GetTime()).HasZ()) << "no terrain gives it one";
    camera.transform.P = {0.0f, 0.0f, 50.0f};
    EXPECT_FLOAT_EQ(GFX::GetGameObjectCameraDistance(*pNoHeight, camera), 5.0f) << "measured level with the camera";
}

} // namespace
