/*
 * Runs the sound system against description files in a test folder and a back-end that records the
 * calls made to it. Set-up writes the files and then creates the system, which reads
 * Data/sound.xml and the folders it names; a test then plays or reloads and compares return codes,
 * channels and recorded calls. The recording is shared both ways: tests also edit its busy
 * channels and results to steer the back-end. A second fixture adds the queue of console lines, so
 * that what loading logs can be compared too.
 */
#include "BAS/Sound/snd.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsException.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"

using namespace BAS;

namespace {

// Types take channels from a running counter that sound-conf sets back to 0: Early gets 0 to 2,
// then A 0 to 3, B 4 and 5, R 6 and 7, Off 8. Volumes are held between 0 and 100, so 150 becomes
// 100 and -5 becomes 0. The second A and the type without an id add nothing, and Off is disabled
// because it has no enable attribute. Changing the order or a count here moves the channel numbers
// the tests expect.
constexpr const char* kConfig = R"(<sound>
  <type id="Early" channels="3" volume="10" enable="1"/>
  <sound-conf max_channels="32" enable="1" rolloff_factor="0,5"/>
  <type id="A" channels="4" volume="150" enable="1"/>
  <type id="B" channels="2" volume="-5" enable="1" positional="1" stereo="1"/>
  <type id="A" channels="9" volume="1" enable="0"/>
  <type channels="5"/>
  <type id="R" channels="2" volume="60" enable="1" replace="1"/>
  <type id="Off" channels="1" volume="60"/>
  <sounds path="Sounds"/>
</sound>)";

// The back-end recorded, the description in the test folder.
class SoundSystem : public DiskFolderFS {
protected:
    void SetUp() override
    {
        // The base goes first because the files are written with relative paths, and Create goes
        // last because the system reads them while it is created.
        DiskFolderFS::SetUp();
        MakeFile("Data/sound.xml", kConfig);
        // Of the three samples the tests expect shot1.wav alone: none.wav has weight 0 and the
        // last one names no file.
        MakeFile("Sounds/shot.xml", R"(<sound type="A" offset="30" delay="70" looping="1">
            <sample file="shot1.wav" frequency="1"/><sample file="none.wav" frequency="0"/>
            <sample frequency="5"/></sound>)");
        // Registered as Boom: neither the subfolder nor the extension is part of the name.
        MakeFile("Sounds/deep/Boom.XML", R"(<sound type="B"><sample file="boom.wav" frequency="2"/></sound>)");
        // The ref makes echo another name for Boom, so the type and offset written here have no
        // effect: echo answers type B and offset 0.
        MakeFile("Sounds/echo.xml", R"(<sound ref="Boom" type="A" offset="5"/>)");
        MakeFile("Sounds/lost.xml", R"(<sound ref="nothing"/>)");
        MakeFile("Sounds/notes.txt", "<sound/>");
        MakeFile("Sounds/.xml", "<sound/>");
        // Weights 1, 1 and 2 give silence two chances in four.
        MakeFile("Sounds/hush.xml", R"(<sound type="A"><sample file="a.wav" frequency="1"/>
            <sample file="b.wav" frequency="1"/><silence frequency="2"/></sound>)");
        MakeFile("Sounds/ring.xml", R"(<sound type="R"><sample file="ring.wav" frequency="1"/></sound>)");
        MakeFile("Sounds/off.xml", R"(<sound type="Off"><sample file="off.wav" frequency="1"/></sound>)");
        // kConfig has no type Ghost, so this sound is there to be refused when played.
        MakeFile("Sounds/ghost.xml", R"(<sound type="Ghost"><sample file="g.wav" frequency="1"/></sound>)");
        Create();
    }

    void TearDown() override
    {
        // The system goes while the folder and m_rec, which its back-end writes to, still exist.
        DestroySoundSystem();
        DiskFolderFS::TearDown();
    }

