// The per-frame update of game objects: the fade range and distance fade,
// the render objects made on demand or asked for again on the device
// thread, the clocks, attachments and what pfnForget leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/CodeRenderableClasses.h"
#include "tests/GFX/Engine/ObjectPassFixture.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/TOK/ObjectFixture.h"

namespace {

// Objects of visual class 1, whose game render objects get a counted inner
// object from the particle maker, in a session whose map shows them all.
class ObjectRenderUpdate : public ObjectPassFixture {
protected:
    // The maker hook gives particle-class objects a CountedRenderObj, which records its queues,
    // opacity and flags for the tests to read. Both map pointers of the session lead to the same
    // recording map.
    ObjectRenderUpdate()
    {
        GFX::g_objectRenderHooks.pfnMakeParticles = [](TOK::GameObject&) -> std::unique_ptr<GFX::IRenderObj> {
            return std::make_unique<CountedRenderObj>();
        };
        m_session.m_pMain = &m_map;
        m_session.m_pSmall = &m_map;
        TOK::g_pGameSession = &m_session;
    }
    ~ObjectRenderUpdate() override
    {
        // Objects go while the session is still set. Left to member destruction, they would be
        // destroyed after this body, when the global pointer is already null.
        m_objects.clear();
        TOK::g_pGameSession = nullptr;
        GFX::g_objectRenderHooks.pfnMakeParticles = nullptr;
    }

    // At (x, y) metres on the ground, of a class with those fade distances.
    TOK::GameObject& NewObject(float x, float y, int32_t iMin = -1, int32_t iMax = -1, int32_t iRange = -1,
                               uint32_t uHandle = 0, bool bRenderObj = true)
    {
        // Infos and objects are held by pointer, so the references given out stay valid when the
        // vectors grow.
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.fade_distance_min = iMin;
        info.fade_distance_max = iMax;
        info.fade_distance_range = iRange;
        auto pObject = std::make_unique<TOK::GameObject>(new FakeClassInstance(info, {}, {}), false);
        TOK::GameObject& object = *pObject;
        object.EnsureExtension();
        object.m_pEx->m_VisualClass = GFX::kVisualParticles;
        object.m_ptPos = BAS::Point(int32_t(x * 100.0f), int32_t(y * 100.0f));
        object.m_handle.m_value = uHandle;
        // Visibility is kept by the map, not the object; without this flag an attachment is not
        // drawn, as the hidden child further down shows.
        m_map.SetEnumFlags(object, TOK::efVisible);
        // Done after the visual class is set, so that the holder is built for a particle object.
        // Passing false leaves the object without one, for tests of requests or of a later setup.
        if (bRenderObj)
            object.SetRenderObj(new GFX::GameRenderObj(object, 0));
        m_objects.push_back(std::move(pObject));
        return object;
    }

    // Links an attachment by hand at the parent's position. Both directions are needed: the
    // parent's list leads the update to the child, and m_pParent leads the child back to its
    // parent.
    TOK::GameObject& NewChild(TOK::GameObject& parent, bool bRenderObj = true)
    {
        TOK::GameObject& child = NewObject(0.0f, 0.0f, -1, -1, -1, 0, bRenderObj);
        child.m_ptPos = parent.m_ptPos;
        // The parent owns it from now on.
        m_objects.back().release();
        // The slot has been released and holds null, so removing it does not delete the child.
        m_objects.pop_back();
        parent.m_pEx->m_attaches.push_back(&child);
        child.m_pEx->m_pParent = &parent;
        return child;
    }

    static GFX::GameRenderObj& Holder(TOK::GameObject& object) { return *GFX::GetGameRenderObj(&object); }
    // The cast holds only while the inner object comes from this fixture's maker hook. The object
    // must already have a render object, since neither helper checks for null.
    static CountedRenderObj& Inner(TOK::GameObject& object)
    {
        return static_cast<CountedRenderObj&>(*Holder(object).GetInner());
    }

