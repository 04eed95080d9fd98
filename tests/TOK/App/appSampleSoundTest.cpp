// The sample world heard through the recording sound back-end: the working
// house clatters while the camera is near it and falls silent once the
// camera has gone; without Data/sound.xml the same run stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BAS/Core/crRandom.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Sound/snd.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveFolder.h"
#include "TOK/App/appGameSound.h"
#include "lauxlib.h"

namespace {

constexpr const char* kClatter = "Data/Sounds/Samples/clatter.wav";

class SampleSound : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(CopySampleDataHere());
        BAS::CreateAsyncRandomGenerator(3);
    }

    void TearDown() override
    {
        m_pListener.reset();
        m_pProgram.reset();
        BAS::DestroySoundSystem();
        BAS::DestroyAsyncRandomGenerator();
        SaveFolder::TearDown();
    }

    // The sample world with the listener of its config.ini over the
    // recording back-end, its first house set to work.
    void Start()
    {
        BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(m_rec), nullptr);
        m_pProgram = std::make_unique<SampleProgram>();
        ASSERT_TRUE(m_pProgram->IsStarted());
        BAS::RCPtr<BAS::IIni> pConfig = BAS::CreateIni();
        ASSERT_TRUE(pConfig->Load("config.ini"));
        m_pListener = TOK::CreateGameListener(*pConfig, m_camera);
        m_uTick = TOK::g_pGameSession->GetRealTime();
        lua_State* L = g_LuaState;
        ASSERT_EQ(luaL_dostring(L, R"(
            for handle = 1, game.last_handle do
              local o = game.g_LuaObjRefs[handle]
              if o and o.class == 'House' and game.IsValid(o) then
                g_CObjectFuncs.SetState(o, const.esWorking)
                return
              end
            end
            error('no house')
        )"),
                  0)
            << lua_tostring(L, -1);
    }

    // The camera 20 m above the ground at (x, y) metres, looking down the
    // game's axes, for a few updates on from the session's clock.
    void ListenFrom(float x, float y)
    {
        m_camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, 20, 1};
        for (int i = 0; i < 10; ++i) {
            m_uTick += 50;
            TOK::g_pGameSession->Advance(m_uTick);
            m_pListener->Update();
        }
    }

    bool ClatterPlaying() const
    {
        for (const TOK::SoundChannelSlot& slot : m_pListener->GetChannels())
            if (slot.active && slot.sound == BAS::StringKey("House_working")) return true;
        return false;
    }

    int ClatterStarts() const
    {
        int n = 0;
        for (const PlayCall& call : m_rec.plays) n += call.strFile == kClatter;
        return n;
    }

    uint32_t m_uTick = 0;
    Recording m_rec;
    TOK::ListenerCamera m_camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 500, 500, 20, 1};
    std::unique_ptr<SampleProgram> m_pProgram;
    std::unique_ptr<TOK::Listener> m_pListener;
};

TEST_F(SampleSound, TheHouseIsHeardWhileTheCameraIsNear)
{
    Start();
    ListenFrom(500, 500);
    EXPECT_EQ(ClatterStarts(), 0);
    EXPECT_FALSE(ClatterPlaying());
    // The first house stands at (30, 30) m.
    ListenFrom(31, 29);
    EXPECT_GE(ClatterStarts(), 1);
    EXPECT_TRUE(ClatterPlaying());
    ListenFrom(500, 500);
    EXPECT_FALSE(ClatterPlaying());
    EXPECT_FALSE(m_rec.stops.empty());
}

TEST_F(SampleSound, WithoutTheSoundDescriptionTheWorldRunsSilent)
{
    std::filesystem::remove("Data/sound.xml");
    TOK::StartGameSound(*BAS::CreateIni());
    EXPECT_EQ(BAS::GetSoundSystem(), nullptr);
    m_pProgram = std::make_unique<SampleProgram>();
    ASSERT_TRUE(m_pProgram->IsStarted());
    m_pListener = TOK::CreateGameListener(*BAS::CreateIni(), m_camera);
    m_uTick = TOK::g_pGameSession->GetRealTime();
    ListenFrom(31, 29);
    EXPECT_TRUE(m_rec.plays.empty());
    EXPECT_FALSE(ClatterPlaying());
}

} // namespace
