// The sound an object carries: its record's forms, playback over animation
// loops, when it is dropped, particle objects' sounds and the five script
// methods with their fallbacks.
#include <memory>
#include <string>

#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/World/ObjectScriptFixture.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/World/geListener.h"
#include "TOK/World/geMapEnum.h"

namespace {

using namespace TOK;

// One object, bound to an entity with a single idle state, is both m_pObject and the script global
// obj. The entity tables are global, so TearDown has to put back what SetUp writes there.
class ObjectSoundTest : public ObjectScriptFixture {
protected:
    void SetUp() override
    {
        ObjectScriptFixture::SetUp();
        g_entityTables.m_nIdleState = 0;
        g_entityTables.m_stateNames = {"idle"};
        g_entityTables.m_nStates = 1;
        Entity& mill = AddEntity("Mill", false);
        m_pMill = &mill;
        mill.m_nStates = 1;
        mill.m_pStates = std::make_unique<EntityState[]>(1);
        // The length of one animation loop, which the expected start times below are counted in.
        mill.m_pStates[0].m_tAnimDuration = 1000;
        m_pObject.reset(CreateGameObject("CObject"));
        m_pObject->BindEntity(BAS::StringKey("Mill"), false);
        m_pObject->m_nState = 0;
        m_pObject->PlaceAt({400, 400});
        PushLuaGameObject(L, m_pObject.get());
        lua_setglobal(L, "obj");
        // show joins all results of a call with commas. select('#') counts nils too, and the inner
        // parentheses keep only the first of the values that select returns.
        Run("o = g_CObjectFuncs\n"
            "function show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
            "  return table.concat(t, ',')\n"
            "end");
    }

    void TearDown() override
    {
        // The object goes first, while the entity tables and the script state it uses are still
        // there.
        m_pObject.reset();
        g_entityTables.m_nIdleState = -1;
        g_entityTables.m_stateNames.clear();
        g_entityTables.m_nStates = 0;
        ObjectScriptFixture::TearDown();
    }

    std::pair<std::string, int32_t> Playback() const
    {
        BAS::StringKey key;
        int32_t tStart = 0;
        m_pObject->GetSoundPlayback(key, tStart);
        return {key.c_str(), tStart};
    }

    // Gives the results of a script call as one string. No result and an empty string both come
    // back as "".
    std::string Call(const std::string& strCall)
    {
        Run("r = show(" + strCall + ")");
        return Global("r");
    }

