/*
 * Checks the Bink functions against clips written on the spot, with a hand-driven clock in place
 * of the system tick. The Video fixture installs the clock, opens clips and closes them again,
 * while OwnPlanes receives the decoded picture and reads the frame number back out of it. Timing
 * tests move g_uTick and call Step; other tests call the decode functions directly and so do not
 * depend on time. VideoSound adds a loopback sound device whose mix is rendered on request and
 * measured.
 */
#include "Platform/Video/Video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Clock/TickCount.h"
#include "Platform/FSound/SoundDevice.h"
#include "tests/BAS/TempFolder.h"
#include "tests/Platform/Video/TestClip.h"

namespace {

uint32_t g_uTick = 0;
uint32_t FakeTick() { return g_uTick; }

// Planes the test owns, registered as both frame buffers.
struct OwnPlanes {
    std::vector<uint8_t> y, cr, cb;
    BinkFrameBuffers info;

    // The registered pointers lead into the vectors, so these must not be resized afterwards and
    // must outlive the last decode. Both buffers share the same planes, so Shown finds the newest
    // picture whichever buffer it went to.
    explicit OwnPlanes(BinkVideo* pVideo)
    {
        BinkGetFrameBuffersInfo(pVideo, &info);
        y.resize(size_t(info.uYWidth) * info.uYHeight);
        cr.resize(size_t(info.uCWidth) * info.uCHeight);
        cb.resize(cr.size());
        for (BinkFrameBuffer& b : info.buffers) {
            b.y = {true, y.data(), info.uYWidth};
            b.cr = {true, cr.data(), info.uCWidth};
            b.cb = {true, cb.data(), info.uCWidth};
        }
        BinkRegisterFrameBuffers(pVideo, &info);
    }
    // The frame number the pattern codes, 0 when the planes disagree.
    uint32_t Shown() const
    {
        // Frame 5 has 5 at the first sample, 10 at column 3 of row 1, Cb 133 and Cr 250. Chroma is
        // read at its far end, so planes left from different frames give 0. The picture must be at
        // least 4 wide and 2 high.
        const uint32_t n = y[0];
        const bool bAgrees = y[size_t(info.uYWidth) + 3] == TestClip::PatternY(n, 3, 1) &&
                             cb.back() == TestClip::PatternCb(n) && cr.back() == TestClip::PatternCr(n);
        return bAgrees ? n : 0;
    }
};

class Video : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        g_uTick = 1000;
        Platform::SetTickSource(FakeTick);
    }
    // The tick source and the sound system outlive a test, so both are put back for the tests that
    // follow.
    void TearDown() override
    {
        for (BinkVideo* p : m_open)
            BinkClose(p);
        Platform::SetTickSource(nullptr);
        BinkSetSoundSystem(BinkSoundOutput::None);
        TempFolder::TearDown();
    }
    // Null when the clip could not be written or not opened. TearDown closes what was opened, so a
    // test that closes a video itself must take it out of m_open.
    BinkVideo* Open(const char* szName, const TestClip::Options& options = {})
    {
        if (!TestClip::Write(szName, options))
            return nullptr;
        BinkVideo* p = BinkOpen(szName, BINK_OPEN_CALLER_BUFFERS);
        if (p)
            m_open.push_back(p);
        return p;
    }
    // The player's step: decode what is due, catching up on skipped frames.
    static void Step(BinkVideo* p)
    {
        if (BinkWait(p))
            return;
        BinkDoFrame(p);
        while (BinkShouldSkip(p)) {
            BinkNextFrame(p);
            BinkDoFrame(p);
        }
        // Moving on after the last decode leaves the video on the frame that BinkWait holds back
        // until its time.
        BinkNextFrame(p);
    }
    std::vector<BinkVideo*> m_open;
};

TEST_F(Video, SummaryAndBuffersDescribeTheClip)
{
    BinkVideo* p = Open("clip.mkv", {.iWidth = 15, .iHeight = 9, .iFrames = 12, .iRate = 25});
    ASSERT_NE(p, nullptr);
    BinkSummary summary;
    BinkGetSummary(p, &summary);
    EXPECT_EQ(summary.uWidth, 15u);
    EXPECT_EQ(summary.uHeight, 9u);
    EXPECT_EQ(summary.uFrameCount, 12u);
    EXPECT_EQ(double(summary.uFrameRate) / summary.uFrameRateDiv, 25.0);
    BinkFrameBuffers info;
    BinkGetFrameBuffersInfo(p, &info);
    EXPECT_EQ(info.uCount, 2u);
    // Both sides of 15 x 9 are odd, and halving them rounds up to 8 x 5.
    EXPECT_EQ(info.uCWidth, 8u);
    EXPECT_EQ(info.uCHeight, 5u);
    EXPECT_TRUE(info.buffers[1].cb.bAllocate);
    EXPECT_FALSE(info.buffers[1].alpha.bAllocate);
    EXPECT_EQ(BinkGetCurrentFrame(p), 1u);
}

