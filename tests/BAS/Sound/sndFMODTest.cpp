/*
 * Plays generated WAV and Ogg files through the back-end and judges it by the loudness of the
 * mixed samples as well as by its return values. The fixture selects the loopback output, then
 * opens a back-end with eight channels, and Listen pulls mixed blocks on demand, so time passes
 * only as far as a test mixes. Play leaves a sound paused until the next Update, which Listen
 * normally issues before each block. Because Listen mixes whole blocks, the tests run somewhat
 * longer than the milliseconds they name, and file lengths are chosen with that in mind.
 */
#include "BAS/Sound/sndFMOD.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "tests/BAS/DiskFolderFS.h"
#include "Platform/FSound/FSound.h"
#include "tests/BAS/Sound/SoundFiles.h"
#include "tests/TOK/LogCapture.h"

using namespace BAS;

namespace {

// Root mean square level of each side over one Listen call; Total adds the two levels, not their
// powers.
struct Loudness {
    double fLeft = 0;
    double fRight = 0;
    double Total() const { return fLeft + fRight; }
};

// Threshold for Loudness::Total. The test tone peaks at 16000 of 32768, an RMS of about 0.35 of
// full scale in the file, so the limit leaves a wide margin.
constexpr double kAudible = 0.01;

// The back-end over the test folder, mixing into memory.
class SoundOutput : public DiskFolderFS {
protected:
    void SetUp() override
    {
        // The base comes first because tone.wav is a relative path and has to land in the test
        // folder.
        DiskFolderFS::SetUp();
        WriteWav("tone.wav", {{1000, true}});
        // The output is chosen before Open, whose Init call starts the back-end on it.
        FSOUND_SetOutput(FSOUND_OUTPUT_LOOPBACK);
        Open(0);
    }

    void TearDown() override
    {
        // The back-end goes before the folder it plays from is taken down.
        m_pLib.reset();
        DiskFolderFS::TearDown();
    }

    void Open(int32_t iPoolSize)
    {
        // Destroys the old back-end before the new one is created; assignment alone would have
        // both alive for a moment.
        m_pLib.reset();
        m_pLib = CreateFMODSound(iPoolSize);
        // Eight channels make 0 to 7 the valid range in the tests below.
        m_pLib->Init(8, nullptr);
    }

    // Mixes the given time, updating the back-end every 2048 frames as the
    // simulation thread would, unless told not to.
    Loudness Listen(int iMs, bool bUpdate = true)
    {
        // Two floats per frame, left then right.
        std::vector<float> frames(2 * 2048);
        Loudness sum;
        int iCount = 0;
        // Rounds up to whole blocks: 100 ms is 4410 frames, which takes three blocks or 6144
        // frames, about 139 ms.
        for (int iLeft = iMs * 44100 / 1000; iLeft > 0; iLeft -= 2048) {
            if (bUpdate)
                m_pLib->Update();
            EXPECT_TRUE(FSOUND_RenderLoopback(frames.data(), 2048));
            for (size_t i = 0; i < frames.size(); i += 2) {
                sum.fLeft += frames[i] * frames[i];
                sum.fRight += frames[i + 1] * frames[i + 1];
            }
            iCount += 2048;
        }
        // Divides by the frames really mixed, not those asked for. The time must be positive, or
        // the count stays zero.
        return {std::sqrt(sum.fLeft / iCount), std::sqrt(sum.fRight / iCount)};
    }