    std::unique_ptr<GameObject> m_pObject;
    Entity* m_pMill = nullptr;
};

TEST_F(ObjectSoundTest, WithoutARecordTheObjectIsSilentNow)
{
    m_session.m_tGame = 1234;
    EXPECT_EQ(Playback(), (std::pair<std::string, int32_t>{"silence", 1234}));
}

TEST_F(ObjectSoundTest, AStateSoundStartsAgainWithEveryLoopUnlessExplicitOrNotLooping)
{
    struct Case {
        uint32_t uFlags;
        int32_t tNow;
        int32_t tPlayback;
    };
    // Without a flag, the start moves on by whole loops of 1000: at 2500, 2400 have passed, so two
    // loops are added to 100. The division cuts toward zero, so at -950, 1050 before the start,
    // only one loop is taken off and the start is -900.
    for (const Case& c : {Case{0, 100, 100}, Case{0, 1099, 100}, Case{0, 2500, 2100}, Case{0, -950, -900},
                          Case{gofNoLoopAnim, 2500, 100}, Case{gofExplicitSound, 2500, 100}}) {
        m_pObject->m_gofFlags = c.uFlags;
        m_pObject->SetSoundState(BAS::StringKey("hum"), 100);
        m_session.m_tGame = c.tNow;
        EXPECT_EQ(Playback().second, c.tPlayback) << c.uFlags << " at " << c.tNow;
    }
}

TEST_F(ObjectSoundTest, ClearingDropsOnlyExplicitOrNonLoopingSoundsAndAlwaysTheFlag)
{
    struct Case {
        uint32_t uFlags;
        bool bDropped;
    };
    // The sound must be set anew in each case, since some cases drop it. The flag is gone
    // afterwards even where the sound stays.
    for (const Case& c : {Case{0, false}, Case{gofExplicitSound, true}, Case{gofNoLoopAnim, true}}) {
        m_pObject->m_gofFlags = c.uFlags;
        m_pObject->SetSoundState(BAS::StringKey("hum"), 0);
        m_pObject->ClearExplicitSound();
        EXPECT_EQ(m_pObject->GetEx().m_pSoundState == nullptr, c.bDropped) << c.uFlags;
        EXPECT_EQ(m_pObject->m_gofFlags & gofExplicitSound, 0u);
    }
}

TEST_F(ObjectSoundTest, AnEnvironmentSoundObjectIsOneByItsMapsFlags)
{
    EXPECT_FALSE(m_pObject->IsESO());
    m_pObject->SetEnumFlags(efESO);
    EXPECT_TRUE(m_pObject->IsESO());
    // The flag is still set, but without a realm there is no map to answer for it, so the object
    // doesn't count as one.
    m_session.m_bRealm = false;
    EXPECT_FALSE(m_pObject->IsESO());
    m_session.m_bRealm = true;
}

// Collected without a sound, an object takes its entity's own sound, and an
// environment object then the sound its class names; it is heard from the
// next update on.
TEST_F(ObjectSoundTest, ASilentObjectTakesItsEntitySoundAndAnEnvironmentObjectItsClasssSound)
{
    ListenerCamera camera{};
    Listener listener(camera);
    // Set on the class and not on the object, as it is the class that names an environment
    // object's sound.
    Run("game.g_Classes.CObject.idSound = 'splash'");
    m_pMill->m_soundName = BAS::StringKey("Mill");
    m_session.m_tGame = 400;
    struct Case {
        uint32_t uEnum;
        const char* szSound;
    };
    // Both cases have the entity's sound at hand, so the second shows that the class's sound wins
    // for an environment object. Sound and flags are cleared at the start because the first case
    // leaves its own behind.
    for (const Case& c : {Case{0, "Mill"}, Case{efESO, "splash"}}) {
        m_pObject->ClearSoundState();
        m_pObject->m_gofFlags = 0;
        m_pObject->ClearEnumFlags(efESO);
        m_pObject->SetEnumFlags(c.uEnum);
        Listener::NearMap near;
        listener.CollectSoundObject(m_pObject.get(), near);
        // The first collection only gives the object its sound. It enters the near map when
        // collected again below.
        EXPECT_FALSE(near.Contains(m_pObject.get()));
        BAS::StringKey key;
        int32_t tStart = 0;
        m_pObject->GetSound(key, tStart);
        EXPECT_STREQ(key.c_str(), c.szSound);
        // The sound starts at the game time of the collection.
        EXPECT_EQ(tStart, 400);
        EXPECT_NE(m_pObject->m_gofFlags & gofExplicitSound, 0u);
        listener.CollectSoundObject(m_pObject.get(), near);
        EXPECT_TRUE(near.Contains(m_pObject.get())) << c.szSound;
    }
}

TEST_F(ObjectSoundTest, TheListenersMarkerLeavesNothingBehind)
{
    ListenerCamera camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 4, 0, 1};
    Listener listener(camera);
    MapObjectList before, after;
    m_pMain->CollectAll(before, 0, kAnyEnumFlags);
    listener.ShowMarker();
    m_pMain->CollectAll(after, 0, kAnyEnumFlags);
    // Compares the whole lists, so an object left on the map or a changed order would both fail.
    EXPECT_EQ(after, before);
}