TEST_F(Video, NamesAreFoundInAnyCaseWithEitherSlash)
{
    std::filesystem::create_directories("Movies");
    ASSERT_TRUE(TestClip::Write("Movies/Intro.mkv"));
    for (const char* szName : {"Movies/Intro.mkv", "movies\\INTRO.MKV", "./MOVIES/intro.mkv"}) {
        BinkVideo* p = BinkOpen(szName, BINK_OPEN_CALLER_BUFFERS);
        EXPECT_NE(p, nullptr) << szName;
        BinkClose(p);
    }
}

TEST_F(Video, RefusedFilesDoNotOpen)
{
    MakeFile("text.mkv", "not a video at all, only words");
    // Asserting that the clips were written keeps one that was never made from passing as refused.
    // 4098 is refused in either direction, while a width of 4096 opens.
    ASSERT_TRUE(TestClip::Write("wide.mkv", {.iWidth = 4098, .iHeight = 2, .iFrames = 1}));
    ASSERT_TRUE(TestClip::Write("tall.mkv", {.iWidth = 2, .iHeight = 4098, .iFrames = 1}));
    ASSERT_TRUE(TestClip::Write("edge.mkv", {.iWidth = 4096, .iHeight = 2, .iFrames = 1}));
    EXPECT_EQ(BinkOpen("missing.mkv", 0), nullptr);
    EXPECT_EQ(BinkOpen("text.mkv", 0), nullptr);
    EXPECT_EQ(BinkOpen("wide.mkv", 0), nullptr);
    EXPECT_EQ(BinkOpen("tall.mkv", 0), nullptr);
    EXPECT_EQ(BinkOpen(nullptr, 0), nullptr);
    BinkVideo* p = BinkOpen("edge.mkv", 0);
    EXPECT_NE(p, nullptr);
    BinkClose(p);
}

TEST_F(Video, GotoDecodesThatFrameInEitherDirection)
{
    BinkVideo* p = Open("clip.mkv");
    ASSERT_NE(p, nullptr);
    OwnPlanes planes(p);
    // The order covers a step to the next frame (5, 6), jumps back and forth, the last frame and
    // the first.
    for (uint32_t uFrame : {5u, 6u, 2u, 20u, 1u, 13u}) {
        BinkGoto(p, uFrame, 0);
        ASSERT_TRUE(BinkDoFrame(p));
        EXPECT_EQ(planes.Shown(), uFrame);
    }
    // Numbers out of range are held to the clip's 20 frames: 99 becomes 20 and 0 becomes 1.
    BinkGoto(p, 99, 0);
    EXPECT_EQ(BinkGetCurrentFrame(p), 20u);
    BinkGoto(p, 0, 0);
    EXPECT_EQ(BinkGetCurrentFrame(p), 1u);
}

TEST_F(Video, NextFrameRunsOnAndComesBackToTheFirst)
{
    BinkVideo* p = Open("clip.mkv", {.iFrames = 4});
    ASSERT_NE(p, nullptr);
    OwnPlanes planes(p);
    std::vector<uint32_t> shown;
    for (int i = 0; i < 6; ++i) {
        BinkDoFrame(p);
        shown.push_back(planes.Shown());
        BinkNextFrame(p);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3, 4, 1, 2}));
}

// 10 frames a second: frame k of the clock is due 100 ms after frame k - 1.
TEST_F(Video, FakeTicksStepTheVideoExactly)
{
    BinkVideo* p = Open("clip.mkv");
    ASSERT_NE(p, nullptr);
    OwnPlanes planes(p);
    // The advances add up: 99 ms still shows frame 1, 100 ms frame 2 and 550 ms frame 6. The last
    // step reaches 1700 ms, when frame 18 is due, so one call of Step decodes frames 9 to 18.
    struct Case {
        uint32_t uAdvance;
        uint32_t uShown;
    } steps[] = {{0, 1}, {50, 1}, {49, 1}, {1, 2}, {450, 6}, {49, 6}, {1, 7}, {99, 7}, {1, 8}, {1000, 18}};
    for (const Case& c : steps) {
        g_uTick += c.uAdvance;
        Step(p);
        EXPECT_EQ(planes.Shown(), c.uShown) << "at tick " << g_uTick;
    }
}

TEST_F(Video, PausedTimeDoesNotCount)
{
    BinkVideo* p = Open("clip.mkv");
    ASSERT_NE(p, nullptr);
    OwnPlanes planes(p);
    Step(p);
    BinkPause(p, true);
    g_uTick += 5000;
    EXPECT_TRUE(BinkWait(p));
    EXPECT_FALSE(BinkShouldSkip(p));
    BinkPause(p, false);
    // Frame 1 was shown just before the pause, so after 99 ms of running time frame 2 is still 1
    // ms away, despite the 5000 ms between.
    g_uTick += 99;
    Step(p);
    EXPECT_EQ(planes.Shown(), 1u);
    g_uTick += 1;
    Step(p);
    EXPECT_EQ(planes.Shown(), 2u);
}

