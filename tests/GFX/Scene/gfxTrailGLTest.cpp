// A trail drawn by the bundled effect on the GL back end offscreen, without
// a texture, over a white target: black at its newest row, fading to the
// white behind it at its oldest.
#include <gtest/gtest.h>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Render/reRenderQueue.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/IdentityCameraGL.h"
#include "tests/GFX/Scene/TrailFixture.h"

namespace {

// Spot s posed at time t stands at x = t - 1080 world units, so the samples
// run from left to right in clip space; the first column below, the others above.
class ClipSpaceOwner : public TestOwner {
public:
    void GetSpotPos(int32_t iSpot, BAS::Point& pt, int32_t) override
    {
        pt = BAS::Point(int32_t(m_poses.back()) - 1080, iSpot == 1 ? -50 : 50, 50);
    }
};

class TrailGL : public TrailFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        if (IsSkipped() || HasFatalFailure()) return;
        StartTrails();
        StartIdentityCameraGL(m_context, Device());
    }
    void TearDown() override
    {
        GFX::SetCurrentRenderContext(nullptr);
        TrailFixture::TearDown();
    }

    GFX::RenderContext m_context;
};

TEST_F(TrailGL, FadesFromItsNewestRowToItsOldest)
{
    GFX::g_varMaxTrailLength.Set(17);
    TOK::GameObject& parent = m_pScene->NewParent({"Body", "Trail1", "Trail2"}, false);
    parent.m_pRenderObj = new ClipSpaceOwner;
    GFX::TrailRenderObj& trail = m_pScene->NewTrail(&parent, 1, 17);
    Advance(trail, 1000);
    Advance(trail, 1160);
    ASSERT_EQ(trail.GetRowCount(), 16u) << "from x = -0.7 to 0.8 metres";
    m_queue.SetShaderSlot(GFX::kSlotMain);
    trail.Submit(&m_queue);
    m_queue.FlushOpaque(false);
    ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    // Columns of the 64-pixel target: x = -0.7 at 9.6, 0.8 at 57.6.
    const uint32_t uNewest = BackBufferPixel(Device(), 56, 32) & 0xFF;
    const uint32_t uMiddle = BackBufferPixel(Device(), 33, 32) & 0xFF;
    const uint32_t uOldest = BackBufferPixel(Device(), 11, 32) & 0xFF;
    EXPECT_LT(uNewest, 40u);
    EXPECT_NEAR(int(uMiddle), 128, 40);
    EXPECT_GT(uOldest, 215u);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 33, 4), 0xFFFFFFFFu) << "above the ribbon";
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 62, 32), 0xFFFFFFFFu) << "past its newest row";
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