    void Create()
    {
        // Emptied before the system is created, so that m_rec.inits holds the calls of this
        // creation alone. Tests that call Create again rely on it, and m_pSystem is fetched anew
        // because the old system is replaced.
        m_rec = Recording{};
        CreateSoundSystem(std::make_unique<RecordingSoundLib>(m_rec), nullptr);
        m_pSystem = GetSoundSystem();
    }

    int32_t Play(const char* szName, int32_t& iChannel) { return m_pSystem->PlaySound(szName, 0, iChannel); }

    Recording m_rec;
    CSoundSystem* m_pSystem = nullptr;
};

TEST_F(SoundSystem, TypesTakeChannelsInTheOrderRead)
{
    struct Case {
        const char* szType;
        int32_t iFirst;
        int32_t iCount;
        int32_t iVolume;
        bool bEnable;
    };
    const Case cases[] = {
        {"Early", 0, 3, 10, true},  // before sound-conf, which resets the counter
        {"A", 0, 4, 100, true},     // the later duplicate changes nothing
        {"B", 4, 2, 0, true},
        {"R", 6, 2, 60, true},
        {"Off", 8, 1, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szType);
        SoundType type;
        ASSERT_TRUE(m_pSystem->GetTypeRecord(c.szType, type));
        EXPECT_EQ(type.iFirstChannel, c.iFirst);
        EXPECT_EQ(type.iChannelCount, c.iCount);
        EXPECT_EQ(type.iDefaultVolume, c.iVolume);
        // Nothing has called SetTypeVolume yet, so the current volume still equals the default.
        EXPECT_EQ(type.iVolume, c.iVolume);
        EXPECT_EQ(type.bEnable, c.bEnable);
    }
    // Seven type elements give five names.
    EXPECT_EQ(GetSoundTypeNames().size(), 5u);
    EXPECT_EQ(m_rec.inits, std::vector<int32_t>{32});
    // The decimal comma of "0,5" is read as a point.
    EXPECT_EQ(m_rec.rolloffs, std::vector<float>{0.5f});
}

TEST_F(SoundSystem, DescriptionsGiveNamedSoundsAndAliases)
{
    EXPECT_TRUE(m_pSystem->IsSoundValid("shot"));
    EXPECT_TRUE(m_pSystem->IsSoundLooping("shot"));
    EXPECT_EQ(m_pSystem->GetSoundOffset("shot"), 30);
    EXPECT_EQ(m_pSystem->GetSoundDelay("shot"), 70);
    EXPECT_EQ(CSoundSystem::GetSoundType("shot"), StringKey("A"));

    EXPECT_TRUE(m_pSystem->IsSoundValid("Boom")) << "found in a subfolder, extension in capitals";
    EXPECT_EQ(CSoundSystem::GetSoundType("echo"), StringKey("B")) << "the alias is the same sound";
    EXPECT_EQ(m_pSystem->GetSoundOffset("echo"), 0);
    // The ref of lost leads to no sound, notes has the wrong extension, and Boom.XML is a file
    // name rather than a sound name.
    for (const char* szName : {"lost", "notes", "", "Boom.XML", "unknown"}) {
        EXPECT_FALSE(m_pSystem->IsSoundValid(szName)) << szName;
        EXPECT_EQ(CSoundSystem::GetSoundType(szName), StringKey::Null());
        EXPECT_FALSE(m_pSystem->IsSoundLooping(szName));
        EXPECT_EQ(m_pSystem->GetSoundDelay(szName), 0);
    }
    // No file in the folder defines silence, yet the system knows it as a sound.
    EXPECT_TRUE(m_pSystem->IsSoundValid("silence"));
    EXPECT_FALSE(m_pSystem->IsSoundLooping("silence"));
}

