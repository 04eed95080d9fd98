// Game objects: what construction makes of the class properties, entity
// binding, placement, flags and the order of the destruction steps.
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaValueReaders.h"

namespace {

using namespace TOK;

// Adds two helpers to the object fixture: one defines script classes and the other creates an
// object with an owner. Without StartSession the objects have no map.
class GameObjectTest : public ObjectFixture {
protected:
    void Define(const std::string& strScript)
    {
        // The reload follows the definitions in the same script, so that the classes are known to
        // the engine before Create asks for them.
        Run(strScript + "\ngame.ReloadStaticClasses()");
    }

    // The returned owner deletes the object, so p.reset() or the end of the scope runs the whole
    // destruction.
    std::unique_ptr<GameObject> Create(const char* szClass)
    {
        GameObject* pObject = CreateGameObject(szClass);
        EXPECT_NE(pObject, nullptr) << szClass;
        return std::unique_ptr<GameObject>(pObject);
    }
};

TEST_F(GameObjectTest, PlainObjectWithoutSession)
{
    std::unique_ptr<GameObject> p = Create("CObject");
    EXPECT_TRUE(p->HasDefaultExtension());
    EXPECT_EQ(p->GetVisualClass(), 0);
    EXPECT_EQ(p->m_ptPos, kInvalidPos);
    EXPECT_EQ(p->m_handle.Index(), -1);
    EXPECT_EQ(p->GetMap(), nullptr);
    EXPECT_EQ(p->GetCurrentLOD(), -1);
    EXPECT_EQ(p->GetBornTime(), 0);
    EXPECT_EQ(p->m_gofFlags, gofAllChanged);
    EXPECT_EQ(p->m_colorModifier, 0x64646464u);
    EXPECT_EQ(p->m_nScale, 100);
    // A copy, because the object's own handle dies with it.
    Handle h = p->m_handle;
    EXPECT_EQ(h.GetObject(), p.get());
    p.reset();
    // This lookup also zeroes the handle: h is a local copy that the destruction cannot reach. The
    // check of m_value therefore has to come after it.
    EXPECT_EQ(h.GetObject(), nullptr);
    EXPECT_EQ(h.m_value, 0u);
}

// Each class sets one or two properties, and the table states what they turn into: visual class,
// own or shared extension, object flags, enum flags and the map chosen.
TEST_F(GameObjectTest, ClassPropertiesBecomeFlags)
{
    AddEntity("Boxed", true);
    AddEntity("Flat", false);
    Define(R"(
DefineClass("TrailObject", { "CObject" }, {})
DefineClass("CodeRenderableObject", { "CObject" }, {})
DefineClass("Trail", { "TrailObject" }, {})
DefineClass("Coded", { "CodeRenderableObject" }, {})
DefineClass("Small", { "CObject" }, { small_obj = true, no_culling = 1 })
DefineClass("Grounded", { "CObject" }, { __gameflags = 0x800, __enumflags = 0x100 })
DefineClass("Mapped", { "CObject" }, { minimap_size = 1, use_billboards = true, entity = "Boxed" })
DefineClass("Near", { "CObject" }, { fade_distance_max = 90, entity = "Boxed" })
DefineClass("Far", { "CObject" }, { fade_distance_max = 91, entity = "Boxed" })
DefineClass("FlatShape", { "CObject" }, { fade_distance_max = 90, entity = "Flat" })
)");
    StartSession();
    // uFlagsSet lists bits that must be present among possible others, while uEnumFlags is the
    // exact value the map must hold.
    struct Case {
        const char* szClass;
        int iVisualClass;
        bool bOwnExtension;
        uint32_t uFlagsSet;
        uint32_t uEnumFlags;
        bool bSmallMap;
    };
    // Near and Far sit on either side of a limit: a fade distance of 90 loses efVisibleAfterFCR
    // and 91 keeps it. Trail and Coded get their visual class from the parent's name, and with it
    // an extension of their own. Small is the one case that goes to the small map.
    const Case cases[] = {
        {"CObject", 0, false, gofAllChanged, efVisibleAfterFCR, false},
        {"Trail", 2, true, 0, efVisibleAfterFCR, false},
        {"Coded", 3, true, 0, efVisibleAfterFCR, false},
        {"Small", 0, false, gofSmallObject | gofNoCulling, efVisibleAfterFCR, true},
        {"Grounded", 0, false, gofOnGround | gofAllChanged, 0x100 | efVisibleAfterFCR, false},
        {"Mapped", 0, false, 0, efVisibleOnMinimap | efHasBillboard | efVisibleAfterFCR, false},
        {"Near", 0, false, 0, 0, false},
        {"Far", 0, false, 0, efVisibleAfterFCR, false},
        {"FlatShape", 0, false, 0, efNoSurfaces | efNoGeometricSurf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szClass);
        std::unique_ptr<GameObject> p = Create(c.szClass);
        EXPECT_EQ(p->GetVisualClass(), c.iVisualClass);
        EXPECT_EQ(p->HasDefaultExtension(), !c.bOwnExtension);
        EXPECT_EQ(p->m_gofFlags & c.uFlagsSet, c.uFlagsSet);
        RecordingMap& map = c.bSmallMap ? m_small : m_main;
        EXPECT_EQ(p->GetMap(), &map);
        EXPECT_EQ(map.Flags(*p), c.uEnumFlags);
    }
    // Objects without an extension of their own share the default one. Creating Trail and Coded
    // must not have written their visual class into it.
    EXPECT_EQ(GetDefaultExtension().m_VisualClass, GetPristineExtension().m_VisualClass);
}

// A new object takes the idle state if its entity has it, else the first state the map marks as
// present, else -1.
TEST_F(GameObjectTest, StartsInTheFirstValidState)
{
    g_entityTables.m_nIdleState = 1;
    g_entityTables.m_nStates = 4;
    Entity& noIdle = AddEntity("NoIdle", true);
    noIdle.m_nStateMapSize = 4;
    // Only state 3 is present, so A cannot start in idle state 1 and goes to 3. The array length
    // has to equal m_nStateMapSize.
    noIdle.m_pStateMap.reset(new int32_t[4]{0, 0, 0, 1});
    AddEntity("Plain", true);
    Define("DefineClass('A', {}, { entity = 'NoIdle' }) DefineClass('B', {}, { entity = 'Plain' }) "
           "DefineClass('C', {}, {})");
    EXPECT_EQ(Create("A")->m_nState, 3);
    EXPECT_EQ(Create("B")->m_nState, 1);
    EXPECT_EQ(Create("C")->m_nState, 1);
    // With no state left the answer is -1. The class is not defined again, so the map is read at
    // each creation.
    noIdle.m_pStateMap[3] = 0;
    EXPECT_EQ(Create("A")->m_nState, -1);
}

// An unknown entity named by the class leaves the object without one, whereas binding the same
// name explicitly falls back to the error entity.
TEST_F(GameObjectTest, UnknownEntitiesAreReported)
{
    Entity& error = AddEntity("error", true);
    g_entityTables.m_pErrorEntity = &error;
    Entity& other = AddEntity("Other", false);
    Define("DefineClass('Ghost', { 'CObject' }, { entity = 'Nowhere' })");
    StartSession();
    std::unique_ptr<GameObject> p = Create("Ghost");
    EXPECT_EQ(p->GetEntity(), nullptr);
    p->BindEntity("Nowhere", true);
    // Takes the reports of the creation and the explicit bind together, and there is just one.
    EXPECT_EQ(m_log.Take("Unable to load"),
              std::vector<std::string>{"[Debug Error] Unable to load entity 'Nowhere' for class 'Ghost' (wrong name?)!"});
    EXPECT_EQ(p->GetEntity(), &error);
    p->BindEntity("Other", true);
    EXPECT_EQ(p->GetEntity(), &other);
    // Compared with the whole mask, since a plain truth test would pass with one of the two bits.
    EXPECT_EQ(m_main.Flags(*p) & 0x14u, 0x14u);
    p->BindEntity(BAS::StringKey(), true);
    EXPECT_EQ(p->GetEntity(), nullptr);
    EXPECT_EQ(p->GetAttachSpot(), -1);
}

TEST_F(GameObjectTest, ObjectsAndScriptObjectsKnowEachOther)
{
    Define("DefineClass('Quiet', { 'CObject' }, { no_luaobject = true })");
    std::unique_ptr<GameObject> p = Create("CObject");
    auto& peer = dynamic_cast<CLuaClassInstance&>(*p->m_pClassInstance);
    // Asserted, as a handle of -1 means there is no script object to push.
    ASSERT_NE(peer.GetHandle(), -1);
    PushLuaObjRef(L, peer.GetHandle());
    GameObject* pRead = nullptr;
    // The reader answers its error text, and an empty text means success.
    EXPECT_EQ(ReadLuaGameObject(L, -1, pRead), "");
    EXPECT_EQ(pRead, p.get());
    // Pops the script object and keeps it in a global, so the garbage collector cannot take it
    // before it is read again after the object's end.
    lua_setglobal(L, "kept");
    // Defined after p was created, and still called, because the method is looked up on the class
    // at destruction. The engine passes true as by_engine.
    Run("function game.g_Classes.CObject:Done(by_engine) done_by = by_engine end");
    p.reset();
    EXPECT_EQ(Global("done_by"), "true");
    lua_getglobal(L, "kept");
    // The script object outlives the game object, but its link is cut: reading it now gives an
    // error instead of a dangling pointer.
    EXPECT_NE(ReadLuaGameObject(L, -1, pRead), "");
    lua_pop(L, 1);

    // Clears the earlier "true", so that the nil found at the end proves Done was not called for
    // the object without a script side.
    Run("done_by = nil");
    std::unique_ptr<GameObject> quiet = Create("Quiet");
    EXPECT_EQ(dynamic_cast<CLuaClassInstance&>(*quiet->m_pClassInstance).GetHandle(), -1);
    quiet.reset();
    EXPECT_EQ(Global("done_by"), "nil");
}

TEST_F(GameObjectTest, CreationRefusals)
{
    EXPECT_EQ(CreateGameObject("NotAClass"), nullptr);
    EXPECT_EQ(m_log.Take("NotAClass").size(), 1u);
    HandleManager::Create(3, 1);
    // Kept in a variable so that it holds on to its handle; a temporary would free it again before
    // the next creation.
    std::unique_ptr<GameObject> only = Create("CObject");
    // Running out of handles answers a zero handle and one report.
    EXPECT_EQ(CreateGameObjectHandle("CObject").m_value, 0u);
    EXPECT_EQ(m_log.Take("no free handle").size(), 1u);
}

TEST_F(GameObjectTest, PlacementAndFlags)
{
    StartSession();
    std::unique_ptr<GameObject> p = Create("CObject");
    // Drops the calls made during creation, so the list holds only what PlaceAt does.
    m_calls.clear();
    p->PlaceAt(BAS::Point(5, 6, 7));
    EXPECT_EQ(p->m_ptPos, BAS::Point(5, 6, 7));
    EXPECT_EQ(m_calls, std::vector<std::string>{"main.Move CObject 5,6"});
    p->DetachFromMap();
    EXPECT_EQ(p->m_ptPos, kInvalidPos);
    p->SetHierarchyFlags(gofAlwaysRenderable | gofPermanent);
    EXPECT_EQ(m_calls.back(), "main.AddAlwaysRenderable CObject");
    // Starting from 0 shows that clearing a flag marks the object as changed even when that flag
    // was not set.
    p->m_gofFlags = 0;
    p->ClearHierarchyFlags(gofMirrored);
    EXPECT_EQ(p->m_gofFlags, gofAllChanged);
    p->SetEnumFlags(0x300);
    p->ClearEnumFlags(0x100);
    // 0x300 without 0x100 leaves 0x200, and efVisibleAfterFCR remains from the creation.
    EXPECT_EQ(m_main.Flags(*p), 0x200u | efVisibleAfterFCR);
    // The object is only handed to the map for later: it is still alive and used below.
    p->ScheduleDestroy();
    EXPECT_EQ(m_calls.back(), "main.DestroyDeferred CObject");

    // Without a realm the flag and position setters make no map calls, yet the position is still
    // stored.
    m_session.m_bRealm = false;
    m_calls.clear();
    p->SetHierarchyFlags(gofAlwaysRenderable);
    p->PlaceAt(BAS::Point(1, 2));
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(p->m_ptPos, BAS::Point(1, 2));
}

TEST_F(GameObjectTest, ExtensionSettersClampAndKeepTheDefault)
{
    std::unique_ptr<GameObject> p = Create("CObject");
    // These three calls have nothing to store, so they must not give the object an extension of
    // its own.
    p->SetBlendTime(0);
    p->SetStateTime(0);
    p->ApplyClassParticles();
    EXPECT_TRUE(p->HasDefaultExtension());
    p->SetAnimSpeedModifier(0);
    // Even a value that gets clamped gives the object its own extension. The speed is kept within
    // 1 to 255, so 0 becomes 1 and 300 becomes 255.
    EXPECT_FALSE(p->HasDefaultExtension());
    EXPECT_EQ(p->GetAnimSpeedModifier(), 1);
    p->SetAnimSpeedModifier(300);
    EXPECT_EQ(p->GetAnimSpeedModifier(), 255);
    p->SetOpacity(40);
    p->SetColorModifier(0x123456);
    // Opacity is the top byte, 40 being 0x28. Setting the colour replaces the lower three bytes
    // and leaves that one alone.
    EXPECT_EQ(p->m_colorModifier, 0x28123456u);
    p->SetParticleFile("smoke");
    EXPECT_EQ(p->GetVisualClass(), 1);
}

TEST_F(GameObjectTest, BornTimesComeFromTheSession)
{
    // Two different values, set before the object is created, so that mixing up the game and
    // animation clocks would show.
    m_session.m_tGame = 1234;
    m_session.m_tAnim = 99;
    StartSession();
    std::unique_ptr<GameObject> p = Create("CObject");
    p->SetColor(5);
    EXPECT_EQ(p->GetBornTime(), 1234);
    EXPECT_EQ(p->GetBornAnimTime(), 99);
}

// Every step that destruction runs, in order, across the map, the
// renderer, the later subsystems and the script object.
std::vector<std::string>* s_pSteps = nullptr;

// The hooks are plain function pointers and their lambdas capture nothing, so the steps go through
// a file-level list that a test has to set first.
void NoteStep(const char* sz) { s_pSteps->push_back(sz); }

// Notes its own deletion, which places that step among the others. The LOD of 2 shows that the
// game object asks its render object.
class RecordingRenderObj : public IRenderObj {
public:
    int32_t GetCurrentLOD() override { return 2; }
    void GetSpotPos(int32_t, BAS::Point&, int32_t) override {}
    bool GetBoundingBox(BAS::Point&, BAS::Point&) override { return false; }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }
    ~RecordingRenderObj() override { NoteStep("delete render object"); }
};

