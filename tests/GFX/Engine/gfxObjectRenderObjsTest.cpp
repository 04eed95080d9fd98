// Render objects made on demand: only once frames are drawn, with a
// camera, for objects in view or never culled; the sphere over an object's
// attachments; the mesh counts and the release through the renderer hooks.
#include "GFX/Engine/gfxObjectRenderObjs.h"

#include "GFX/Render/reMeshRenderObj.h"
#include "TOK/World/geRenderObj.h"
#include "tests/GFX/GameObjectRenderFixture.h"

#include <utility>

using namespace GFX;

namespace {

// Places objects in or out of view and checks which get a render object. Some tests ask the engine
// directly through Make; others go through the object's getters, the draw helper or the renderer
// hooks, which work on the object's own holder.
class ObjectRenderObjsTest : public GameObjectRenderTest {
protected:
    TOK::Entity& House() { return NewEntity("House", {{"idle", {{"tri.smsh"}}}}); }

    // Owned by the test: the object's holder stays empty.
    std::unique_ptr<IRenderObj> Make(TOK::GameObject& object)
    {
        // The engine returns a plain pointer that the caller has to own. In the expectations the
        // temporary dies with its statement, so the next Make again starts from an object that
        // holds nothing.
        return std::unique_ptr<IRenderObj>(Engine().UpdateObjectRenderObj(object));
    }
};

class BeforeTheGame : public ObjectRenderObjsTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the flag is already in place
    // there.
    BeforeTheGame() { m_bStartGame = false; }
};

TEST_F(BeforeTheGame, NothingIsMadeBeforeTheFirstFrameOrWithoutCamera)
{
    TOK::GameObject& object = NewObject(House());
    // Rules out culling as the reason for a null result. The steps below then lift one obstacle at
    // a time: first a frame, then the camera.
    object.m_gofFlags |= TOK::gofNoCulling;
    EXPECT_EQ(Make(object), nullptr) << "neither frame nor camera";
    Engine().RenderFrameWithoutRealm();
    EXPECT_EQ(Make(object), nullptr) << "no camera";
    Engine().InitScene();
    EXPECT_NE(Make(object), nullptr);
}

TEST_F(ObjectRenderObjsTest, ObjectsOutOfViewWaitUnlessNeverCulled)
{
    TOK::Entity& house = House();
    struct Case {
        int8_t iVisualClass;
        uint32_t uFlags;
        int32_t iY;  // world units along the view
        bool bMade;
    };
    // At 100 world units to the metre, 1000 is 10 m ahead and -5000 is 50 m behind. gofNoCulling
    // lets meshes and trails through from behind, while gofAlwaysRenderable does so for meshes but
    // not for trails. Class 4 is made behind the camera without a flag; class 5 is not made even
    // in view.
    const Case kCases[] = {
        {kVisualEntityMesh, 0, 1000, true},
        {kVisualEntityMesh, 0, -5000, false},
        {kVisualEntityMesh, TOK::gofNoCulling, -5000, true},
        {kVisualEntityMesh, TOK::gofAlwaysRenderable, -5000, true},
        {kVisualTrail, 0, 1000, true},
        {kVisualTrail, 0, -5000, false},
        {kVisualTrail, TOK::gofAlwaysRenderable, -5000, false},
        {kVisualTrail, TOK::gofNoCulling, -5000, true},
        {kVisualCodeRenderable, 0, -5000, false},
        {4, 0, -5000, true},
        {5, TOK::gofNoCulling, 1000, false},
    };
    for (const Case& c : kCases) {
        TOK::GameObject& object = NewObject(house, {0, c.iY, 0});
        object.m_gofFlags |= c.uFlags;
        // The visual class is stored in the extension, which must exist before m_pEx is followed.
        object.EnsureExtension();
        object.m_pEx->m_VisualClass = c.iVisualClass;
        EXPECT_EQ(Make(object) != nullptr, c.bMade) << int(c.iVisualClass) << " " << c.uFlags << " at " << c.iY;
    }
    TOK::GameObject& stateless = NewObject(NewEntity("Empty", {}));
    stateless.m_gofFlags |= TOK::gofNoCulling;
    EXPECT_EQ(Make(stateless), nullptr) << "no render data for its state";
}

TEST_F(ObjectRenderObjsTest, AParticleObjectWaitsForItsSystemKeepingItsName)
{
    TOK::GameObject& object = NewObject(House());
    object.EnsureExtension();
    object.m_pEx->m_idParFile = BAS::StringKey("smoke");
    object.m_pEx->m_VisualClass = kVisualParticles;
    // Without particle drawing the name waits; with it, a name no description has is dropped.
    const auto pfnHas = std::exchange(GFX::g_objectRenderHooks.pfnHasParticleSystem, nullptr);
    EXPECT_EQ(Make(object), nullptr);
    EXPECT_EQ(object.GetParticlesId(), BAS::StringKey("smoke"));
    // Put back before the early return: the hook table is global, so a null left here would reach
    // later tests.
    GFX::g_objectRenderHooks.pfnHasParticleSystem = pfnHas;
    if (!pfnHas) return;
    EXPECT_EQ(Make(object), nullptr);
    EXPECT_TRUE(object.GetParticlesId().IsEmpty());
}