TEST_F(SoundSystem, PlayingPassesTheTypeFlagsAndVolume)
{
    // 99 is a channel of no type, so a value left untouched would show.
    int32_t iChannel = 99;
    EXPECT_EQ(m_pSystem->PlaySound("shot", 12, iChannel, 100, 200), sprStarted);
    EXPECT_EQ(iChannel, 0);
    EXPECT_EQ(Play("Boom", iChannel), sprStarted);
    EXPECT_EQ(iChannel, 4);
    EXPECT_EQ(m_pSystem->PlaySample("raw.wav", "R", 7, -1, -1, iChannel), sprStarted);
    EXPECT_EQ(iChannel, 6);
    // Looping comes from the sound, positional and stereo from its type. A call that leaves out
    // the last two arguments passes -1 for both.
    const std::vector<PlayCall> expected = {
        {0, "shot1.wav", 12, spfLooping, 100, 200},
        {4, "boom.wav", 0, spfPositional | spfStereo, -1, -1},
        {6, "raw.wav", 7, 0, -1, -1},
    };
    EXPECT_EQ(m_rec.plays, expected);
    const std::vector<std::pair<int32_t, int32_t>> volumes = {{0, 100}, {4, 0}, {6, 60}};
    EXPECT_EQ(m_rec.volumes, volumes);

    // A failed start still sets the volume and gives no channel.
    m_rec.results["shot1.wav"] = sprNotFound;
    // Channel 0 is still busy with the first play, so this attempt falls on channel 1; the
    // recorded volume shows that channel although the caller gets -1.
    EXPECT_EQ(Play("shot", iChannel), sprNotFound);
    EXPECT_EQ(iChannel, -1);
    EXPECT_EQ(m_rec.volumes.back(), (std::pair<int32_t, int32_t>{1, 100}));
    // 130 is held to 100, so the next start on channel 1 is expected with volume 100 again.
    ASSERT_TRUE(m_pSystem->SetTypeVolume("A", 130));
    m_rec.results.clear();
    EXPECT_EQ(Play("shot", iChannel), sprStarted);
    EXPECT_EQ(m_rec.volumes.back(), (std::pair<int32_t, int32_t>{1, 100}));
}

TEST_F(SoundSystem, RefusalsAnswerCodesAndPlayNothing)
{
    struct Case {
        const char* szName;
        int32_t iResult;
    };
    const Case cases[] = {
        {"silence", sprStarted},
        {"unknown", sprNotFound},
        {"off", sprDisabled},
        {"ghost", sprNotFound},  // its type does not exist
    };
    for (const Case& c : cases) {
        int32_t iChannel = 99;
        EXPECT_EQ(Play(c.szName, iChannel), c.iResult) << c.szName;
        // Silence counts as started but takes no channel, so it gives -1 just as the refusals do.
        EXPECT_EQ(iChannel, -1);
    }
    EXPECT_TRUE(m_rec.plays.empty());

    // Type A is enabled here and sound-conf is not, so both refusals below come from the
    // system-wide switch.
    MakeFile("Data/sound.xml", R"(<s><sound-conf max_channels="8" rolloff_factor="2"/><type id="A" channels="4" enable="1"/>
        <sounds path="Sounds"/></s>)");
    ReloadSounds();
    int32_t iChannel = 0;
    EXPECT_EQ(Play("shot", iChannel), sprDisabled) << "sound-conf without enable";
    EXPECT_EQ(m_pSystem->PlaySample("x.wav", "A", 0, -1, -1, iChannel), sprDisabled);
}

TEST_F(SoundSystem, BusyTypesRefuseOrReplaceTheirFirstChannel)
{
    int32_t iChannel = -1;
    // Type A owns channels 0 to 3, and a started channel stays in the recording's busy set until
    // it is erased, so the fifth play finds none free.
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(Play("shot", iChannel), sprStarted);
        EXPECT_EQ(iChannel, i);
    }
    EXPECT_EQ(Play("shot", iChannel), sprBusy);
    EXPECT_EQ(iChannel, -1);
    m_rec.busy.erase(2);
    EXPECT_EQ(Play("shot", iChannel), sprStarted);
    EXPECT_EQ(iChannel, 2) << "the first free channel";

    // Type R has replace set: with 6 and 7 both busy the third play takes 6, and the fourth takes
    // 6 again rather than moving on to 7.
    for (int32_t iExpected : {6, 7, 6, 6}) {
        ASSERT_EQ(Play("ring", iChannel), sprStarted);
        EXPECT_EQ(iChannel, iExpected);
    }
}