TEST_F(GameObjectTest, DestructionRunsItsStepsInOrder)
{
    // Points at the list the maps also record into, so map calls and hook steps share one
    // sequence.
    s_pSteps = &m_calls;
    const RendererHooks renderer{[](GameObject&, bool bStop) { NoteStep(bStop ? "keep stopped" : "keep animated"); },
                                 [](GameObject&) { NoteStep("renderer forgets"); }, nullptr, nullptr, nullptr};
    g_pRendererHooks = &renderer;
    // The hooks are global, so the whole set is copied here and put back after the deletion.
    const ObjectHooks saved = g_objectHooks;
    g_objectHooks.pfnEraseSurfaceCache = [](GameObject&) { NoteStep("erase surface cache"); };
    g_objectHooks.pfnClearSurfaces = [](GameObject&, uint32_t) { NoteStep("clear surfaces"); };
    g_objectHooks.pfnRemoveFromGroup = [](GameObject&) { NoteStep("leave group"); };
    g_objectHooks.pfnForgetObjectSounds = [](GameObject&) { NoteStep("listener forgets"); };
    lua_pushcfunction(L, [](lua_State*) {
        NoteStep("DoneObject");
        return 0;
    });
    lua_setglobal(L, "note_done");
    Run("function game.g_Classes.CObject:Done() note_done() end");
    StartSession();

    GameObject* p = CreateGameObject("CObject");
    Handle h = p->m_handle;
    // The object takes ownership: it is its destruction that deletes the render object.
    p->SetRenderObj(new RecordingRenderObj);
    EXPECT_EQ(p->GetCurrentLOD(), 2);
    p->m_gofFlags |= gofWaitingGC | gofKeepRender;
    // The setup has recorded calls as well. Clearing right before the deletion leaves the
    // destruction steps alone.
    m_calls.clear();
    delete p;
    // Has to be reset before this test returns, because the hooks it points to are a local
    // variable.
    g_pRendererHooks = nullptr;
    g_objectHooks = saved;
    // The render object goes while the object is still on the map. Detaching comes next, then the
    // subsystems forget the object, and the script's Done runs last. The surfaces are cleared
    // twice, and both steps are expected.
    EXPECT_EQ(m_calls, (std::vector<std::string>{
                           "erase surface cache",
                           "main.GetDeferredPos CObject",
                           "keep stopped",
                           "delete render object",
                           "clear surfaces",
                           "clear surfaces",
                           "main.Detach CObject",
                           "main.ForgetDetached CObject",
                           "leave group",
                           "renderer forgets",
                           "listener forgets",
                           "DoneObject",
                       }));
    EXPECT_EQ(h.GetObject(), nullptr);
}

} // namespace