    std::unique_ptr<ISoundLib> m_pLib;
};

TEST_F(SoundOutput, ASoundIsSilentUntilUpdateAndAfterStop)
{
    ASSERT_EQ(m_pLib->Play(0, "tone.wav", 0, 0, -1, -1), sprStarted);
    EXPECT_TRUE(m_pLib->IsPlaying(0));
    EXPECT_LT(Listen(100, false).Total(), kAudible) << "started paused";
    EXPECT_GT(Listen(100).Total(), kAudible);
    m_pLib->Stop(0);
    EXPECT_FALSE(m_pLib->IsPlaying(0));
    EXPECT_LT(Listen(100).Total(), kAudible);
    EXPECT_EQ(m_pLib->GetLengthMs("tone.wav"), 1000);
}

TEST_F(SoundOutput, PlayingAgainOnAChannelReplacesItsSound)
{
    WriteWav("quiet.wav", {{1000, false}});
    ASSERT_EQ(m_pLib->Play(0, "tone.wav", 0, 0, -1, -1), sprStarted);
    Listen(50);
    ASSERT_EQ(m_pLib->Play(0, "quiet.wav", 0, 0, -1, -1), sprStarted);
    // The silent file lasts a second, so the quiet comes from the replacement and not from a sound
    // that ended.
    EXPECT_LT(Listen(100).Total(), kAudible);
    EXPECT_TRUE(m_pLib->IsPlaying(0));
}

TEST_F(SoundOutput, PositionalSoundsPanAndFadeWithDistance)
{
    m_pLib->SetListener({0, 0, 0}, {0, 10, 0});
    m_pLib->SetDefaultMinMaxDistance(1, 1000);
    // The position is set after Play, while the sound is still paused, so not even the first block
    // is heard from elsewhere.
    const auto hear = [&](Vector3f position) {
        EXPECT_EQ(m_pLib->Play(1, "tone.wav", 0, spfPositional, -1, -1), sprStarted);
        m_pLib->SetPosition(1, position);
        return Listen(200);
    };
    const Loudness right = hear({5, 0, 0});
    const Loudness left = hear({-5, 0, 0});
    EXPECT_GT(right.fRight, 2 * right.fLeft);
    EXPECT_GT(left.fLeft, 2 * left.fRight);
    const Loudness near = hear({0, 2, 0});
    const Loudness far = hear({0, 20, 0});
    EXPECT_GT(far.Total(), kAudible / 10);
    EXPECT_GT(near.Total(), 4 * far.Total());
    m_pLib->SetRolloffFactor(0);
    // The two calls may run in either order; each starts its own sound, so the result is the same.
    EXPECT_NEAR(hear({0, 20, 0}).Total(), hear({0, 2, 0}).Total(), 0.05 * near.Total()) << "no rolloff";
}

TEST_F(SoundOutput, StereoFilesKeepTheirSidesUnlessPlacedInSpace)
{
    WriteWav("left.wav", {{1000, true}}, 2);
    m_pLib->SetListener({0, 0, 0}, {0, 10, 0});
    struct Case {
        uint32_t uFlags;
        bool bLeftLouder;
    };
    const Case cases[] = {
        {spfStereo, true},
        {spfStereo | spfPositional, false},  // mixed to mono, then heard from +x
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_pLib->Play(1, "left.wav", 0, c.uFlags, -1, -1), sprStarted);
        // Both cases get the same position, which must not shift the balance of the sound that
        // lacks spfPositional.
        m_pLib->SetPosition(1, {5, 0, 0});
        const Loudness heard = Listen(200);
        EXPECT_GT(heard.Total(), kAudible);
        EXPECT_EQ(heard.fLeft > 2 * heard.fRight, c.bLeftLouder) << c.uFlags;
        EXPECT_EQ(heard.fRight > 2 * heard.fLeft, !c.bLeftLouder) << c.uFlags;
    }
}

TEST_F(SoundOutput, OffsetsStartLaterOrWrapWhenLooping)
{
    WriteWav("late.wav", {{500, false}, {500, true}});
    struct Case {
        int32_t iOffset;
        uint32_t uFlags;
        int32_t iResult;
        bool bAudibleAtOnce;
    };
    // An offset equal to the length, 1000, already counts as past the end unless the sound loops.
    const Case cases[] = {
        {0, 0, sprStarted, false},
        {700, 0, sprStarted, true},
        {2500, spfLooping, sprStarted, true},  // 2500 mod 1000 lies in the tone
        {2500, 0, sprOffsetPastEnd, false},
        {1000, 0, sprOffsetPastEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iOffset);
        EXPECT_EQ(m_pLib->Play(2, "late.wav", c.iOffset, c.uFlags, -1, -1), c.iResult);
        EXPECT_EQ(m_pLib->IsPlaying(2), c.iResult == sprStarted);
        EXPECT_EQ(Listen(100).Total() > kAudible, c.bAudibleAtOnce);
        m_pLib->Stop(2);
    }
}