TEST_F(SoundSystem, SilenceIsChosenByItsWeight)
{
    m_pSystem->SeedSampleChoice(7);
    int iSilent = 0;
    for (int i = 0; i < 1000; ++i) {
        // The type of hush has four channels; without this the plays would soon answer sprBusy and
        // the ASSERT would end the test.
        m_rec.busy.clear();
        int32_t iChannel = 99;
        ASSERT_EQ(Play("hush", iChannel), sprStarted);
        iSilent += iChannel == -1;
    }
    // Weight 2 of 4 makes about 500 silent plays likely. The standard deviation is near 16, so the
    // bounds lie about five deviations away.
    EXPECT_GT(iSilent, 420);
    EXPECT_LT(iSilent, 580);
    EXPECT_EQ(m_rec.plays.size(), static_cast<size_t>(1000 - iSilent));
}

TEST_F(SoundSystem, ReloadStopsEveryChannelAndReadsAgain)
{
    MakeFile("Data/sound.xml", R"(<s><sound-conf max_channels="3" enable="1" rolloff_factor="2"/>
        <type id="New" channels="3" enable="1"/></s>)");
    ReloadSounds();
    // The stops cover all 32 channels of the old sound-conf, not just the nine that types use.
    EXPECT_EQ(m_rec.stops, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(m_rec.inits, std::vector<int32_t>{32}) << "the back-end is not initialised again";
    EXPECT_EQ(m_rec.rolloffs, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_FALSE(m_pSystem->IsSoundValid("shot"));
    EXPECT_EQ(GetSoundTypeNames(), std::vector<StringKey>{StringKey("New")});
    m_rec.stops.clear();
    ReloadSounds();
    // The second reload stops three channels, the count that the first one read.
    EXPECT_EQ(m_rec.stops, (std::vector<int32_t>{0, 1, 2}));
}

// Error lines of the category reach the console queue while it is flagged.
class SoundErrors : public SoundSystem {
protected:
    void SetUp() override
    {
        // Flag and empty queue must be in place before the base creates the system, since loading
        // can already log, and lines left by earlier tests would be counted here.
        m_uFlags = g_catDebug.m_uFlags;
        g_catDebug.m_uFlags |= dcfConsole;
        SetDebuggerOutput(false);
        TakeQueuedConsoleLines();
        SoundSystem::SetUp();
    }

    void TearDown() override
    {
        SoundSystem::TearDown();
        g_catDebug.m_uFlags = m_uFlags;
        SetDebuggerOutput(true);
        TakeQueuedConsoleLines();
    }

    // Takes the lines out of the queue, so each call returns those logged since the one before.
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const QueuedConsoleLine& line : TakeQueuedConsoleLines())
            lines.push_back(line.strText);
        return lines;
    }

    uint32_t m_uFlags = 0;
};