TEST_F(ObjectRenderObjsTest, TheSphereHoldsEveryAttachment)
{
    // The last number is the state's bounding radius in world units, so 200 gives the 2 m expected
    // before anything is attached.
    TOK::Entity& parentEntity = NewEntity("Cart", {{"idle", {{"tri.smsh"}}, "", 0, 200}});
    parentEntity.m_nSpots = 1;
    parentEntity.m_pSpots = std::make_unique<TOK::EntitySpot[]>(1);
    parentEntity.m_pSpots[0].m_ptPos = {1000, 0, 0};
    TOK::Entity& childEntity = NewEntity("Wheel", {{"idle", {{"tri.smsh"}}, "", 0, 300}});
    TOK::GameObject& parent = NewObject(parentEntity, {500, 1000, 0});
    Sphere sphere;
    ComputeObjectSphere(parent, sphere);
    EXPECT_FLOAT_EQ(sphere.radius, 2.0f);
    auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
    info.entity = &childEntity;
    auto* pChild = new TOK::GameObject(new FakeClassInstance(info, {}, {}), false);
    pChild->m_nState = int16_t(State("idle"));
    parent.Attach(*pChild, 0);
    ComputeObjectSphere(parent, sphere);
    EXPECT_FLOAT_EQ(sphere.x, 5.0f);
    EXPECT_FLOAT_EQ(sphere.y, 10.0f);
    // The centre stays at the parent, (5, 10) m, and only the radius grows: the spot is 10 m away
    // and the wheel reaches 3 m further, 10 + 3 = 13, which exceeds the parent's own 2 m.
    EXPECT_FLOAT_EQ(sphere.radius, 13.0f);
    parentEntity.m_pStates[0].m_nBSphereRadius = 0;
    ComputeObjectSphere(*pChild, sphere);
    EXPECT_FLOAT_EQ(sphere.radius, 3.0f);
    // The parent now counts as 30 m and the wheel's reach of 13 m lies inside that, so the larger
    // value stands. The wheel's own sphere does not depend on its parent's state.
    ComputeObjectSphere(parent, sphere);
    EXPECT_FLOAT_EQ(sphere.radius, 30.0f) << "no radius counts 30 m";
}

TEST_F(ObjectRenderObjsTest, CountsMakeTheRenderObjectOrReadTheStatesData)
{
    TOK::Entity& house = House();
    TOK::GameObject& inView = NewObject(house, {0, 1000, 0});
    // Asking for the count is what creates the render object, so this has to come before the
    // GetRenderObj check.
    EXPECT_EQ(inView.GetNumTris(), 1);
    EXPECT_NE(inView.GetRenderObj(), nullptr);
    EXPECT_EQ(inView.GetNumVertices(), 3);
    EXPECT_EQ(inView.GetCurrentLOD(), 0);
    TOK::GameObject& behind = NewObject(house, {0, -5000, 0});
    EXPECT_EQ(behind.GetNumTris(), 1) << "from the state's data";
    EXPECT_EQ(behind.GetRenderObj(), nullptr);
    TOK::GameObject& bare = NewObject(house);
    bare.m_pClassInstance->GetStaticClassInfo()->entity = nullptr;
    EXPECT_EQ(Engine().GetObjectTriangleCount(bare), 0u);
}

TEST_F(ObjectRenderObjsTest, AKeptRenderObjectLeavesItsObjectForTheCollector)
{
    TOK::Entity& man = NewEntity("Man", {{"walk", {{"man.skmsh"}}, "walk.skanm"}});
    RenderObjGC& gc = Engine().GetRenderObjGC();
    for (const bool bStop : {true, false}) {
        TOK::GameObject& object = NewObject(man);
        // Taken while the holder still exists: after pfnKeep the object no longer leads to its
        // inner object, which the collector keeps alive until CollectAll.
        auto* pInner = dynamic_cast<AnimatedMeshRenderObj*>(Draw(object).GetInner());
        ASSERT_NE(pInner, nullptr);
        ASSERT_EQ(GameRenderObj::GetLiveCount(), 1);
        EXPECT_EQ(gc.GetLiveCount(), 1u);
        TOK::g_pRendererHooks->pfnKeep(object, bStop);
        EXPECT_EQ(object.GetRenderObj(), nullptr);
        EXPECT_EQ(GameRenderObj::GetLiveCount(), 0) << "nothing left pointing at the object";
        EXPECT_EQ(gc.GetLiveCount(), 0u);
        ASSERT_EQ(gc.GetDetachedCount(), 1u);
        EXPECT_TRUE(gc.IsTracked(*pInner));
        EXPECT_EQ(pInner->GetAnimSpeed(), bStop ? 0 : 100) << "kept animated or stopped";
        // Empties the collector so that the second round again finds exactly one detached object.
        // pInner must not be used after this.
        gc.CollectAll();
    }
    TOK::GameObject& behind = NewObject(man, {0, -5000, 0});
    TOK::g_pRendererHooks->pfnKeep(behind, false);
    EXPECT_EQ(behind.GetRenderObj(), nullptr) << "out of view: nothing to keep";
    EXPECT_EQ(gc.GetDetachedCount(), 0u);
}

TEST_F(ObjectRenderObjsTest, ADestroyedObjectKeptForDrawingHandsOverWhatItDrew)
{
    RenderObjGC& gc = Engine().GetRenderObjGC();
    TOK::Entity& house = House();
    for (const uint32_t uKeep : {0u, TOK::gofKeepRender, TOK::gofKeepRenderAnimated}) {
        TOK::GameObject& object = NewObject(house);
        Draw(object);
        object.m_gofFlags |= TOK::gofWaitingGC | uKeep;
        // Destroys the object, so its flags have to be set before and the reference is dead
        // afterwards. With no keep flag nothing is detached; with either one the collector takes
        // over a single inner object.
        m_objects.pop_back();
        EXPECT_EQ(GameRenderObj::GetLiveCount(), 0);
        EXPECT_EQ(gc.GetDetachedCount(), uKeep ? 1u : 0u) << uKeep;
        gc.CollectAll();
    }
}

} // namespace
