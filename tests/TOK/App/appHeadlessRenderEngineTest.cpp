/*
 * Checks how the engine without graphics paces its frames and drops screenshot requests. Tick
 * source and sleep function are replaced by a counter that moves only when the engine sleeps or a
 * test adds to it, so waits can be compared exactly and no real time passes.
 */
#include "TOK/App/appHeadlessRenderEngine.h"

#include <gtest/gtest.h>

#include "Platform/Clock/Sleep.h"
#include "Platform/Clock/TickCount.h"
#include "tests/TOK/LogCapture.h"

namespace {

uint32_t s_uTick = 0;
uint32_t s_uSlept = 0;

// The clock runs only as the engine sleeps, or as the test moves it.
class HeadlessFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_uTick = 50000;
        s_uSlept = 0;
        Platform::SetTickSource([] { return s_uTick; });
        Platform::SetSleepFunction([](uint32_t uMs) {
            s_uTick += uMs;
            s_uSlept += uMs;
        });
    }

    void TearDown() override
    {
        // Both hooks are process-wide, so the real ones are restored for later tests.
        Platform::SetSleepFunction(nullptr);
        Platform::SetTickSource(nullptr);
    }

    TOK::CHeadlessRenderEngine m_engine;
};

TEST_F(HeadlessFrames, SixtyFramesTakeASecond)
{
    // The first frame only sets the start. Sixty waits of 16 would sum to 960, so reaching 1000
    // means the fraction of 1000 / 60 is carried along.
    m_engine.RenderFrame(0);
    for (int i = 0; i < 60; ++i)
        m_engine.RenderFrameWithoutRealm();
    EXPECT_EQ(s_uSlept, 1000u);
    EXPECT_NEAR(m_engine.GetFrameTime(), 1.0f / 60, 0.001f);
}

TEST_F(HeadlessFrames, FramesThatTakeLongerWaitNoMoreAndDoNotCatchUp)
{
    m_engine.RenderFrame(0);
    s_uTick += 10;
    m_engine.RenderFrame(0);
    // 10 of the 16 have already passed, so 6 are left to sleep.
    EXPECT_EQ(s_uSlept, 6u);
    s_uTick += 500;
    m_engine.RenderFrame(0);
    m_engine.RenderFrame(0);
    // The late frame does not sleep, and the next waits a full 16 instead of hurrying to make up
    // the 500.
    EXPECT_EQ(s_uSlept, 6u + 16u);
    EXPECT_NEAR(m_engine.GetFrameTime(), 0.016f, 0.0005f);
}

TEST_F(HeadlessFrames, AScreenshotRequestIsDroppedByTheNextFrameWithOneLine)
{
    LogCapture log;
    EXPECT_TRUE(m_engine.IsScreenshotWritten());
    EXPECT_FALSE(m_engine.RequestScreenshot("MyDocuments/shot0000.jpg"));
    EXPECT_FALSE(m_engine.IsScreenshotWritten());
    m_engine.RenderFrameWithoutRealm();
    EXPECT_TRUE(m_engine.IsScreenshotWritten());
    m_engine.RequestScreenshot("b.png");
    m_engine.RenderFrame(0);
    // The second frame finds no request left and logs nothing, so two requests give two lines.
    m_engine.RenderFrame(0);
    EXPECT_TRUE(m_engine.IsScreenshotWritten());
    const std::vector<std::string> lines = log.Take("Screenshot dropped");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("GFX"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("MyDocuments/shot0000.jpg"), std::string::npos);
    EXPECT_NE(lines[1].find("b.png"), std::string::npos);
}

} // namespace
