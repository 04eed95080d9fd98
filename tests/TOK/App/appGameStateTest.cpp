// The game state machine over a world of two realm folders: every operation
// in every state, the realm look-ups, and failures that leave the state.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "tests/TOK/RealmFixture.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/World/geRealmsBrowser.h"

namespace {

using TOK::GameState;

// Runs a GameState against two small realm folders written to disk, with the session that the base
// fixture provides. The machine is held by pointer so that a test can replace it with a fresh one.
class GameStateTest : public RealmFixture {
protected:
    void SetUp() override
    {
        RealmFixture::SetUp();
        // The list names the realms 'North' and 'south', in different case, so that look-ups by
        // key and by name can be told apart.
        WriteRealm("W/North", "north");
        WriteRealm("W/South", "south");
        std::ofstream("W/realms.xml") << "<realms><realm name='North' dir='North' desc='n'/>"
                                         "<realm name='south' dir='South' desc='s'/><default realm='south'/></realms>";
    }

    void TearDown() override
    {
        // The mission ends first, while the realm list and the folders it came from still exist.
        m_session.EndMission();
        GetRealmList().clear();
        RealmFixture::TearDown();
    }

    // Drives a fresh machine to the state by the usual road.
    void Reach(uint32_t uState)
    {
        // The states are ordered numbers, so reaching one means taking each step below it: state 3
        // runs Init, SetWorld and StartDefaultRealm.
        if (uState >= GameState::eInitialised) State().Init();
        if (uState >= GameState::eWorldSet) State().SetWorld("W/");
        if (uState >= GameState::eRealmLoaded) State().StartDefaultRealm();
        if (uState >= GameState::eRunning) State().Begin();
        // A fatal assertion returns only from this helper, so the calling test would still go on.
        ASSERT_EQ(State().GetState(), uState);
    }

