/*
 * Drives a Listener through chosen clock ticks and checks what it asks of the sound library, as
 * recorded in m_rec. A typical test sets the camera, adds attached sounds or puts sounding objects
 * on the map, calls UpdateAt, and then reads the recorded plays, stops, volumes and the listener's
 * slots. Ticks must lie at least 40 ms apart, or the second update does nothing. Removing a
 * channel from m_rec.busy makes its sound look finished. Table tests call StartSound to begin a
 * case with a fresh listener and records. The last test exercises the listener's map of near
 * objects alone.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "tests/TOK/World/ListenerFixture.h"

using namespace TOK;

namespace {

const BAS::StringKey kWind("wind");
const BAS::StringKey kTune("tune");

class ListenerTest : public ListenerFixture {};

TEST_F(ListenerTest, StartsWithTheDefaultsAndOneIdleSlotPerChannel)
{
    Listener listener(m_camera);
    EXPECT_EQ(listener.GetRadius(), 50.0f);
    EXPECT_EQ(listener.GetRadiusSlope(), 0.0f);
    EXPECT_EQ(listener.GetRadiusBase(), 50.0f);
    EXPECT_EQ(listener.GetLastUpdate(), 0u);
    ASSERT_EQ(listener.GetChannels().size(), 6u);
    for (const SoundChannelSlot& slot : listener.GetChannels()) EXPECT_FALSE(slot.active);
    // Without a sound system there are no channels, so the list is empty rather than six idle
    // slots.
    StartSound(false);
    EXPECT_TRUE(m_pListener->GetChannels().empty());
}

// The slope is (r2 - r1) / (h2 - h1) and the base is the radius at height 0. For 20 m at height 10
// and 60 m at height 30, the slope is 40 / 20 = 2 and the base 20 - 2 * 10 = 0. Equal heights
// define no line, so the division is avoided and 50 m holds at every height.
TEST_F(ListenerTest, RadiusLineThroughTwoPointsOrFiftyMetresEverywhere)
{
    struct Case {
        float h1, r1, h2, r2;
        float slope, base, radius;
    };
    for (const Case& c : {Case{10, 20, 30, 60, 2, 0, 20}, Case{0, 40, 100, 90, 0.5f, 40, 40},
                          Case{5, 20, 5, 90, 0, 50, 50}, Case{0, 0, 0, 0, 0, 50, 50}}) {
        Listener listener(m_camera);
        listener.SetRadiusLine(c.h1, c.r1, c.h2, c.r2);
        EXPECT_FLOAT_EQ(listener.GetRadiusSlope(), c.slope) << c.h1 << " " << c.h2;
        EXPECT_FLOAT_EQ(listener.GetRadiusBase(), c.base) << c.h1 << " " << c.h2;
        EXPECT_FLOAT_EQ(listener.GetRadius(), c.radius) << c.h1 << " " << c.h2;
    }
}

TEST_F(ListenerTest, AttachedSoundsStopOncePlayAgainOnlyWhenStoppingAndTakeTheFileThen)
{
    Listener& l = *m_pListener;
    l.AddAttachedSound(kTune, 5, 10, 300);
    // The same key can be attached twice. The calls by key below act on the first entry: the
    // second stays untouched, and the sound counts as not playing once the first is stopping.
    l.AddAttachedSound(kTune, 1, 1, 1);
    EXPECT_TRUE(l.IsSoundAttached(kTune));
    EXPECT_TRUE(l.IsAttachedSoundPlaying(kTune));
    EXPECT_FALSE(l.IsSoundAttached(kWind));
    EXPECT_FALSE(l.IsAttachedSoundPlaying(kWind));

    // A sound that is not stopping ignores the call, file included.
    l.PlayAttachedSound(kTune, "ignored.wav");
    EXPECT_EQ(l.GetAttached()[0].file, "");

    m_session.SetRealTime(2000);
    l.StopAttachedSound(kTune);
    m_session.SetRealTime(2600);
    // The first stop sets the end of the fade to 2000 + 5000 = 7000. A repeated stop must not push
    // it on to 7600, or a caller that stops in a loop would keep the sound alive.
    l.StopAttachedSound(kTune);
    EXPECT_TRUE(l.GetAttached()[0].stopping);
    EXPECT_EQ(l.GetAttached()[0].time, 7000);
    EXPECT_FALSE(l.GetAttached()[1].stopping);
    EXPECT_TRUE(l.IsSoundAttached(kTune));
    EXPECT_FALSE(l.IsAttachedSoundPlaying(kTune));

    // While stopping, the same call is accepted: it takes the file and sets the time to now, 2600.
    l.PlayAttachedSound(kTune, "intro.wav");
    EXPECT_FALSE(l.GetAttached()[0].stopping);
    EXPECT_EQ(l.GetAttached()[0].time, 2600);
    EXPECT_EQ(l.GetAttached()[0].file, "intro.wav");

    // With no session there is no clock to count from, and the stop time becomes 0.
    TOK::g_pGameSession = nullptr;
    l.StopAttachedSound(kTune);
    EXPECT_EQ(l.GetAttached()[0].time, 0);
}

// The gap is taken in unsigned arithmetic, so it survives the 32-bit wrap: from 0xFFFFFFF0 to 0x10
// is 32 ms, too soon, and to 0x18 is exactly 40 ms, which runs. Comparing the ticks directly would
// fail there, as the later one is the smaller number.
TEST_F(ListenerTest, UpdatesAtMostEveryFortyMillisecondsAcrossAWrappedTick)
{
    struct Case {
        uint32_t uFirst, uSecond;
        bool bRuns;
    };
    for (const Case& c : {Case{1000, 1039, false}, Case{1000, 1040, true}, Case{0xFFFFFFF0u, 0x10u, false},
                          Case{0xFFFFFFF0u, 0x18u, true}}) {
        StartSound();
        UpdateAt(c.uFirst);
        UpdateAt(c.uSecond);
        EXPECT_EQ(m_pListener->GetLastUpdate(), c.bRuns ? c.uSecond : c.uFirst) << c.uFirst << " " << c.uSecond;
        EXPECT_EQ(m_pListener->GetStats().m_uUpdates, c.bRuns ? 2u : 1u);
    }
}

// The update leaves before it stores the tick, both without a realm and without a session. A
// refused update therefore does not hold back the first one that can run.
TEST_F(ListenerTest, WithoutARealmNothingChangesNotEvenTheClock)
{
    m_session.m_bRealm = false;
    UpdateAt(5000);
    EXPECT_EQ(m_pListener->GetLastUpdate(), 0u);
    EXPECT_TRUE(m_rec.listeners.empty());
    TOK::g_pGameSession = nullptr;
    m_pListener->Update();
    EXPECT_EQ(m_pListener->GetLastUpdate(), 0u);
}

TEST_F(ListenerTest, PlacesItselfBesideTheEyeAndFacesTheViewAxis)
{
    // The eye is at y = 12 and the distance is 2, so the listener lands at y = 10 with the eye's x
    // and height. The target's z is 4, one above the listener's 3.
    m_pListener->SetCameraDistance(2);
    LookFrom(10, 12, 3);
    UpdateAt(2000);
    ASSERT_EQ(m_rec.listeners.size(), 1u);
    const auto& [position, target] = m_rec.listeners[0];
    EXPECT_FLOAT_EQ(position.x, 10);
    EXPECT_FLOAT_EQ(position.y, 10);
    EXPECT_FLOAT_EQ(position.z, 3);
    EXPECT_FLOAT_EQ(target.z, 4);
}

// A NaN spreads through any arithmetic it enters, so one bad camera entry could reach both the
// position and the radius. Both must come out finite.
TEST_F(ListenerTest, TheCameraBeforeAnyControllerGivesFiniteValues)
{
    m_camera[9] = std::nanf("");
    m_camera[10] = INFINITY;
    UpdateAt(2000);
    ASSERT_EQ(m_rec.listeners.size(), 1u);
    EXPECT_TRUE(std::isfinite(m_rec.listeners[0].first.x));
    EXPECT_TRUE(std::isfinite(m_rec.listeners[0].first.y));
    EXPECT_TRUE(std::isfinite(m_pListener->GetRadius()));
}

TEST_F(ListenerTest, RolloffFollowsTheRadiusAndALineThroughZeroLeavesIt)
{
    // 10 m radius at 0 m, 30 m at 10 m: the line crosses 0 at -5 m.
    m_pListener->SetRadiusLine(0, 10, 10, 30);
    // The radius at height 10 is 10 + 2 * 10 = 30. It was 10 when the line was set, and the
    // rolloff triples with it from 1 to 3.
    LookFrom(16, 16, 10);
    UpdateAt(2000);
    EXPECT_FLOAT_EQ(BAS::GetSoundSystem()->GetRolloff(), 3);
    EXPECT_FLOAT_EQ(m_pListener->GetRadius(), 30);

    LookFrom(16, 16, -5);
    UpdateAt(2100);
    EXPECT_FLOAT_EQ(m_pListener->GetRadius(), 0);
    EXPECT_FLOAT_EQ(BAS::GetSoundSystem()->GetRolloff(), 0);
    // The previous radius is 0, so scaling by new over old radius would divide 30 by 0. The
    // rolloff stays at 0 although the radius grows again, and no infinite or NaN value may reach
    // the library.
    LookFrom(16, 16, 10);
    UpdateAt(2200);
    EXPECT_FLOAT_EQ(BAS::GetSoundSystem()->GetRolloff(), 0);
    EXPECT_TRUE(std::isfinite(m_rec.rolloffs.back()));
}

TEST_F(ListenerTest, EqualHeightsLeaveTheRolloffAlone)
{
    m_pListener->SetRadiusLine(3, 9, 3, 70);
    for (float z : {0.0f, 20.0f, 200.0f}) {
        LookFrom(16, 16, z);
        // The heights give the ticks 2000, 2200 and 4000, far enough apart for each update to run.
        UpdateAt(2000 + uint32_t(z) * 10);
        EXPECT_FLOAT_EQ(m_pListener->GetRadius(), 50);
        EXPECT_FLOAT_EQ(BAS::GetSoundSystem()->GetRolloff(), 1);
    }
}

// Wind is loudest 5 m above the ground and silent 10 m from there.
TEST_F(ListenerTest, AnAttachedSoundFollowsTheHeightAndRestartsAfterItsPause)
{
    m_pListener->AddAttachedSound(kWind, 5, 10, 300);
    struct Case {
        float z;
        int32_t iVolume;
    };
    uint32_t uNow = 2000;
    // The volume falls linearly from 80 with the distance to height 5. At 12.5 that is 7.5 of 10
    // m, leaving a quarter, 20; at height 0 it is half, 40; at 20 the distance exceeds the range
    // and the volume stops at 0.
    for (const Case& c : {Case{12.5f, 20}, Case{5, 80}, Case{20, 0}, Case{0, 40}}) {
        LookFrom(16, 16, c.z);
        UpdateAt(uNow += 100);
        EXPECT_EQ(m_rec.channelVolume[0], c.iVolume) << c.z;
    }
    // Passing through volume 0 neither stopped nor restarted the sound.
    EXPECT_EQ(PlaysOf("wind.wav"), 1);
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, 0);

    // The sound has ended. The next update notices this, gives up the channel and sets the restart
    // to its own tick plus the 300 ms pause.
    m_rec.busy.erase(0);
    UpdateAt(uNow += 100);
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, -1);
    EXPECT_EQ(m_pListener->GetAttached()[0].time, int32_t(uNow) + 300);
    // At 260 ms the pause is still running. The last update comes exactly 40 ms later, the
    // shortest gap that is accepted, and exactly at the restart time.
    UpdateAt(uNow + 260);
    EXPECT_EQ(PlaysOf("wind.wav"), 1);
    UpdateAt(uNow + 300);
    EXPECT_EQ(PlaysOf("wind.wav"), 2);
}

TEST_F(ListenerTest, AStoppedAttachedSoundFadesOverFiveSecondsThenStops)
{
    m_pListener->AddAttachedSound(kWind, 0, 0, 0);
    UpdateAt(2000);
    ASSERT_EQ(m_rec.channelVolume[0], 80);
    m_pListener->StopAttachedSound(kWind);  // fades out until 7000
    // Half of the five seconds remain at 4500, so half of the volume 80 is left.
    UpdateAt(4500);
    EXPECT_EQ(m_rec.channelVolume[0], 40);
    // The first update past the end sets the volume to 0 and keeps the channel. The stop follows
    // one update later.
    UpdateAt(7100);
    EXPECT_EQ(m_rec.channelVolume[0], 0);
    EXPECT_TRUE(m_rec.stops.empty());
    UpdateAt(7200);
    EXPECT_EQ(m_rec.stops, std::vector<int32_t>{0});
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, -1);
}

TEST_F(ListenerTest, AFileGivenOnPlayingAgainIsPlayedOnceAsTheIdsType)
{
    m_pListener->AddAttachedSound(kTune, 0, 0, 0);
    // The stop is needed for the file to be accepted, since playing a sound that is not stopping
    // is ignored.
    m_pListener->StopAttachedSound(kTune);
    m_pListener->PlayAttachedSound(kTune, "intro.wav");
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0], (PlayCall{0, "intro.wav", 0, 0, -1, -1}));
    EXPECT_EQ(m_pListener->GetAttached()[0].file, "");
    // With a pause of 0 two updates are still needed: the first sees that the file has ended and
    // frees the channel, the second starts the id's own sound.
    m_rec.busy.clear();
    UpdateAt(2100);
    UpdateAt(2200);
    EXPECT_EQ(PlaysOf("tune.wav"), 1);
}

// The entry stays attached without a channel, so it is tried again at each update. The failures
// are counted under the null key: two updates, two failures.
TEST_F(ListenerTest, AnUnknownAttachedSoundCountsAFailureEachUpdate)
{
    m_pListener->AddAttachedSound(BAS::StringKey("nothing"), 0, 0, 0);
    UpdateAt(2000);
    UpdateAt(2100);
    EXPECT_EQ(m_pListener->GetStats().m_failed[BAS::StringKey::Null()], 2);
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, -1);
}

// The update runs to its end here: the tick is stored and the object's sound state is removed, so
// sounds do not pile up on objects while nothing can play them.
TEST_F(ListenerTest, WithoutASoundSystemAttachedSoundsNeverStartAndExplicitSoundsDrop)
{
    StartSound(false);
    m_pListener->AddAttachedSound(kWind, 0, 0, 0);
    GameObject& o = Put({1600, 1600});
    Sound(o, "hum");
    UpdateAt(2000);
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, -1);
    EXPECT_EQ(o.GetEx().m_pSoundState, nullptr);
    EXPECT_EQ(m_pListener->GetLastUpdate(), 2000u);
}

} // namespace

namespace {

// The listener stands at (1600, 1600) with a radius of 5 m.
class ListenerObjects : public ListenerFixture {
protected:
    void SetUp() override
    {
        ListenerFixture::SetUp();
        // Elapsed times below count from game time 500: a sound begun at 450 has run for 50 ms.
        m_session.m_tGame = 500;
    }
};

// Map positions have 100 units to the metre: x = 1700 is 1 m from the listener and is handed to
// the library as 17. The third object is only half a metre away, but its sound is not due to start
// yet.
TEST_F(ListenerObjects, ANearSoundStartsAtItsElapsedTimeWhereTheObjectIs)
{
    GameObject& near = Put({1700, 1600});
    Sound(near, "click");
    Sound(Put({2200, 1600}), "click");       // 6 m away
    Sound(Put({1600, 1650}), "click", 450);  // starts 50 ms after the offset
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0], (PlayCall{2, "click.wav", 400, BAS::spfPositional, -1, -1}));
    EXPECT_TRUE(Slot(2).active);
    EXPECT_EQ(Slot(2).object, &near);
    EXPECT_EQ(Slot(2).sound, BAS::StringKey("click"));
    ASSERT_EQ(m_rec.positions.size(), 1u);
    EXPECT_FLOAT_EQ(m_rec.positions[0].second.x, 17);
    EXPECT_EQ(m_pListener->GetStats().m_playing[BAS::StringKey("Objects")], 1);
}

// The child is neither visible nor an environment object itself, so it is heard solely through its
// parent. A soundless parent silences both, even though it is visible.
TEST_F(ListenerObjects, OnlyVisibleAndEnvironmentObjectsAndWhatHangsOnThemAreHeard)
{
    struct Case {
        const char* szWhat;
        uint32_t uParentEnum, uParentFlags;
        bool bParentHeard, bChildHeard;
    };
    for (const Case& c : {Case{"visible", efVisible, 0, true, true}, Case{"environment", efESO, 0, true, true},
                          Case{"neither", 0, 0, false, false},
                          Case{"soundless", efVisible, gofSoundless, false, false}}) {
        StartSound();
        m_objects.clear();
        GameObject& parent = Put({1600, 1600}, c.uParentEnum);
        GameObject& child = Put({1610, 1600}, 0);
        Attach(parent, child);
        parent.m_gofFlags |= c.uParentFlags;
        Sound(parent, "click");
        Sound(child, "hum");
        UpdateAt(2000);
        EXPECT_EQ(PlaysOf("click.wav"), c.bParentHeard ? 1 : 0) << c.szWhat;
        EXPECT_EQ(PlaysOf("hum.wav"), c.bChildHeard ? 1 : 0) << c.szWhat;
        // Both ends of the link are undone here, so that clearing the objects for the next case
        // does not destroy one still linked to another.
        parent.m_pEx->m_attaches.clear();
        child.m_pEx->m_pParent = nullptr;
    }
}

// An environment sound starts from its beginning, any other at its elapsed
// time; whether an object is one is its own map's answer, not its parent's
// nor the main map's for an object that belongs to the small objects' map.
TEST_F(ListenerObjects, EnvironmentSoundsAreTheirOwnMapsAnswer)
{
    struct Case {
        const char* szWhat;
        uint32_t uEnum, uFlags;
        bool bUnderEnvironmentParent;
        int32_t iOffset;
    };
    for (const Case& c : {Case{"environment", efESO, 0, false, 0}, Case{"visible", efVisible, 0, false, 400},
                          Case{"attached to an environment object", 0, 0, true, 400},
                          Case{"small, filed in the main map", efESO, gofSmallObject, false, 400}}) {
        StartSound();
        m_objects.clear();
        GameObject& o = Put({1600, 1600}, c.uEnum);
        // Setting the flag after Put leaves the object filed in the main map while its flags point
        // to the small objects' map. That map does not know it as an environment object, so it
        // starts at 400 and not at 0.
        o.m_gofFlags |= c.uFlags;
        Sound(o, "click");
        GameObject* pParent = nullptr;
        // The parent has no sound of its own, so the single play checked below is the attached
        // object's.
        if (c.bUnderEnvironmentParent) {
            pParent = &Put({1610, 1600}, efESO);
            Attach(*pParent, o);
        }
        UpdateAt(2000);
        // Destroyed as it was filed.
        o.m_gofFlags &= ~c.uFlags;
        ASSERT_EQ(m_rec.plays.size(), 1u) << c.szWhat;
        EXPECT_EQ(m_rec.plays[0].iOffset, c.iOffset) << c.szWhat;
        if (pParent) {
            pParent->m_pEx->m_attaches.clear();
            o.m_pEx->m_pParent = nullptr;
        }
    }
}

// The candidates are taken by elapsed time, shortest first: 0, 50, 300. The first gets the one
// channel open to bare files. The other two count as failures without another call to the library,
// hence one play and two failures.
TEST_F(ListenerObjects, TheLatestStartWinsTheLastChannelAndItsTypeIsNotTriedAgain)
{
    Sound(Put({1600, 1600}), "early.wav", 200);  // a bare file: elapsed 300
    Sound(Put({1650, 1600}), "late.wav", 500);   // elapsed 0
    Sound(Put({1700, 1600}), "later.wav", 450);  // elapsed 50
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0], (PlayCall{4, "late.wav", 0, BAS::spfPositional, -1, -1}));
    EXPECT_EQ(m_pListener->GetStats().m_failed[BAS::SoundKeyRawSounds()], 2);
}

// The objects stand between x = 1400 and 1796, all within 2 m. Number 99 has run for 500 - 495 = 5
// ms and number 98 for 10, so they come first and take the two channels of the type.
TEST_F(ListenerObjects, ACrowdTakesTheTypesChannelsLatestFirstAndCountsTheRestOnce)
{
    std::vector<GameObject*> crowd;
    for (int32_t i = 0; i < 100; ++i) {
        crowd.push_back(&Put({1400 + i * 4, 1600}));
        Sound(*crowd.back(), "hum", 5 * i);  // the last placed started last
    }
    // Number 99 is now reached both by itself and through number 0. Being noted once, it leaves
    // 100 - 2 = 98 failures.
    Attach(*crowd[0], *crowd[99]);  // heard twice, started once
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 2u);
    EXPECT_EQ(Slot(m_rec.plays[0].iChannel).object, crowd[99]);
    EXPECT_EQ(Slot(m_rec.plays[1].iChannel).object, crowd[98]);
    EXPECT_EQ(m_pListener->GetStats().m_failed[BAS::StringKey("Objects")], 98);
    crowd[0]->m_pEx->m_attaches.clear();
    crowd[99]->m_pEx->m_pParent = nullptr;
}

TEST_F(ListenerObjects, EnvironmentSoundsStartInTheOrderCollectedAndOnceWhilePlaying)
{
    for (int32_t i = 0; i < 3; ++i) Sound(Put({1500 + i * 40, 1600 + (i % 2) * 300}, efESO), "hum", 100 * i);
    // The expected order is asked of the map with the listener's own circle of 500 units, instead
    // of being assumed from the order of placing. Environment sounds are not sorted by elapsed
    // time, though their start times differ here.
    MapObjectList collected;
    m_pMap->CollectCircle({1600, 1600, 0}, 500, collected, 0, efVisible | efESO);
    ASSERT_EQ(collected.size(), 3u);
    UpdateAt(2000);
    // The type's two channels go to the first two collected.
    ASSERT_EQ(m_rec.plays.size(), 2u);
    for (size_t i = 0; i < m_rec.plays.size(); ++i) {
        EXPECT_EQ(m_rec.plays[i].iOffset, 0);
        EXPECT_EQ(Slot(m_rec.plays[i].iChannel).object, collected[i]) << i;
    }
    int32_t& nFailed = m_pListener->GetStats().m_failed[BAS::StringKey("Objects")];
    EXPECT_EQ(nFailed, 1);
    // The two playing are not tried again: only the third fails once more.
    UpdateAt(2100);
    EXPECT_EQ(m_rec.plays.size(), 2u);
    EXPECT_EQ(nFailed, 2);
}

TEST_F(ListenerObjects, ALoopStopsWhenItsObjectLeavesAndAOneShotPlaysOn)
{
    Sound(Put({1600, 1600}), "hum");
    Sound(Put({1650, 1600}), "click");
    UpdateAt(2000);
    UpdateAt(2100);
    ASSERT_EQ(m_rec.plays.size(), 2u);
    // The click started later in its sound, so the hum came second.
    const int32_t hum = m_rec.plays[1].iChannel;
    EXPECT_EQ(m_rec.plays[1].strFile, "hum.wav");
    EXPECT_EQ(m_pListener->GetLoopingChannels(), std::vector<int32_t>{hum});
    // The listener moves about 20 m away, far beyond its 5 m radius, so neither object is
    // collected. The loop would go on without end and is stopped; the one-shot is left to finish
    // by itself.
    LookFrom(30, 30, 0);
    UpdateAt(2200);
    EXPECT_EQ(m_rec.stops, std::vector<int32_t>{hum});
    EXPECT_FALSE(Slot(hum).active);
    EXPECT_TRUE(m_rec.busy.contains(m_rec.plays[0].iChannel));
}

TEST_F(ListenerObjects, APlayedOutSoundIsDroppedButAnEnvironmentSoundStartsAgain)
{
    GameObject& plain = Put({1600, 1600});
    GameObject& eso = Put({1650, 1600}, efESO);
    Sound(plain, "click");
    Sound(eso, "click");
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 2u);
    EXPECT_EQ(m_rec.plays[0].iOffset, 0);
    EXPECT_EQ(Slot(m_rec.plays[0].iChannel).object, &eso);
    EXPECT_EQ(m_rec.plays[1].iOffset, 400);
    // Both sounds have ended. The plain object loses its sound state and flag, so it is not
    // started again. The environment object keeps its sound and starts over from 0 in the same
    // update.
    m_rec.busy.clear();
    UpdateAt(2100);
    EXPECT_EQ(plain.GetEx().m_pSoundState, nullptr);
    EXPECT_EQ(plain.m_gofFlags & gofExplicitSound, 0u);
    ASSERT_EQ(m_rec.plays.size(), 3u);
    EXPECT_EQ(m_rec.plays[2].iOffset, 0);
    EXPECT_EQ(Slot(m_rec.plays[2].iChannel).object, &eso);
}

// An offset past the end means that the sound is already over, so it is dropped and is no failure.
// A sound that could not be started counts one failure and stays on the object, to be tried again
// later.
TEST_F(ListenerObjects, EachPlayResultHasItsConsequence)
{
    struct Case {
        const char* szSound;
        int32_t iLibResult;
        bool bSoundKept;
        int32_t iFailures;
    };
    for (const Case& c : {Case{"click", BAS::sprStarted, true, 0}, Case{"click", BAS::sprOffsetPastEnd, false, 0},
                          Case{"mute", BAS::sprStarted, true, 1}, Case{"ghost", BAS::sprStarted, true, 1}}) {
        StartSound();
        m_objects.clear();
        m_rec.results["click.wav"] = c.iLibResult;
        GameObject& o = Put({1600, 1600});
        Sound(o, c.szSound);
        UpdateAt(2000);
        EXPECT_EQ(o.GetEx().m_pSoundState != nullptr, c.bSoundKept) << c.szSound << " " << c.iLibResult;
        int32_t nFailures = 0;
        // The failing sounds may be counted under different types, so the sum over the types is
        // compared.
        for (const auto& [type, n] : m_pListener->GetStats().m_failed) nFailures += n;
        EXPECT_EQ(nFailures, c.iFailures) << c.szSound;
    }
}

// Points set before the start travel with the play call. Later the slot's copy is compared with
// the object's: equal points cause no call, and a change causes one, after which the slot holds
// the new values.
TEST_F(ListenerObjects, LoopPointsGoWithTheStartAndFollowTheObject)
{
    GameObject& o = Put({1600, 1600});
    Sound(o, "hum");
    o.SetSoundLoopPoints(100, 900);
    UpdateAt(2000);
    ASSERT_EQ(m_rec.plays.size(), 1u);
    EXPECT_EQ(m_rec.plays[0].iLoopStart, 100);
    EXPECT_EQ(m_rec.plays[0].iLoopEnd, 900);
    UpdateAt(2100);
    EXPECT_TRUE(m_rec.loops.empty());
    o.SetSoundLoopPoints(200, 800);
    UpdateAt(2200);
    EXPECT_EQ(m_rec.loops, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2, 200, 800}}));
    EXPECT_EQ(Slot(2).loopStart, 200);
}

TEST_F(ListenerObjects, AnObjectAtTheInvalidPointKeepsItsChannelUnmoved)
{
    // A one-shot: a loop would stop once its object is no longer collected.
    GameObject& o = Put({1600, 1600});
    Sound(o, "click");
    UpdateAt(2000);
    UpdateAt(2100);
    const size_t nPositions = m_rec.positions.size();
    o.DetachFromMap();
    // New loop points would normally be passed on at the next update. Their absence shows that an
    // object without a valid position is skipped whole, not just for its position.
    o.SetSoundLoopPoints(10, 20);
    UpdateAt(2200);
    EXPECT_EQ(m_rec.positions.size(), nPositions);
    EXPECT_TRUE(m_rec.loops.empty());
    EXPECT_TRUE(Slot(2).active);
    EXPECT_TRUE(m_rec.stops.empty());
}

TEST_F(ListenerObjects, ADestroyedObjectsLoopPlaysOnUntilTheNextUpdateStopsIt)
{
    Sound(Put({1600, 1600}), "hum");
    UpdateAt(2000);
    UpdateAt(2100);
    // Destroying the object empties the slot's reference but makes no call to the library. The
    // slot stays active, which is how the next update finds the orphaned loop and stops channel 2.
    m_objects.clear();
    EXPECT_TRUE(Slot(2).active);
    EXPECT_EQ(Slot(2).object, nullptr);
    EXPECT_TRUE(m_rec.stops.empty());
    UpdateAt(2200);
    EXPECT_EQ(m_rec.stops, std::vector<int32_t>{2});
}

TEST_F(ListenerObjects, PauseStopsTheObjectsButNotTheAttachedSounds)
{
    m_pListener->AddAttachedSound(kWind, 0, 0, 0);
    Sound(Put({1600, 1600}), "hum");
    UpdateAt(2000);
    m_session.SetPaused(true);
    UpdateAt(2100);
    // Pausing stops channels 1 to 5 whether or not they were in use. Channel 0 carries the
    // attached wind and is spared.
    EXPECT_EQ(m_rec.stops, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(m_pListener->IsPaused());
    EXPECT_EQ(m_pListener->GetAttached()[0].channel, 0);
    // The stops are issued on entering the pause, not repeated while it lasts, so their number
    // stays at five. The object keeps its sound and starts it anew after the pause.
    UpdateAt(2200);
    EXPECT_EQ(m_rec.stops.size(), 5u);
    EXPECT_EQ(PlaysOf("hum.wav"), 1);
    m_session.SetPaused(false);
    UpdateAt(2300);
    EXPECT_EQ(PlaysOf("hum.wav"), 2);
}

TEST_F(ListenerObjects, ARealmStopSilencesEveryChannel)
{
    m_pListener->AddAttachedSound(kWind, 0, 0, 0);
    Sound(Put({1600, 1600}), "hum");
    UpdateAt(2000);
    UpdateAt(2100);
    // Unlike a pause, this call includes channel 0, so the attached wind is cut off too. It acts
    // at once, without waiting for an update.
    m_pListener->StopAllObjectSounds();
    EXPECT_EQ(m_rec.stops, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(m_pListener->GetLoopingChannels().empty());
    EXPECT_FALSE(Slot(2).active);
}

// The map only hashes the addresses: slots of an array stand in for objects.
TEST(ListenerNearMap, AClearedMapForgetsEveryObjectAndTakesNewOnesInTheirOrder)
{
    std::vector<GameObject*> objects;
    // Distinct, aligned addresses that are never read through as objects.
    static std::array<std::max_align_t, 300> s_places;
    for (std::max_align_t& place : s_places) objects.push_back(reinterpret_cast<GameObject*>(&place));
    Listener::NearMap near;
    // Enough to grow the table several times and to crowd its probes.
    const BAS::StringKey hum("hum"), other("other");
    // Elapsed times fall from 200 for the first object to 1 for the last, the reverse of the order
    // of adding, so the sort has work to do.
    for (size_t i = 0; i < 200; ++i) near.Add(objects[i], static_cast<int32_t>(200 - i), hum);
    // Had the second add replaced the entry, -1 would put this object at the front with another
    // sound. It stays at the back with 200 and its first sound.
    near.Add(objects[0], -1, other);  // a second add keeps the first entry
    near.Erase(objects[1]);
    EXPECT_FALSE(near.Contains(objects[1]));
    EXPECT_EQ(near.SortedByElapsed().front().pObject, objects[199]);
    EXPECT_EQ(near.SortedByElapsed().back().pObject, objects[0]);
    EXPECT_EQ(near.SortedByElapsed().back().sound, hum);
    near.Clear();
    // The check includes the hundred objects that were not added before the clearing.
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_FALSE(near.Contains(objects[i])) << i;
    // Every third of the old ones and all the new ones, found through
    // chains that the clearing must have emptied whole.
    std::vector<GameObject*> refilled;
    for (size_t i = 0; i < objects.size(); i += (i < 200 ? 3 : 1)) refilled.push_back(objects[i]);
    // Seven values for so many entries make long runs of equal elapsed times, which must keep the
    // order of adding. Entries 0, 7 and 14 all have 0, so the first one added has to lead the
    // sorted list.
    for (size_t k = 0; k < refilled.size(); ++k) near.Add(refilled[k], static_cast<int32_t>(k % 7), hum);
    for (size_t i = 0; i < objects.size(); ++i) {
        const bool bIn = std::find(refilled.begin(), refilled.end(), objects[i]) != refilled.end();
        EXPECT_EQ(near.Contains(objects[i]), bIn) << i;
    }
    const std::vector<Listener::NearMap::Near>& sorted = near.SortedByElapsed();
    ASSERT_EQ(sorted.size(), refilled.size());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.iElapsed != b.iElapsed ? a.iElapsed < b.iElapsed : a.uOrder < b.uOrder;
    }));
    EXPECT_EQ(sorted.front().pObject, refilled[0]);
}

} // namespace