TEST_F(SoundOutput, LoopPointsKeepASoundBetweenThem)
{
    // The tone ends at 900 ms: a loop from 200 to 800 never reaches the gap.
    WriteWav("gap.wav", {{900, true}, {100, false}});
    struct Case {
        uint32_t uFlags;
        int32_t iStart;
        int32_t iEnd;
        bool bStillPlaying;
    };
    const Case cases[] = {
        {0, 200, 800, true},
        {spfLooping, -1, -1, true},
        {0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iStart);
        ASSERT_EQ(m_pLib->Play(3, "gap.wav", 0, c.uFlags, c.iStart, c.iEnd), sprStarted);
        // Ten rounds of about 186 ms each make some 1.86 s, well past the one-second file.
        for (int i = 0; i < 10; ++i) {
            const bool bAudible = Listen(150).Total() > kAudible;
            // Without loop points only the first five rounds are checked: the fifth runs from
            // about 743 to 929 ms and still holds tone, while later ones may lie in the gap or
            // after the end.
            if (c.iStart >= 0 || i < 5) {
                EXPECT_TRUE(bAudible) << "at " << i * 150 << " ms";
            }
        }
        m_pLib->Update();
        EXPECT_EQ(m_pLib->IsPlaying(3), c.bStillPlaying);
        m_pLib->Stop(3);
    }
}

TEST_F(SoundOutput, SetLoopChangesLoopingAndKeepsThePosition)
{
    WriteWav("gap.wav", {{900, true}, {100, false}});
    ASSERT_EQ(m_pLib->Play(3, "gap.wav", 0, spfLooping, -1, -1), sprStarted);
    Listen(600);
    m_pLib->SetLoop(3, -1, -1);
    EXPECT_GT(Listen(200).Total(), kAudible) << "continues from 600 ms";
    // Brings the sound from about 836 ms past its end. Had SetLoop restarted it, it would be near
    // 650 ms and still playing, so the last check covers the position too.
    Listen(400);
    m_pLib->Update();
    EXPECT_FALSE(m_pLib->IsPlaying(3)) << "no longer loops";
}

TEST_F(SoundOutput, MissingFilesFallBackToOggThenWavAndFailOnce)
{
    WriteOgg("song.ogg", {{1000, true}});
    struct Case {
        const char* szName;
        int32_t iResult;
    };
    // There is no tone.mp3 and no tone.ogg, so the first case has to reach tone.wav.
    const Case cases[] = {
        {"tone.mp3", sprStarted},
        {"song.wav", sprStarted},  // the Ogg Vorbis file is found first
        {"missing.wav", sprNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ASSERT_EQ(m_pLib->Play(4, c.szName, 0, 0, -1, -1), c.iResult);
        EXPECT_EQ(Listen(100).Total() > kAudible, c.iResult == sprStarted);
        m_pLib->Stop(4);
    }
    EXPECT_NEAR(m_pLib->GetLengthMs("song.ogg"), 1000, 1);
    // The file now exists, yet Play keeps its earlier failure while GetLengthMs finds the file.
    WriteWav("missing.wav", {{1000, true}});
    EXPECT_EQ(m_pLib->Play(4, "missing.wav", 0, 0, -1, -1), sprNotFound) << "not tried again";
    EXPECT_EQ(m_pLib->GetLengthMs("missing.wav"), 1000);
}

// A PCM header with the given channels and rate over a little silence.
void WriteWavHeader(const std::string& strPath, uint16_t uChannels, uint32_t uRate)
{
    std::ofstream out(strPath, std::ios::binary);
    // Writes the bytes as they lie in memory, so the host must be little-endian as the format is.
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t uData = 4096;
    out.write("RIFF", 4);
    u32(36 + uData);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uChannels);
    u32(uRate);
    u32(uRate * 2u * uChannels);
    // The cast keeps the low 16 bits: 65535 channels give 131070, stored as 65534. The byte rate
    // above wraps in 32 bits for the same case.
    u16(static_cast<uint16_t>(2 * uChannels));
    u16(16);
    out.write("data", 4);
    u32(uData);
    out.write(std::string(uData, '\0').data(), uData);
}