    std::unique_ptr<GameState> m_pState = std::make_unique<GameState>();
    GameState& State() { return *m_pState; }
};

TEST_F(GameStateTest, EachOperationRunsOnlyInItsStateAndLeadsToTheNext)
{
    struct Op {
        const char* szName;
        uint32_t uRequires;
        uint32_t uLeadsTo;
        std::function<void(GameState&)> call;
    };
    // The numbers are the one state an operation accepts and the state it leaves behind. Done is
    // accepted in state 1 and leaves the number at 1.
    const Op ops[] = {
        {"Init", 0, 1, [](GameState& s) { s.Init(); }},
        {"Done", 1, 1, [](GameState& s) { s.Done(); }},
        {"SetWorld", 1, 2, [](GameState& s) { s.SetWorld("W/"); }},
        {"UnloadWorld", 2, 1, [](GameState& s) { s.UnloadWorld(); }},
        {"StartRealm", 2, 3, [](GameState& s) { s.StartRealm(BAS::StringKey("North")); }},
        {"StartRealmByName", 2, 3, [](GameState& s) { s.StartRealmByName("NORTH"); }},
        {"StartDefaultRealm", 2, 3, [](GameState& s) { s.StartDefaultRealm(); }},
        {"StopRealm", 3, 2, [](GameState& s) { s.StopRealm(); }},
        {"Begin", 3, 4, [](GameState& s) { s.Begin(); }},
        {"End", 4, 3, [](GameState& s) { s.End(); }},
    };
    for (const Op& op : ops) {
        // Ten operations in five states make fifty runs, of which ten succeed.
        for (uint32_t uState = 0; uState <= 4; ++uState) {
            SCOPED_TRACE(std::string(op.szName) + " in state " + std::to_string(uState));
            // The session and the realm list are shared by the runs, so both are emptied before a
            // new machine starts.
            m_session.EndMission();
            GetRealmList().clear();
            m_pState = std::make_unique<GameState>();
            Reach(uState);
            if (uState == op.uRequires) {
                op.call(State());
                EXPECT_EQ(State().GetState(), op.uLeadsTo);
            } else {
                // An operation called in the wrong state throws and must not move the state.
                EXPECT_THROW(op.call(State()), GameState::UnexpectedException);
                EXPECT_EQ(State().GetState(), uState);
            }
        }
    }
}

TEST_F(GameStateTest, TheRealmsAreFoundByKeyByNameAndByDefault)
{
    Reach(GameState::eWorldSet);
    EXPECT_EQ(State().GetWorld(), "W/");
    State().StartDefaultRealm();
    EXPECT_EQ(State().GetRealmInfo()->m_strFolder, "W/South/");
    EXPECT_EQ(m_session.GetRealmFolder(), "W/South/");
    State().StopRealm();
    EXPECT_EQ(State().GetRealmInfo(), nullptr);
    EXPECT_EQ(m_session.GetRealm(), nullptr);
    // The look-up by name ignores case, so "SOUTH" finds 'south'. The look-up by key does not:
    // "north" fails below because the realm is listed as 'North'.
    State().StartRealmByName("SOUTH");
    EXPECT_EQ(m_session.GetRealmFolder(), "W/South/");
    State().StopRealm();
    EXPECT_THROW(State().StartRealm(BAS::StringKey("north")), GameState::InitException);
    EXPECT_EQ(State().GetState(), GameState::eWorldSet);
    // Unloading the world also empties the realm list and the world's name.
    State().UnloadWorld();
    EXPECT_TRUE(GetRealmList().empty());
    EXPECT_EQ(State().GetWorld(), "");
}

TEST_F(GameStateTest, AnEndingRealmIsNoLongerCurrentWhileItsObjectsGo)
{
    // Objects ask the session for their map as they are destroyed; the
    // realm is half gone by then.
    static std::vector<const void*> s_current;
    // The hook captures nothing, so it can only write to a static list, which is emptied in case
    // the test runs again in the same process.
    s_current.clear();
    // The hooks are global, so they are put back before the fixture ends its own mission.
    const TOK::ObjectHooks saved = TOK::g_objectHooks;
    TOK::g_objectHooks.pfnEraseSurfaceCache = [](TOK::GameObject&) {
        s_current.push_back(TOK::g_pGameSession->GetRealm());
    };
    Reach(GameState::eRealmLoaded);
    State().StopRealm();
    TOK::g_objectHooks = saved;
    // One object is destroyed, and at that moment the session already answers null for its realm.
    EXPECT_EQ(s_current, std::vector<const void*>{nullptr});
}

TEST_F(GameStateTest, KeyBindingsActOnlyWhileTheGameRuns)
{
    TOK::CreateKeybindings();
    // A loaded realm is not enough: the bindings turn on with Begin and off again with End.
    Reach(GameState::eRealmLoaded);
    EXPECT_FALSE(TOK::AreKeybindingsActiveFlag());
    State().Begin();
    EXPECT_TRUE(TOK::AreKeybindingsActiveFlag());
    State().End();
    EXPECT_FALSE(TOK::AreKeybindingsActiveFlag());
    TOK::DestroyKeybindings();
}

TEST_F(GameStateTest, FailuresLeaveTheStateWhereItWas)
{
    Reach(GameState::eInitialised);
    EXPECT_THROW(State().SetWorld("Nowhere/"), GameState::InitException);
    EXPECT_EQ(State().GetState(), GameState::eInitialised);

    // A world without realms can be set, but it has no realm to start, so the failure comes only
    // with StartDefaultRealm.
    std::ofstream("W/realms.xml") << "<realms/>";
    State().SetWorld("W/");
    EXPECT_THROW(State().StartDefaultRealm(), GameState::InitException);
    EXPECT_EQ(State().GetState(), GameState::eWorldSet);
    // SetWorld is accepted only in the initialised state, so the world is unloaded before the next
    // one is set.
    State().UnloadWorld();

    // A listed realm whose grids are gone does not start.
    std::ofstream("W/realms.xml") << "<realms><realm name='North' dir='North' desc='n'/></realms>";
    std::filesystem::remove("W/North/north.terrain");
    State().SetWorld("W/");
    EXPECT_THROW(State().StartDefaultRealm(), GameState::InitException);
    EXPECT_EQ(State().GetState(), GameState::eWorldSet);

    GameState noSession;
    // Init needs a session. Its absence counts as a call at the wrong time and not as a failed
    // start, hence the other exception type.
    TOK::g_pGameSession = nullptr;
    EXPECT_THROW(noSession.Init(), GameState::UnexpectedException);
    // The pointer goes back to the fixture's session for the clean-up that follows.
    TOK::g_pGameSession = &m_session;
}

} // namespace
