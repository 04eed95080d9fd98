/*
 * Checks the game's volume calls against a sound system whose types and base volumes come from a
 * small XML description. The fixture writes that description, makes the system on a recording
 * library and takes it down after each test. The tests set volumes as a percentage, then compare
 * two views of the result: the volume in the type's own record and the percentage the getter works
 * out from it. The last test runs outside the fixture, with no sound system at all.
 */
#include "TOK/App/appVolumes.h"

#include <gtest/gtest.h>

#include "BAS/Data/dtIni.h"
#include "BAS/Sound/snd.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"

namespace {

// Sound types with the base volumes the sound description allows: music
// full, voice-over the smallest, one effects type silent and two audible.
constexpr const char* kSoundXml = R"(<sound>
  <sound-conf max_channels="8" enable="1"/>
  <type id="Music" channels="1" volume="100" enable="1"/>
  <type id="Voiceover" channels="1" volume="1" enable="1"/>
  <type id="Mute" channels="1" volume="0" enable="1"/>
  <type id="Shots" channels="2" volume="60" enable="1"/>
  <type id="Steps" channels="2" volume="90" enable="1"/>
</sound>)";

class Volumes : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        // The description has to be on disk before the sound system is made, because nothing later
        // in the fixture loads it.
        MakeFile("Data/sound.xml", kSoundXml);
        BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(m_rec), nullptr);
    }

    void TearDown() override
    {
        BAS::DestroySoundSystem();
        DiskFolderFS::TearDown();
    }

    static int32_t Current(const char* szType)
    {
        BAS::SoundType record;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(BAS::GetSoundSystem()->GetTypeRecord(szType, record));
        return record.iVolume;
    }

    Recording m_rec;
};

TEST_F(Volumes, PercentScalesTheBaseAndReadsBack)
{
    struct Case {
        const char* szType;
        int32_t iPercent;
        int32_t iCurrent;
        int32_t iReadBack;
    };
    // Percentages clamp to 0..100, and both directions round to the nearest whole number. Shots at
    // 33 gives 60 * 33 / 100 = 19.8, stored as 20, which reads back as 33. At 1 it stores 0.6 as
    // 1, which reads back as 1 / 60, or 2. Voiceover, with base 1, can only be off or full, so 50
    // becomes 100.
    for (const Case& c : {Case{"Music", 50, 50, 50}, Case{"Music", 120, 100, 100}, Case{"Music", -3, 0, 0},
                          Case{"Voiceover", 49, 0, 0}, Case{"Voiceover", 50, 1, 100}, Case{"Shots", 33, 20, 33},
                          Case{"Shots", 1, 1, 2}}) {
        TOK::SetTypeVolume(c.szType, c.iPercent);
        EXPECT_EQ(Current(c.szType), c.iCurrent) << c.szType << ' ' << c.iPercent;
        EXPECT_EQ(TOK::GetTypeVolume(c.szType), c.iReadBack) << c.szType << ' ' << c.iPercent;
    }
}

TEST_F(Volumes, SilentAndUnknownTypesStayAndReadZero)
{
    TOK::SetTypeVolume("Mute", 80);
    EXPECT_EQ(Current("Mute"), 0);
    EXPECT_EQ(TOK::GetTypeVolume("Mute"), 0);
    TOK::SetTypeVolume("Nothing", 80);
    // Setting an unknown type doesn't create it, so it still reads zero.
    EXPECT_EQ(TOK::GetTypeVolume("Nothing"), 0);
}

TEST_F(Volumes, EffectsAreEveryOtherTypeAndReadAsTheLoudest)
{
    TOK::SetTypeVolume("Music", 10);
    TOK::SetTypeVolume("Voiceover", 0);
    TOK::SetEffectsVolume(120);
    EXPECT_EQ(Current("Shots"), 60);
    EXPECT_EQ(Current("Steps"), 90);
    // Mute reads zero although it is an effects type too, so the answer must be the maximum and
    // not an average.
    EXPECT_EQ(TOK::GetEffectsVolume(), 100);
    EXPECT_EQ(Current("Music"), 10);
    EXPECT_EQ(Current("Voiceover"), 0);
    TOK::SetTypeVolume("Shots", 30);
    TOK::SetTypeVolume("Steps", 70);
    EXPECT_EQ(TOK::GetEffectsVolume(), 70);
}

TEST_F(Volumes, ListenerKeysApplyOnlyWhenPresentAndStoreBack)
{
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->SetInt("Listener", "MusicVolume", 40);
    TOK::ApplyListenerVolumes(*pIni);
    EXPECT_EQ(Current("Music"), 40);
    EXPECT_EQ(Current("Shots"), 60);
    EXPECT_EQ(Current("Voiceover"), 1);
    pIni->SetInt("Listener", "SoundVolume", 50);
    pIni->SetInt("Listener", "VoiceVolume", 0);
    TOK::ApplyListenerVolumes(*pIni);
    // Half of the base 90. The percentage applies to the base, not to the volume in force.
    EXPECT_EQ(Current("Steps"), 45);
    EXPECT_EQ(Current("Voiceover"), 0);

    BAS::RCPtr<BAS::IIni> pStored = BAS::CreateIni();
    TOK::StoreListenerVolumes(*pStored);
    EXPECT_EQ(pStored->GetInt("Listener", "SoundVolume"), 50);
    EXPECT_EQ(pStored->GetInt("Listener", "MusicVolume"), 40);
    EXPECT_EQ(pStored->GetInt("Listener", "VoiceVolume"), 0);
}

TEST(VolumesWithoutSoundSystem, SettersDoNothingAndGettersAnswerZero)
{
    ASSERT_EQ(BAS::GetSoundSystem(), nullptr);
    TOK::SetEffectsVolume(50);
    TOK::SetTypeVolume("Music", 50);
    EXPECT_EQ(TOK::GetEffectsVolume(), 0);
    EXPECT_EQ(TOK::GetTypeVolume("Music"), 0);
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    TOK::StoreListenerVolumes(*pIni);
    // Not even zeros are written, because a key that is present gets applied, and stored zeros
    // would mute the types later.
    EXPECT_FALSE(pIni->HasSection("Listener"));
}

} // namespace