TEST_F(Video, TheWholeFrameChangesOncePerDecode)
{
    BinkVideo* p = Open("clip.mkv", {.iWidth = 6, .iHeight = 4});
    ASSERT_NE(p, nullptr);
    OwnPlanes planes(p);
    BinkRect rects[BINK_MAX_RECTS];
    EXPECT_EQ(BinkGetRects(p, 0, rects), 0u);
    BinkDoFrame(p);
    ASSERT_EQ(BinkGetRects(p, 0, rects), 1u);
    EXPECT_EQ(rects[0].iLeft, 0);
    EXPECT_EQ(rects[0].iTop, 0);
    EXPECT_EQ(rects[0].iWidth, 6);
    EXPECT_EQ(rects[0].iHeight, 4);
    EXPECT_EQ(BinkGetRects(p, 0, rects), 0u);
}

TEST_F(Video, UnregisteredPlanesAreSkipped)
{
    BinkVideo* p = Open("clip.mkv");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(BinkDoFrame(p));
}

// The loopback device shows what the source plays.
class VideoSound : public Video {
protected:
    void SetUp() override
    {
        Video::SetUp();
        ASSERT_TRUE(SoundDevice::Open(true, 8000, 4));
    }
    void TearDown() override
    {
        // Videos are closed first, while the device they play on is still open.
        Video::TearDown();
        SoundDevice::Close();
    }
    // The loudest sample of what the next 20 ms mix to, after decoding a
    // few frames of sound.
    static float PeakAfterFrames(BinkVideo* p, int iFrames)
    {
        for (int i = 0; i < iFrames; ++i) {
            BinkDoFrame(p);
            BinkNextFrame(p);
        }
        std::vector<float> mix(160 * 2);
        SoundDevice::Render(mix.data(), 160);
        float fPeak = 0;
        for (float f : mix)
            fPeak = std::max(fPeak, std::fabs(f));
        return fPeak;
    }
};

TEST_F(VideoSound, VolumeScalesTheTrackAndNegativeIsSilence)
{
    BinkSetSoundSystem(BinkSoundOutput::OpenAL);
    const TestClip::Options clip{.iFrames = 30, .bSound = true};
    BinkVideo* pFull = Open("full.mkv", clip);
    ASSERT_NE(pFull, nullptr);
    const float fFull = PeakAfterFrames(pFull, 3);
    EXPECT_GT(fFull, 0.2f);
    BinkClose(pFull);
    // pFull is closed already; if it stayed in the list, TearDown would close it a second time.
    m_open.clear();

    BinkVideo* pHalf = Open("half.mkv", clip);
    BinkSetVolume(pHalf, 0, BINK_FULL_VOLUME / 2);
    EXPECT_NEAR(PeakAfterFrames(pHalf, 3), fFull / 2, fFull * 0.1f);
    BinkSetVolume(pHalf, 0, -100);
    // Plays out the 2240 samples left of the first three frames (3 x 800 less the 160 measured),
    // so the next peak comes from sound decoded at the negative volume.
    SoundDevice::Render(std::vector<float>(8000 * 2).data(), 8000);
    EXPECT_EQ(PeakAfterFrames(pHalf, 3), 0.0f);
}

// Decoding far ahead of playing queues at most about a second of sound.
TEST_F(VideoSound, NoMoreThanASecondWaits)
{
    BinkSetSoundSystem(BinkSoundOutput::OpenAL);
    BinkVideo* p = Open("long.mkv", {.iFrames = 40, .bSound = true});
    ASSERT_NE(p, nullptr);
    // 30 frames carry 24000 samples, or 3 s, far more than may wait. The clip has 40 frames, so
    // decoding does not come back to its start.
    for (int i = 0; i < 30; ++i) {
        BinkDoFrame(p);
        BinkNextFrame(p);
    }
    std::vector<float> mix(10000 * 2);
    SoundDevice::Render(mix.data(), 10000);
    const auto peak = [&](size_t uFrom, size_t uTo) {
        float fPeak = 0;
        for (size_t i = uFrom * 2; i < uTo * 2; ++i)
            fPeak = std::max(fPeak, std::fabs(mix[i]));
        return fPeak;
    };
    EXPECT_GT(peak(8000, 8500), 0.2f) << "a second and a little more is kept";
    EXPECT_EQ(peak(9000, 10000), 0.0f) << "the rest was dropped";
}

TEST_F(VideoSound, NoSoundSystemPlaysSilently)
{
    // No sound system is chosen here: the test relies on the None that TearDown leaves behind,
    // although the clip has a track and the device is open.
    BinkVideo* p = Open("clip.mkv", {.bSound = true});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PeakAfterFrames(p, 3), 0.0f);
}

} // namespace