TEST_F(SoundOutput, ADamagedFileIsRefusedWithOneLineNamingIt)
{
    struct Case {
        const char* szName;
        uint16_t uChannels;
        uint32_t uRate;
    };
    LogCapture log;
    for (const Case& c : {Case{"many.wav", 65535, 44100}, Case{"still.wav", 1, 0}, Case{"nine.wav", 9, 44100},
                          Case{"garbage.wav", 0, 0}}) {
        // Zero for both values marks the case that gets plain text instead of a header.
        if (c.uChannels || c.uRate)
            WriteWavHeader(c.szName, c.uChannels, c.uRate);
        else
            std::ofstream(c.szName) << "RIFF and then nothing of a sound";
        log.Take("");
        EXPECT_EQ(m_pLib->Play(2, c.szName, 0, 0, -1, -1), sprNotFound) << c.szName;
        // The second refusal must add no line, since the count below covers both calls.
        EXPECT_EQ(m_pLib->Play(2, c.szName, 0, 0, -1, -1), sprNotFound) << c.szName;
        EXPECT_EQ(log.Take(std::string("Sound file ") + c.szName).size(), 1u) << c.szName;
    }
    // A sound header from the same writer plays, so the refusals above come from the values and
    // not from the writer.
    WriteWavHeader("stereo.wav", 2, 22050);
    EXPECT_EQ(m_pLib->Play(2, "stereo.wav", 0, 0, -1, -1), sprStarted);
}

TEST_F(SoundOutput, VolumesArePercentOfFullScale)
{
    ASSERT_EQ(m_pLib->Play(5, "tone.wav", 0, 0, -1, -1), sprStarted);
    // The mixer fades a change in over its first block.
    const auto settled = [&] {
        Listen(50);
        return Listen(100).Total();
    };
    m_pLib->SetVolume(5, 100);
    EXPECT_EQ(m_pLib->GetVolume(5), 100);
    const double fFull = settled();
    m_pLib->SetVolume(5, 50);
    // Reading back is not exact. On a whole-number scale of 0 to 255, 50 percent becomes 127,
    // which turns back into 49.
    EXPECT_EQ(m_pLib->GetVolume(5), 49);
    EXPECT_NEAR(settled(), fFull / 2, fFull * 0.05);
    m_pLib->SetMasterVolume(0);
    EXPECT_EQ(m_pLib->GetMasterVolume(), 0);
    EXPECT_LT(settled(), kAudible);
    m_pLib->SetMasterVolume(100);
    EXPECT_EQ(m_pLib->GetMasterVolume(), 100);
}

TEST_F(SoundOutput, AChannelOutsideTheRangeIsRefused)
{
    EXPECT_THROW(m_pLib->Play(8, "tone.wav", 0, 0, -1, -1), FMODSound::Exception);
    EXPECT_THROW(m_pLib->Play(-1, "tone.wav", 0, 0, -1, -1), FMODSound::Exception);
    // Only Play throws for a bad channel; IsPlaying and Stop have to tolerate it.
    EXPECT_FALSE(m_pLib->IsPlaying(8));
    m_pLib->Stop(8);
    EXPECT_EQ(m_pLib->GetMaxChannels(), 8);
}

TEST_F(SoundOutput, MoreChannelsThanTheOutputCanOpenAreRefusedWhole)
{
    for (const int32_t iChannels : {FSOUND_MAXCHANNELS + 1, 2000000000}) {
        m_pLib.reset();
        m_pLib = CreateFMODSound(0);
        // Init does not throw on too large a count but leaves no channels at all, so even channel
        // 0 is refused afterwards.
        m_pLib->Init(iChannels, nullptr);
        EXPECT_EQ(m_pLib->GetMaxChannels(), 0) << iChannels;
        EXPECT_THROW(m_pLib->Play(0, "tone.wav", 0, 0, -1, -1), FMODSound::Exception) << iChannels;
    }
    m_pLib.reset();
    m_pLib = CreateFMODSound(0);
    m_pLib->Init(FSOUND_MAXCHANNELS, nullptr);
    EXPECT_EQ(m_pLib->GetMaxChannels(), FSOUND_MAXCHANNELS);
}

TEST_F(SoundOutput, ThePoolLimitsOpenStreamsNotFileLength)
{
    // Room for the records and one buffer of one mono stream.
    Open(20000);
    WriteWav("long.wav", {{10000, true}});
    ASSERT_EQ(m_pLib->Play(0, "long.wav", 0, 0, -1, -1), sprStarted);
    // The first stream holds the pool's only buffer, so a file that exists is still reported as
    // not found.
    EXPECT_EQ(m_pLib->Play(1, "tone.wav", 0, 0, -1, -1), sprNotFound);
    EXPECT_GT(Listen(9500).Total(), kAudible);
    EXPECT_TRUE(m_pLib->IsPlaying(0));
    // Listening has now covered about 9520 plus 743 ms, past the ten seconds of the file.
    Listen(700);
    EXPECT_FALSE(m_pLib->IsPlaying(0));
}

} // namespace