TEST_F(SoundErrors, FaultyFilesAreLoggedAndLoadingGoesOn)
{
    // The duplicate type, the missing id, the ref to nothing and the unknown type of the base
    // files are passed over without a logged line.
    EXPECT_TRUE(Lines().empty());
    // The sound element is never closed. The text is 63 characters long, which is the column the
    // message gives for the end of the input.
    MakeFile("Sounds/broken.xml", R"(<sound type="A" offset="9"><sample file="b.wav" frequency="1"/>)");
    MakeFile("Data/sound.xml", R"(<s><sound-conf max_channels="4" enable="1"/><type id="A" channels="4" enable="1"/>
        <sounds path="Sounds"/><sounds path="Nowhere"/><type id="Late" channels="1"/></s>)");
    ReloadSounds();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[Debug Error] Error parsing sound entity xml file: Sounds/broken.xml (1 : 63) - no element found\n");
    EXPECT_TRUE(lines[1].starts_with("[Debug Error] Unspecified error while parsing Data/sound.xml file: BAS/")) << lines[1];
    EXPECT_EQ(m_pSystem->GetSoundOffset("broken"), 9) << "registered with what was read";
    EXPECT_TRUE(m_pSystem->IsSoundValid("shot"));
    SoundType type;
    EXPECT_FALSE(m_pSystem->GetTypeRecord("Late", type)) << "reading ended at the missing folder";

    MakeFile("Data/sound.xml", "<sound-conf max_channels=\"4\"");
    ReloadSounds();
    // Column 0 is where the unfinished tag starts, not where the text ends.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Debug Error] Error parsing Data/sound.xml: (1 : 0) : unclosed token\n"});

    std::filesystem::remove("Data/sound.xml");
    // A missing description throws, where the faulty ones above are logged, and leaves no system
    // behind.
    EXPECT_THROW(Create(), FS::ExNotFound);
    EXPECT_EQ(GetSoundSystem(), nullptr);
    EXPECT_EQ(CSoundSystem::GetSoundType("shot"), StringKey());
    EXPECT_TRUE(GetSoundTypeNames().empty());
    ReloadSounds();
}

TEST_F(SoundErrors, AChannelCountPastWhatSoundCanOpenIsRefusedWithOneLine)
{
    struct Case {
        const char* szCount;
        int32_t iTaken;
    };
    // 1024 is the highest count taken. A refused count is not cut down to it: the system keeps -1
    // and passes -1 to the back-end's init.
    for (const Case& c : {Case{"2000000000", -1}, Case{"20000000", -1}, Case{"1025", -1}, Case{"1024", 1024}}) {
        MakeFile("Data/sound.xml", std::string("<s><sound-conf max_channels=\"") + c.szCount + "\" enable=\"1\"/></s>");
        Create();
        EXPECT_EQ(m_pSystem->GetChannelCount(), c.iTaken) << c.szCount;
        EXPECT_EQ(m_rec.inits, std::vector<int32_t>{c.iTaken}) << c.szCount;
        const std::vector<std::string> lines = Lines();
        if (c.iTaken < 0) {
            ASSERT_EQ(lines.size(), 1u) << c.szCount;
            EXPECT_TRUE(lines[0].starts_with(std::string("[Debug Error] Data/sound.xml: max_channels ") + c.szCount))
                << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << c.szCount;
        }
    }
    // Wide stays registered with 0 channels, and its request does not move the counter, so After
    // starts at channel 0.
    MakeFile("Data/sound.xml", R"(<s><sound-conf max_channels="8" enable="1"/><type id="Wide" channels="2000000000"/>
        <type id="After" channels="2"/></s>)");
    Create();
    SoundType type;
    ASSERT_TRUE(m_pSystem->GetTypeRecord("Wide", type));
    EXPECT_EQ(type.iChannelCount, 0);
    ASSERT_TRUE(m_pSystem->GetTypeRecord("After", type));
    EXPECT_EQ(type.iFirstChannel, 0) << "the refused channels are not counted";
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[Debug Error] Data/sound.xml: type Wide asks for 2000000000 channels")) << lines[0];
}

TEST_F(SoundSystem, UpdatesAndPlaysFromTwoThreadsAreSerialised)
{
    std::thread simulation([&] {
        for (int i = 0; i < 2000; ++i)
            m_pSystem->Update(static_cast<uint32_t>(i));
    });
    for (int i = 0; i < 2000; ++i) {
        int32_t iChannel = -1;
        // The type of ring replaces a busy channel, so each play starts and gives a channel to
        // stop, however the two threads interleave.
        m_pSystem->PlaySound("ring", 0, iChannel);
        m_pSystem->GetLib()->Stop(iChannel);
    }
    // The join comes before the checks because the other thread adds to m_rec until it ends.
    simulation.join();
    EXPECT_EQ(m_rec.iUpdates, 2000);
    EXPECT_EQ(m_rec.plays.size(), 2000u);
    EXPECT_EQ(m_rec.stops.size(), 2000u);
}

} // namespace
