// The game's sound at set-up: a silent start without the sound description,
// and the listener read from [Listener], outside input included.
#include <cmath>
#include <memory>
#include <string>

#include "BAS/Data/dtIni.h"
#include "BAS/Sound/snd.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/TOK/LogCapture.h"
#include "TOK/App/appGameSound.h"

namespace {

using namespace TOK;

class GameSound : public DiskFolderFS {
protected:
    void TearDown() override
    {
        // The sound system is process-wide and goes before the folder its files came from.
        BAS::DestroySoundSystem();
        DiskFolderFS::TearDown();
    }

    // Goes through a real file so that values are parsed as in the game. Each call writes
    // config.ini anew.
    BAS::RCPtr<BAS::IIni> Config(const std::string& strListener)
    {
        BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
        MakeFile("config.ini", "[Listener]\n" + strListener);
        pIni->Load("config.ini");
        return pIni;
    }

    ListenerCamera m_camera{};
};

TEST_F(GameSound, WithoutTheSoundDescriptionTheGameRunsSilent)
{
    LogCapture log;
    // No Data/sound.xml exists in this test, so no sound system is made and one log line says so.
    StartGameSound(*Config(""));
    EXPECT_EQ(BAS::GetSoundSystem(), nullptr);
    EXPECT_EQ(log.Take("runs silent").size(), 1u);
    // A listener can still be made without a sound system. It has no channels, yet reports its
    // attached sound as playing.
    const std::unique_ptr<Listener> pListener = CreateGameListener(*Config("WindSoundID=wind\n"), m_camera);
    EXPECT_TRUE(pListener->GetChannels().empty());
    EXPECT_TRUE(pListener->IsAttachedSoundPlaying(BAS::StringKey("wind")));
}

TEST_F(GameSound, TheListenerTakesItsLineItsSoundsAndItsTypeList)
{
    // The description must be on disk before the sound system is created. Its five channels are
    // the five the listener has below.
    MakeFile("Data/sound.xml", R"(<sound><sound-conf max_channels="5" enable="1"/></sound>)");
    Recording rec;
    BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(rec), nullptr);
    const std::unique_ptr<Listener> pListener = CreateGameListener(
        *Config("CameraDistance=3\nHeight1=10\nRadius1=40\nHeight2=30\nRadius2=80\n"
                "MusicSoundID=music\nMusicHeight=20\nMusicMaxDist=15\nMusicPause=300\n"
                "BattleMusicSoundID=battle\nWindSoundID=wind\nWindHeight=90\nStats=Objects, Ambient\n"),
        m_camera);
    EXPECT_EQ(pListener->GetChannels().size(), 5u);
    // The two points give the slope (80 - 40) / (30 - 10) = 2 and the base 40 - 2 * 10 = 20. The
    // radius is 40, the one at Height1, and not the 20 the line has at height zero.
    EXPECT_FLOAT_EQ(pListener->GetRadiusSlope(), 2);
    EXPECT_FLOAT_EQ(pListener->GetRadiusBase(), 20);
    EXPECT_FLOAT_EQ(pListener->GetRadius(), 40);
    const auto& attached = pListener->GetAttached();
    // The order is fixed: music, battle music, wind. Only the two music entries are marked as
    // stopping.
    ASSERT_EQ(attached.size(), 3u);
    EXPECT_EQ(attached[0].id, BAS::StringKey("music"));
    EXPECT_EQ(attached[0].height, 20.0f);
    EXPECT_EQ(attached[0].maxDist, 15.0f);
    EXPECT_EQ(attached[0].pause, 300);
    EXPECT_TRUE(attached[0].stopping);
    EXPECT_TRUE(attached[1].stopping);
    EXPECT_FALSE(attached[2].stopping);
    EXPECT_EQ(attached[2].height, 90.0f);
    EXPECT_EQ(pListener->GetStats().m_types,
              (std::vector<BAS::StringKey>{BAS::StringKey("Objects"), BAS::StringKey("Ambient")}));
}

TEST_F(GameSound, ValuesThatAreNotFiniteReadAsZeroAndMissingIdsAsTheNullKey)
{
    // 1e39 is a plain number but too large for a float, so it belongs with the infinities.
    for (const char* szValue : {"nan", "inf", "-inf", "1e39", "x"}) {
        const std::string strValue = szValue;
        const std::unique_ptr<Listener> pListener = CreateGameListener(
            *Config("CameraDistance=" + strValue + "\nHeight1=" + strValue + "\nRadius1=7\nHeight2=10\nRadius2=" +
                    strValue + "\nWindHeight=" + strValue + "\nWindMaxDist=" + strValue + "\n"),
            m_camera);
        // With Height1 and Radius2 read as 0 the slope is (0 - 7) / (10 - 0) = -0.7 and the base
        // 7. A NaN let through would spread into both.
        EXPECT_FLOAT_EQ(pListener->GetRadiusSlope(), -0.7f) << szValue;
        EXPECT_FLOAT_EQ(pListener->GetRadiusBase(), 7) << szValue;
        ASSERT_EQ(pListener->GetAttached().size(), 3u);
        // The wind entry is there even though no id was given for it.
        EXPECT_EQ(pListener->GetAttached()[2].id, BAS::StringKey::Null());
        EXPECT_EQ(pListener->GetAttached()[2].height, 0.0f) << szValue;
        EXPECT_EQ(pListener->GetAttached()[2].maxDist, 0.0f) << szValue;
    }
}

} // namespace
