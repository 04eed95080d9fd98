// The screenshot request: the check that takes it is fixed when it is made,
// a later request replaces an earlier one, and the tiled screenshot's
// samples carry their offsets.
#include <gtest/gtest.h>

#include "GFX/Engine/gfxScreenshotRequest.h"
#include "GFX/Engine/reRenderVars.h"

using namespace GFX;

namespace {

class ScreenshotRequests : public ::testing::Test {
protected:
    // The variable is global, so a test that leaves it at 1 would change which check takes the
    // requests of the next one.
    void TearDown() override { g_varInterfaceInScreenshot.Set(0); }
    ScreenshotRequest m_request;
};

TEST_F(ScreenshotRequests, TheCheckIsTheOneTheVariableNamedAtTheRequest)
{
    // The expected check follows the first number and ignores the second: {0, 1} is still taken
    // before the interface, {1, 0} still after it.
    const struct {
        int32_t iAtRequest, iLater;
        bool bAfterInterface;
    } cases[] = {{0, 0, false}, {1, 1, true}, {0, 1, false}, {1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iAtRequest << " then " << c.iLater);
        g_varInterfaceInScreenshot.Set(c.iAtRequest);
        EXPECT_EQ(m_request.RequestFile("MyDocuments/a.png"), c.bAfterInterface);
        g_varInterfaceInScreenshot.Set(c.iLater);
        // Asking from the wrong check returns nothing and must leave the request pending for the
        // right one.
        EXPECT_FALSE(m_request.TakeDue(!c.bAfterInterface));
        EXPECT_TRUE(m_request.IsPending());
        const std::optional<Screenshot> shot = m_request.TakeDue(c.bAfterInterface);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->iKind, kScreenshotToFile);
        EXPECT_EQ(shot->strFile, "MyDocuments/a.png");
        EXPECT_FALSE(m_request.IsPending());
        // Taking a request consumes it, so the same check finds nothing the second time.
        EXPECT_FALSE(m_request.TakeDue(c.bAfterInterface));
    }
}

TEST_F(ScreenshotRequests, ALaterRequestReplacesOneNotYetTaken)
{
    m_request.RequestFile("first.jpg");
    // The first request was due at the false check; with the variable now 1 the second is due at
    // the true one, so the empty answer to false shows that the first is gone.
    g_varInterfaceInScreenshot.Set(1);
    m_request.RequestUpsampleSample(1, 0);
    EXPECT_FALSE(m_request.TakeDue(false));
    const std::optional<Screenshot> shot = m_request.TakeDue(true);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->iKind, kScreenshotUpsampleSample);
    EXPECT_EQ(shot->iX, 1);
    EXPECT_EQ(shot->iY, 0);
    // The file name of the replaced request must not survive in the sample that took its place.
    EXPECT_EQ(shot->strFile, "");
    EXPECT_FALSE(m_request.IsPending());
}

} // namespace
