/*
 * Builds a small sound scene for each test: sound files, a session with terrain and map, then a
 * sound system whose plays land in a recording. A test puts objects on the map, gives them sounds,
 * moves the eye and runs the update at a chosen time, then reads the recorded plays and the
 * listener's channel slots. The session pointer, object hooks and handle tables are process-wide,
 * so tear-down has to put them back.
 */
#pragma once
// The listener over the recording sound back-end, in a session whose realm
// is a flat 32 m square terrain and a real map; the camera looks from a
// point the test sets.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "BAS/Core/crRandom.h"
#include "BAS/Sound/snd.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/TOK/MapFixture.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geListener.h"

// The four types claim 2 + 2 + 1 + 1 = 6 channels, the whole of max_channels. Off has no enable
// attribute, and the type Ghost that ghost.xml names is not declared here.
inline constexpr const char* kListenerSoundConfig = R"(<sound>
  <sound-conf max_channels="6" enable="1" rolloff_factor="1"/>
  <type id="Music" channels="2" volume="80" enable="1"/>
  <type id="Objects" channels="2" volume="50" enable="1" positional="1"/>
  <type id="RawSounds" channels="1" volume="40" enable="1" positional="1"/>
  <type id="Off" channels="1" volume="60"/>
  <sounds path="Sounds"/>
</sound>)";

// m_bRealm turns map and terrain off together, so a test can run the listener in a session without
// a realm. m_pTerrain is borrowed from the fixture.
class ListenerSession : public MapSession {
public:
    TOK::IMap* GetRealmMap(bool bSmallObjects) const override
    {
        return m_bRealm ? MapSession::GetRealmMap(bSmallObjects) : nullptr;
    }
    TOK::Terrain* GetRealmTerrain() const override { return m_bRealm ? m_pTerrain : nullptr; }

    TOK::Terrain* m_pTerrain = nullptr;
    bool m_bRealm = true;
};

class ListenerFixture : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        MakeFile("Data/sound.xml", kListenerSoundConfig);
        MakeFile("Sounds/wind.xml", R"(<sound type="Music" looping="1"><sample file="wind.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/tune.xml", R"(<sound type="Music"><sample file="tune.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/hum.xml", R"(<sound type="Objects" looping="1"><sample file="hum.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/click.xml", R"(<sound type="Objects" offset="100"><sample file="click.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/ghost.xml", R"(<sound type="Ghost"><sample file="ghost.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/mute.xml", R"(<sound type="Off"><sample file="mute.wav" frequency="1"/></sound>)");
        TOK::HandleManager::Create(1 << 12, 1 << 10);
        m_savedHooks = TOK::g_objectHooks;
        m_terrain = MakeTerrain(17, 17);
        // 17 vertices a side make 16 tiles of 200 units, 3200 in all, so the map covers exactly
        // the terrain.
        m_pMap.reset(TOK::CMap::Create(BAS::Point(3200, 3200), 4));
        m_session.m_pMain = m_pMap.get();
        m_session.m_pTerrain = &m_terrain;
        m_session.SetSpeed(1000);
        m_session.SetRealTime(1000);
        TOK::g_pGameSession = &m_session;
        BAS::CreateAsyncRandomGenerator(7);
        StartSound();
    }

    void TearDown() override
    {
        // Objects are deleted while the map, session and handle tables still exist, and the
        // listener goes before the sound system it works over.
        m_objects.clear();
        m_pListener.reset();
        BAS::DestroySoundSystem();
        BAS::DestroyAsyncRandomGenerator();
        m_pMap.reset();
        TOK::g_pGameSession = nullptr;
        TOK::g_objectHooks = m_savedHooks;
        TOK::HandleManager::FreeTables();
        DiskFolderFS::TearDown();
    }

    // A new listener over a new sound system; none when bSound is false.
    void StartSound(bool bSound = true)
    {
        m_pListener.reset();
        BAS::DestroySoundSystem();
        // Emptied after the old sound system is gone and before the new one is handed it, so
        // PlaysOf counts from the latest StartSound.
        m_rec = Recording{};
        if (bSound) BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(m_rec), nullptr);
        m_pListener = std::make_unique<TOK::Listener>(m_camera);
        m_pListener->SetRadiusLine(0, 5, 100, 5);
    }

    // The eye in metres, looking along the camera's identity axes.
    void LookFrom(float x, float y, float z)
    {
        // Metres here, but world units in Put: LookFrom(16, 16, 0) stands at the object point
        // (1600, 1600).
        m_camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z, 1};
    }

    // Runs the update at that real time.
    void UpdateAt(uint32_t uTime)
    {
        // The time is absolute, not a step: set-up leaves it at 1000, so UpdateAt(1500) updates
        // 500 later.
        m_session.SetRealTime(uTime);
        m_pListener->Update();
    }

    // An object of the enum flags at the point (world units), owned here.
    TOK::GameObject& Put(const BAS::Point& pt, uint32_t uFlags = TOK::efVisible)
    {
        // The vector holds pointers, so returned references stay valid when later calls make it
        // grow.
        m_objects.emplace_back(Place(pt, uFlags));
        return *m_objects.back();
    }

    // The sound explicitly given, as scripts give it.
    static void Sound(TOK::GameObject& o, const char* szKey, int32_t tStart = 0)
    {
        o.SetSoundStateAt(BAS::StringKey(szKey), tStart, true);
    }

    int PlaysOf(const std::string& strFile) const
    {
        int n = 0;
        for (const PlayCall& call : m_rec.plays) n += call.strFile == strFile;
        return n;
    }

    const TOK::SoundChannelSlot& Slot(int32_t ch) const { return m_pListener->GetChannels()[size_t(ch)]; }

    Recording m_rec;
    TOK::ListenerCamera m_camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 16, 16, 0, 1};
    TOK::Terrain m_terrain;
    ListenerSession m_session;
    std::unique_ptr<TOK::CMap> m_pMap;
    std::unique_ptr<TOK::Listener> m_pListener;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
    TOK::ObjectHooks m_savedHooks;
};