    // Declared before m_map, which takes it in its constructor; members are built in declaration
    // order.
    std::vector<std::string> m_calls;
    RecordingMap m_map{"main", m_calls};
    FakeSession m_session;
    std::vector<std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};

TEST_F(ObjectRenderUpdate, FadeRangesFromTheClass)
{
    // The range is centred on a distance between minimum and maximum and reaches half the range to
    // each side: 100 with a range of 40 gives 80 to 120. In the handle case 66 is added to the
    // minimum, 100 + 66 = 166, and 10 either way gives 156 to 176. A range of -1 falls back to
    // maximum minus minimum, here 0.
    struct Case {
        const char* szWhat;
        int32_t iMin, iMax, iRange;
        uint32_t uHandle;
        int16_t iNear, iFar;
    } const cases[] = {
        {"one distance, a range", 100, 100, 40, 7, 80, 120},
        {"no fade", -1, 100, 40, 7, -1, -1},
        {"no maximum", 100, -1, 40, 7, -1, -1},
        {"the span is the whole range", 50, 50, -1, 7, 50, 50},
        // ((0x100 * 0x5B76FC6A mod 2^32) >> 8) mod 100 = 0x76FC6A mod 100 = 66
        {"spread by the handle", 100, 200, 20, 0x100, 156, 176},
        {"beyond 16 bits clamps", 40000, 40000, 20, 7, 32767, 32767},
        {"a maximum below the minimum centres on the minimum", 300, 100, 40, 7, 280, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        TOK::GameObject& object = NewObject(10.0f, 0.0f, c.iMin, c.iMax, c.iRange, c.uHandle);
        // The update works out the range and stores it in the holder, so it must run before the
        // getters are read.
        m_engine.UpdateObjectRender(object, 0, 1.0f, 0.0f);
        EXPECT_EQ(Holder(object).GetFadeNear(), c.iNear);
        EXPECT_EQ(Holder(object).GetFadeFar(), c.iFar);
    }
}

TEST_F(ObjectRenderUpdate, FadesOutTowardsTheFarDistance)
{
    // Opacity falls linearly between near and far: at 40 m it is (50 - 40) / 20 = 0.5, at 49.9 m
    // it is 0.1 / 20 = 0.005. The far distance itself is already outside, so at 50 m nothing is
    // submitted.
    struct Case {
        float fDistance;
        bool bSubmitted;
        float fOpacity;
    } const cases[] = {{20.0f, true, 1.0f}, {40.0f, true, 0.5f}, {49.9f, true, 0.005f}, {50.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fDistance);
        // Range (30, 50): from 30 m on it fades, at 50 m it is gone.
        TOK::GameObject& object = NewObject(c.fDistance, 0.0f, 40, 40, 20);
        EXPECT_EQ(m_engine.UpdateObjectRender(object, 0, 1.0f, 0.0f), c.bSubmitted);
        if (c.bSubmitted) {
            EXPECT_NEAR(Inner(object).GetOpacity(), c.fOpacity, 1e-4f);
        }
        EXPECT_EQ(Holder(object).m_uLastDrawnFrame, c.bSubmitted ? 10u : Holder(object).m_uLastDrawnFrame);
    }
    // The level-of-detail factor stretches the range; a minimum far distance skips it.
    Pass().fLodFactor = 2.0f;
    // Doubled, the range (30, 50) becomes (60, 100), so an object at 90 m is still drawn.
    EXPECT_TRUE(m_engine.UpdateObjectRender(NewObject(90.0f, 0.0f, 40, 40, 20), 0, 1.0f, 0.0f));
    // The last argument is the minimum far distance. The stretched far distance of 100 m is below
    // 101, so the object is skipped although it stands only 10 m away.
    EXPECT_FALSE(m_engine.UpdateObjectRender(NewObject(10.0f, 0.0f, 40, 40, 20), 0, 1.0f, 101.0f));
    // Without a fade the world opacity is drawn at any distance.
    TOK::GameObject& far = NewObject(5000.0f, 0.0f);
    // World opacity is in percent, so 50 arrives at the inner object as 0.5.
    far.SetOpacity(50);
    EXPECT_TRUE(m_engine.UpdateObjectRender(far, 0, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(Inner(far).GetOpacity(), 0.5f);
}

// A code renderable is queued for the main pass instead of submitted; a
// class of none of its kinds queues nothing and still counts as drawn.
TEST_F(ObjectRenderUpdate, ACodeRenderableIsQueuedForTheMainPass)
{
    CodeRenderableClasses classes;
    classes.m_kinds["TestClass"] = {"Sphere"};
    auto codeRendered = [&](const char* szClass) -> TOK::GameObject& {
        // Created without a render object, because the class name and visual class set below must
        // be in place when the holder is constructed.
        TOK::GameObject& object = NewObject(10.0f, 0.0f, -1, -1, -1, 0, false);
        static_cast<FakeClassInstance*>(object.GetClassInstance())->m_class = BAS::StringKey(szClass);
        object.m_pEx->m_VisualClass = GFX::kVisualCodeRenderable;
        object.SetRenderObj(new GFX::GameRenderObj(object, 0));
        return object;
    };
    TOK::GameObject& sphere = codeRendered("TestClass");
    TOK::GameObject& plain = codeRendered("Plain");
    // The queue is shared by the whole module; emptying it lets the exact comparison below see
    // this test's entries alone.
    GFX::ResetCodeRenderables();
    EXPECT_TRUE(m_engine.UpdateObjectRender(sphere, 0, 1.0f, 0.0f));
    EXPECT_TRUE(m_engine.UpdateObjectRender(plain, 0, 1.0f, 0.0f));
    ASSERT_NE(Holder(sphere).GetCodeRenderable(), nullptr);
    EXPECT_EQ(Holder(plain).GetCodeRenderable(), nullptr);
    EXPECT_EQ(GFX::GetQueuedCodeRenderables(), std::vector<GFX::ICodeRenderable*>{Holder(sphere).GetCodeRenderable()});
    // One whose render object goes before the main pass is not drawn.
    sphere.SetRenderObj(nullptr);
    EXPECT_TRUE(GFX::GetQueuedCodeRenderables().empty());
}

TEST_F(ObjectRenderUpdate, ClocksAndSubmissionFlags)
{
    m_session.m_tAnim = 777;
    Pass().iGameTime = 555;
    TOK::GameObject& game = NewObject(10.0f, 0.0f);
    TOK::GameObject& real = NewObject(10.0f, 0.0f);
    // gofRealTimeAnim switches the clock from the pass's game time, 555, to the session's
    // animation time, 777. gofRedColored shows up as bit 0x2 of the shader flags.
    real.m_gofFlags |= TOK::gofRealTimeAnim | TOK::gofRedColored;
    m_engine.UpdateObjectRender(game, 0, 1.0f, 0.0f);
    m_engine.UpdateObjectRender(real, 0, 1.0f, 0.0f);
    EXPECT_EQ(Holder(game).GetTime(), 555);
    EXPECT_EQ(Holder(real).GetTime(), 777);
    EXPECT_EQ(Inner(real).GetShaderFlags() & 0x2, 0x2u);
    EXPECT_EQ(Inner(game).GetShaderFlags() & 0x2, 0u);
}

TEST_F(ObjectRenderUpdate, AttachmentsFollowTheirParent)
{
    TOK::GameObject& parent = NewObject(10.0f, 0.0f);
    parent.m_gofFlags |= TOK::gofRedColored;
    TOK::GameObject& shown = NewChild(parent);
    TOK::GameObject& hidden = NewChild(parent);
    m_map.SetEnumFlags(hidden, 0);
    // One call for the parent also draws its attachments; the children are not updated separately.
    EXPECT_TRUE(m_engine.UpdateObjectRender(parent, 0, 1.0f, 0.0f));
    EXPECT_NE(QueuesOf(Inner(shown)).find("main"), std::string::npos);
    EXPECT_EQ(Inner(shown).GetShaderFlags() & 0x2, 0x2u) << "the parent's submission flags";
    EXPECT_TRUE(Inner(hidden).queues.empty());

    // Nothing hangs on an object without a render object, not even what has one.
    TOK::GameObject& bare = NewObject(10.0f, 0.0f, -1, -1, -1, 0, false);
    bare.EnsureExtension();
    // Has a render object of its own, so a refusal can only come from the parent it hangs on.
    TOK::GameObject& orphan = NewChild(bare);
    Pass().uBuild = 4;
    EXPECT_FALSE(m_engine.UpdateObjectRender(bare, 0, 1.0f, 0.0f));
    EXPECT_FALSE(m_engine.UpdateObjectRender(orphan, 0, 1.0f, 0.0f));
    EXPECT_TRUE(Inner(orphan).queues.empty());
}

TEST_F(ObjectRenderUpdate, OffTheDeviceThreadARequestWaitsForThePreRender)
{
    TOK::GameObject& object = NewObject(10.0f, 0.0f, -1, -1, -1, 0, false);
    TOK::GameObject& forgotten = NewObject(10.0f, 0.0f, -1, -1, -1, 0, false);
    // The test's own thread is the device thread, so a second one is needed to get requests
    // deferred. It is joined before the count is read.
    std::thread([&] {
        // The flags are stored with the request: this 0x2 is found again on the inner object after
        // the replay.
        EXPECT_FALSE(m_engine.UpdateObjectRender(object, 0x2, 1.0f, 0.0f));
        EXPECT_FALSE(m_engine.UpdateObjectRender(forgotten, 0, 1.0f, 0.0f));
    }).join();
    EXPECT_EQ(m_engine.GetDeferredObjectUpdateCount(), 2u);
    TOK::g_pRendererHooks->pfnForget(forgotten);
    EXPECT_EQ(m_engine.GetDeferredObjectUpdateCount(), 1u);
    // Made by the time the pre-render replays the request.
    object.SetRenderObj(new GFX::GameRenderObj(object, 0));
    m_engine.ReplayDeferredObjectUpdates();
    EXPECT_EQ(m_engine.GetDeferredObjectUpdateCount(), 0u);
    EXPECT_NE(QueuesOf(Inner(object)).find("main"), std::string::npos);
    EXPECT_EQ(Inner(object).GetShaderFlags() & 0x2, 0x2u);
}

TEST_F(ObjectRenderUpdate, ForgettingAnObjectLeavesNoEntryNamingIt)
{
    TOK::GameObject& object = NewObject(10.0f, 0.0f);
    GFX::GameRenderObj& holder = Holder(object);
    // Enters the holder in the collector and the debug displays, two places that would keep
    // pointing at it after the object is gone.
    m_engine.GetRenderObjGC().Track(object, holder);
    GFX::AddCollisionVolumeRequest(holder);
    // A default thread id names no running thread, so the next update counts as off the device
    // thread and is deferred without starting a second one. The real id is put back before
    // pfnForget.
    m_engine.SetDeviceThread(std::thread::id());
    m_engine.UpdateObjectRender(NewObject(10.0f, 0.0f, -1, -1, -1, 0, false), 0, 1.0f, 0.0f);
    m_engine.SetDeviceThread(std::this_thread::get_id());
    TOK::g_pRendererHooks->pfnForget(object);
    EXPECT_FALSE(m_engine.GetRenderObjGC().IsTracked(holder));
    EXPECT_EQ(GFX::GetDebugRequestCount(), 0u);
    EXPECT_EQ(m_engine.GetDeferredObjectUpdateCount(), 1u) << "another object's request stays";
}

// A destroyed object that keeps its render object leaves it where it was
// drawn, in the collector's care, and nothing behind that names the object.
TEST_F(ObjectRenderUpdate, ADestroyedMovingObjectKeepsDrawingWhereItWasDrawn)
{
    // A real map is used here because the test needs actual placement, movement and deferred
    // destruction. The session must point to it before objects are placed.
    std::unique_ptr<TOK::CMap> pMap(TOK::CMap::Create(BAS::Point(3200, 3200), 4));
    m_session.m_pMain = m_session.m_pSmall = pMap.get();
    m_session.m_tGame = 500;
    m_session.m_tAnim = 250;
    Pass().iGameTime = 500;
    // The object moves from 10 m to 20 m in 1000 ms. By game time, 500, it is halfway at 15 m; by
    // the animation clock, 250, a quarter of the way at 12.5 m.
    struct Case {
        uint32_t uFlags;
        float fDrawnX;
    } const cases[] = {{TOK::gofKeepRender, 15.0f}, {TOK::gofKeepRenderAnimated | TOK::gofRealTimeAnim, 12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uFlags);
        TOK::GameObject& object = NewObject(10.0f, 10.0f, -1, -1, -1, 0, false);
        // The map destroys this object later, so the fixture must give up its ownership or it
        // would be deleted twice.
        m_objects.back().release();
        m_objects.pop_back();
        object.m_gofFlags |= c.uFlags;
        object.PlaceAt(BAS::Point(1000, 1000));
        object.SetEnumFlags(TOK::efVisible);
        object.SetRenderObj(new GFX::GameRenderObj(object, 0));
        object.SetPos(BAS::Point(2000, 1000), 0, 1000);
        ASSERT_TRUE(m_engine.UpdateObjectRender(object, 0, 1.0f, 0.0f));
        // Fetched before the destruction, because the holder that leads to it goes with the
        // object.
        CountedRenderObj* pInner = &Inner(object);
        int iDestroyed = 0;
        pInner->onDestroy = [&] { ++iDestroyed; };
        // The collector is not emptied between the cases, so the second starts with one kept
        // object and the check compares against this count.
        const size_t uKeptBefore = m_engine.GetRenderObjGC().GetDetachedCount();
        pMap->DestroyDeferred(object);
        // DestroyDeferred only queues the object; the destruction and the handover to the
        // collector happen here.
        pMap->PostFrame();
        EXPECT_EQ(iDestroyed, 0);
        EXPECT_EQ(m_engine.GetRenderObjGC().GetDetachedCount(), uKeptBefore + 1);
        EXPECT_NEAR(pInner->GetWorldMatrix().m[3][0], c.fDrawnX, 1e-3f);
        EXPECT_EQ(m_engine.GetRenderObjGC().GetLiveCount(), 0u) << "the holder went with its object";
        // The callback refers to the local iDestroyed, while the inner object lives until
        // CollectAll after the loop. Left set, it would write to a variable that no longer exists.
        pInner->onDestroy = nullptr;
    }
    m_engine.GetRenderObjGC().CollectAll();
    // pMap dies at the end of this test, before the fixture's destructor runs, so the session must
    // not be left pointing at it.
    m_session.m_pMain = m_session.m_pSmall = &m_map;
}

} // namespace
