#include "GFX/UI/gfxCourierText.h"

#include <cmath>
#include <string>

#include "tests/GFX/UI/CourierFixture.h"

using namespace GFX;

namespace {

class CourierText_ : public CourierFixture {
protected:
    void SetUp() override
    {
        StartCourier("recording");
        RecordLabels();
    }

    // The label's draws since the last look.
    std::vector<LabelDraw> Draw()
    {
        m_labels.clear();
        CourierText::Render();
        return m_labels;
    }
};

constexpr float kPixel = 2.0f / 64.0f;  // one pixel in normalised device units

TEST_F(CourierText_, ALabelIsCentredOnItsSnappedPointInTheCellOfEachCharacter)
{
    CourierText::BeginFrame(m_view);
    CourierText::AddLabel({0.3f * kPixel, 0.0f, 0.25f}, "A");
    const std::vector<LabelDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    const LabelDraw& d = draws[0];
    // Pixel 32 of both axes, moved back half a pixel.
    EXPECT_FLOAT_EQ(d.afPosition[0], -0.5f * kPixel);
    EXPECT_FLOAT_EQ(d.afPosition[1], -0.5f * kPixel);
    EXPECT_FLOAT_EQ(d.afPosition[2], 0.25f);
    EXPECT_FLOAT_EQ(d.afPosition[3], 1.0f);
    for (float f : d.afColour) EXPECT_EQ(f, 1.0f);
    // "A" is cell 33: column 3, row 3 of 10 x 17 texels in a 100 x 68 image;
    // on screen 10 x 17 pixels, half a pixel up for its one line.
    ASSERT_EQ(d.VertexCount(), 6u);
    const float fLeft = -5.0f * kPixel, fTop = 8.5f * kPixel + 0.5f * kPixel;
    const struct {
        float x, y, u, v;
    } corners[] = {{fLeft, fTop, 0.3f, 0.75f},
                   {-fLeft, fTop, 0.4f, 0.75f},
                   {fLeft, fTop - 17 * kPixel, 0.3f, 1.0f},
                   {-fLeft, fTop, 0.4f, 0.75f},
                   {-fLeft, fTop - 17 * kPixel, 0.4f, 1.0f},
                   {fLeft, fTop - 17 * kPixel, 0.3f, 1.0f}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(d.At(i, 0), corners[i].x, 1e-6f) << i;
        EXPECT_NEAR(d.At(i, 1), corners[i].y, 1e-6f) << i;
        EXPECT_NEAR(d.At(i, 3), corners[i].u, 1e-6f) << i;
        EXPECT_NEAR(d.At(i, 4), corners[i].v, 1e-6f) << i;
    }
}

TEST_F(CourierText_, LinesAreCentredEachOnItsOwnAndTheBlockOnThePoint)
{
    CourierText::BeginFrame(m_view);
    CourierText::AddLabel({0.0f, 0.0f, 0.5f}, "12\n3");
    const std::vector<LabelDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].VertexCount(), 18u);
    // Two lines: no half pixel, the block from 17 pixels up to 17 down.
    EXPECT_NEAR(draws[0].At(0, 0), -10 * kPixel, 1e-6f);
    EXPECT_NEAR(draws[0].At(0, 1), 17 * kPixel, 1e-6f);
    EXPECT_NEAR(draws[0].At(6, 0), 0.0f, 1e-6f) << "2 follows 1";
    EXPECT_NEAR(draws[0].At(12, 0), -5 * kPixel, 1e-6f) << "3 centred on its own";
    EXPECT_NEAR(draws[0].At(12, 1), 0.0f, 1e-6f);
    EXPECT_NEAR(draws[0].At(16, 1), -17 * kPixel, 1e-6f);
}

// Codes below 32, and codes past the image's 40 cells (or read as negative
// bytes), keep their place but draw nothing.
TEST_F(CourierText_, CharactersWithoutACellKeepTheirPlaceAndDrawNothing)
{
    const struct {
        std::string strText;
        std::vector<float> lefts;  // of the characters drawn, in pixels
    } cases[] = {
        {"1\t2", {-15, 5}}, {"\x01", {}}, {"G", {-5}}, {"H", {}}, {"\xC3\xA9!", {5}}, {" ", {-5}},
    };
    for (const auto& c : cases) {
        CourierText::BeginFrame(m_view);
        CourierText::AddLabel({0.0f, 0.0f, 0.5f}, c.strText.c_str());
        const std::vector<LabelDraw> draws = Draw();
        ASSERT_EQ(draws.size(), c.lefts.empty() ? 0u : 1u) << c.strText;
        std::vector<float> lefts;
        for (size_t i = 0; !draws.empty() && i < draws[0].VertexCount(); i += 6)
            lefts.push_back(std::round(draws[0].At(i, 0) / kPixel));
        EXPECT_EQ(lefts, c.lefts) << c.strText;
    }
}

TEST_F(CourierText_, FarLabelsAreDrawnFirstAndTheFrameStartDropsThem)
{
    // The view looks along +y from y = -10: depth is y + 10.
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    view.m[1][1] = view.m[2][2] = 0.0f;
    view.m[1][2] = view.m[2][1] = 1.0f;
    view.m[3][2] = 10.0f;
    m_view.pContext->SetMatrix(kMatView, view);
    CourierText::BeginFrame(m_view);
    for (const auto& [fY, szText] : {std::pair{0.0f, "1"}, {20.0f, "2"}, {-5.0f, "3"}, {20.0f, "4"}})
        CourierText::AddLabel({0.0f, fY, 0.0f}, szText);
    CourierText::AddLabel({0.0f, 0.0f, 0.0f}, "");
    CourierText::AddLabel({0.0f, 0.0f, 0.0f}, nullptr);
    ASSERT_EQ(CourierText::GetLabels().size(), 4u) << "empty texts add nothing";
    EXPECT_FLOAT_EQ(CourierText::GetLabels()[1].fViewDepth, 30.0f);
    const std::vector<LabelDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 4u);
    // The first vertex's texture corner tells the cell, and so the character.
    std::string strOrder;
    for (const LabelDraw& d : draws)
        strOrder += char(std::lround(d.At(0, 4) * 4.0f) * 10 + std::lround(d.At(0, 3) * 10.0f) + 32);
    EXPECT_EQ(strOrder, "2413") << "far first; equal depths in the order added";

    CourierText::BeginFrame(m_view);
    EXPECT_TRUE(CourierText::GetLabels().empty());
    EXPECT_TRUE(Draw().empty());
}

} // namespace
