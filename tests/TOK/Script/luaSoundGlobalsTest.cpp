// Sounds from scripts on a back-end that plays nothing and records: named
// sounds and samples on their channels, silence, channel volumes and stops,
// the questions, and every answer without a sound system.
#include <gtest/gtest.h>

#include <memory>

#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/TOK/Script/ViewFixture.h"
#include "BAS/Sound/snd.h"

namespace {

// Of the eight channels the types reserve four in this order: Effects 0 and 1, Music 2, Voiceover
// 3. The tests rely on Music being channel 2 and on the Voiceover volume of 70.
constexpr const char* kSoundXml = R"(<sound>
  <sound-conf max_channels="8" enable="1"/>
  <type id="Effects" channels="2" volume="80" enable="1"/>
  <type id="Music" channels="1" volume="100" enable="1"/>
  <type id="Voiceover" channels="1" volume="70" enable="1"/>
  <sounds path="Sounds"/>
</sound>)";

// Sets up a sound system over a recording back-end, so that tests compare calls made on channels
// instead of hearing anything.
class SoundGlobals : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The description and the sound files are written before the system is created, as no
        // later step of SetUp loads them.
        MakeFile("Data/sound.xml", kSoundXml);
        MakeFile("Sounds/bell.xml", R"(<sound type="Effects"><sample file="bell.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/wind.xml",
                 R"(<sound type="Effects" looping="1"><sample file="wind.wav" frequency="1"/></sound>)");
        // The sound system takes ownership of the library, while the recording stays in the
        // fixture, where the tests can read it.
        BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(m_rec), nullptr);
    }

    void TearDown() override
    {
        // The last test has already destroyed the system, so this call must also work when none is
        // left. It runs before the base fixture is taken down.
        BAS::DestroySoundSystem();
        ViewFixture::TearDown();
    }

    // Collects the plays, volumes and stops that reach the back-end.
    Recording m_rec;
};

TEST_F(SoundGlobals, NamedSoundsAndSamplesPlayOnTheirTypesChannels)
{
    // A sound that cannot play answers -1, be it silence, an unknown sound or an unknown type. Bad
    // arguments differ: the call returns no value at all, which select('#') counts as 0.
    EXPECT_CASES({"PlaySound('bell')", "0"}, {"PlaySound('silence'), PlaySound('nothing')", "-1, -1"},
                 {"PlaySample('drum.wav', 'Music')", "2"}, {"PlaySample('drum.wav', 'NoType')", "-1"},
                 {"select('#', PlaySound(3)), select('#', PlaySample('drum.wav'))", "0, 0"});
    // Of all the calls above just the bell and the first drum reach the back-end. Music has a
    // single channel, so the drum must be stopped before the next sound can use it.
    ASSERT_EQ(m_rec.plays.size(), 2u);
    EXPECT_EQ(m_rec.plays[0].strFile, "bell.wav");
    EXPECT_EQ(m_rec.plays[1], (PlayCall{2, "drum.wav", 0, 0, -1, -1}));
    // The music channel is free again for the test play.
    Run("StopChannel(2) game.TestSound('song.ogg')");
    ASSERT_EQ(m_rec.plays.size(), 3u);
    EXPECT_EQ(m_rec.plays[2].strFile, "song.ogg");
}

TEST_F(SoundGlobals, ChannelsChangeOnlyAfterGoodArguments)
{
    // One good call of each kind sets the baseline. The calls with a wrong type or a missing
    // argument must then leave both lists at one entry.
    Run("SetVolume(1, 40) StopChannel(1)");
    EXPECT_EQ(m_rec.volumes, (std::vector<std::pair<int32_t, int32_t>>{{1, 40}}));
    EXPECT_EQ(m_rec.stops, std::vector<int32_t>{1});
    Run("SetVolume('a', 40) SetVolume(1) StopChannel('x') StopChannel()");
    EXPECT_EQ(m_rec.volumes.size(), 1u);
    EXPECT_EQ(m_rec.stops.size(), 1u);
    EXPECT_NE(Reported().find("StopChannel"), std::string::npos);
}

TEST_F(SoundGlobals, TheQuestionsAnswerFromTheDescription)
{
    // 'silence' counts as valid although playing it gives -1, so the two answers must not be taken
    // for the same thing. The volume 70 is the Voiceover type's setting.
    EXPECT_CASES({"IsSoundValid('bell'), IsSoundValid('silence'), IsSoundValid('nothing'), IsSoundValid(5)",
                  "true, true, false, false"},
                 {"GetVoiceTypeVolume(), GetSampleLenght('bell.wav')", "70, 0"},
                 {"game.IsSoundLooping('wind'), game.IsSoundLooping('bell'), game.IsSoundLooping('')",
                  "true, false, false"},
                 {"game.IsSoundLooping()", "false"});
    // A reload stops every channel and reads the description again.
    MakeFile("Sounds/horn.xml", R"(<sound type="Effects"><sample file="horn.wav" frequency="1"/></sound>)");
    // Eight stops match max_channels, so channels that never played are stopped as well.
    Run("game.ReloadSounds()");
    EXPECT_EQ(m_rec.stops.size(), 8u);
    EXPECT_EQ(Eval("IsSoundValid('horn')"), "true");
}

TEST_F(SoundGlobals, WithoutASoundSystemNothingPlays)
{
    // With no system the answers fall back to -1, 0 and false, and even 'silence' is no longer
    // valid. The calls that return nothing must simply do nothing.
    BAS::DestroySoundSystem();
    EXPECT_CASES({"PlaySound('bell'), PlaySample('drum.wav', 'Music')", "-1, -1"},
                 {"GetSampleLenght('bell.wav'), GetVoiceTypeVolume()", "0, 0"},
                 {"IsSoundValid('silence'), game.IsSoundLooping('wind')", "false, false"});
    Run("SetVolume(1, 40) StopChannel(1) game.TestSound('a.wav') game.ReloadSounds()");
    EXPECT_TRUE(m_rec.plays.empty());
}

} // namespace