TEST_F(ObjectSoundTest, PlaySoundFormsAndStopSoundKeepingTheFlag)
{
    m_session.m_tGame = 700;
    EXPECT_EQ(Call("o.PlayingSound(obj)"), "silence");
    EXPECT_EQ(Call("o.GetSoundLoopPoints(obj)"), "-1,-1");
    // With no sound there is no record to hold loop points, so the call changes nothing and -1,-1
    // remains the answer.
    Call("o.SetSoundLoopPoints(obj, 10, 20)");
    EXPECT_EQ(Call("o.GetSoundLoopPoints(obj)"), "-1,-1");

    Call("o.PlaySound(obj, 'hum')");
    EXPECT_EQ(Call("o.PlayingSound(obj)"), "hum");
    // Without a start time the sound begins at the current game time. The third argument below
    // replaces it with 50.
    EXPECT_EQ(m_pObject->GetEx().m_pSoundState->m_tStart, 700);
    EXPECT_NE(m_pObject->m_gofFlags & gofExplicitSound, 0u);
    Call("o.SetSoundLoopPoints(obj, 10, 20)");
    EXPECT_EQ(Call("o.GetSoundLoopPoints(obj)"), "10,20");

    Call("o.PlaySound(obj, 'click', 50)");
    EXPECT_EQ(m_pObject->GetEx().m_pSoundState->m_tStart, 50);
    // A new sound starts without loop points: the 10,20 belonged to the one before.
    EXPECT_EQ(Call("o.GetSoundLoopPoints(obj)"), "-1,-1");

    Call("o.StopSound(obj)");
    EXPECT_EQ(Call("o.PlayingSound(obj)"), "silence");
    // Unlike ClearExplicitSound, stopping from script leaves the flag set, so the object is silent
    // by explicit choice.
    EXPECT_NE(m_pObject->m_gofFlags & gofExplicitSound, 0u);
}

TEST_F(ObjectSoundTest, BadCallsReportAndAnswerTheirFallbacks)
{
    struct Case {
        const char* szCall;
        const char* szResult;
    };
    // Too few arguments, too many and wrong types. Each call must report and return without
    // raising, so the script can go on. "" covers both no result and an empty string.
    for (const Case& c : {Case{"o.PlaySound(obj)", ""}, Case{"o.PlaySound(obj, 'a', 1, 2)", ""},
                          Case{"o.PlaySound(obj, {}, 5)", ""}, Case{"o.StopSound(obj, 1)", ""},
                          Case{"o.PlayingSound(1)", ""}, Case{"o.SetSoundLoopPoints(obj, 1)", ""},
                          Case{"o.GetSoundLoopPoints()", ""}}) {
        TakeLines();
        EXPECT_EQ(Call(c.szCall), c.szResult) << c.szCall;
        EXPECT_FALSE(TakeLines().empty()) << c.szCall << " reports";
    }
    // None of the rejected calls left a sound behind.
    EXPECT_EQ(m_pObject->GetEx().m_pSoundState, nullptr);
}

// The test folder as the global file system, inside a test of another fixture.
class SoundFolder : public DiskFolderFS {
public:
    SoundFolder() { SetUp(); }
    ~SoundFolder() override { TearDown(); }
    void TestBody() override {}
    using DiskFolderFS::MakeFile;
};

TEST_F(ObjectSoundTest, AParticleObjectTakesTheSoundOfItsFileOnlyBelowAFolder)
{
    // Must outlive the loops, since the folder goes away with this variable.
    SoundFolder folder;
    SoundFolder::MakeFile("Data/Sounds/particles/spray.xml", "<sound/>");
    SoundFolder::MakeFile("Data/Sounds/mist.xml", "<sound/>");
    struct Case {
        const char* szFile;
        const char* szSound;
    };
    m_session.m_tGame = 300;
    for (int iRound = 0; iRound < 2; ++iRound) {
        // The first has a folder in its name and a sound file. The second has a file but no
        // folder, the third a folder but no file, and both are silent.
        for (const Case& c : {Case{"particles/spray", "spray"}, Case{"mist", "silence"}, Case{"particles/none", "silence"}}) {
            std::unique_ptr<GameObject> pObject(CreateParticleObject(BAS::StringKey(c.szFile)));
            ASSERT_TRUE(pObject) << c.szFile;
            EXPECT_EQ(pObject->GetVisualClass(), 1);
            EXPECT_EQ(pObject->GetEx().m_idParFile, BAS::StringKey(c.szFile));
            BAS::StringKey key;
            int32_t tStart = 0;
            pObject->GetSound(key, tStart);
            EXPECT_STREQ(key.c_str(), c.szSound) << c.szFile << " round " << iRound;
            // The start is the current game time for the silent ones too.
            EXPECT_EQ(tStart, 300);
            EXPECT_EQ(pObject->m_gofFlags & gofExplicitSound, 0u);
        }
        // The answers are kept: files appearing later change nothing.
        SoundFolder::MakeFile("Data/Sounds/particles/none.xml", "<sound/>");
    }
}

} // namespace
