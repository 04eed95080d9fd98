// The layer's own frame drawn by the GL back end offscreen at 256 × 256:
// solid shapes land on exactly their pixels, image slices from the atlas
// show their texels one to one, clipping and blending against goldens.
#include <gtest/gtest.h>

#include <cstring>

#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilNineSlice.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"
#include "tests/GFX/UI/UiLayerFixture.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {

// Side of the square back buffer, and also the row length used to index a picture read back from
// it.
constexpr uint32_t kSide = 256;
// Colour the frame starts from, so an untouched pixel can be recognised by it.
constexpr uint32_t kBlack = 0xFF000000u;

// Starts the layer on the GL device and gives the tests one call that renders what they queued and
// returns the pixels. A test queues its commands first, then calls DrawFrame, then checks the
// picture.
class UilRenderGL : public UiLayerFixture {
protected:
    void SetUp() override
    {
        StartLayer("gl", kSide);
        // If the layer did not start, there may be no device to set states on.
        if (!m_bStarted) return;
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    }

    // One frame of the layer over black, and the back buffer it left.
    std::vector<uint32_t> DrawFrame()
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        EXPECT_EQ(m_pDevice->BeginScene(), D3D_OK);
        // The layer draws its batches here, so the call has to stand between BeginScene and
        // EndScene.
        Frame();
        EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pBack);
        pBack->Release();
        std::vector<uint32_t> picture(kSide * kSide);
        // A function that returns a value cannot use ASSERT, so a short read is only reported and
        // the copy below is limited to the bytes there are.
        EXPECT_GE(bytes.size(), picture.size() * 4);
        std::memcpy(picture.data(), bytes.data(), std::min(bytes.size(), picture.size() * 4));
        return picture;
    }
};

uint32_t At(const std::vector<uint32_t>& picture, int32_t x, int32_t y)
{
    // Alpha is forced to 255, so the checks compare colour only.
    return picture[size_t(y) * kSide + size_t(x)] | 0xFF000000u;
}

TEST_F(UilRenderGL, SolidShapesClippedAndBlended)
{
    Queue([] {
        DrawSolidRect(0xFFFF0000, Rect(10, 12, 90, 40));
        DrawSolidRect(0xFF0000FF, Rect(120, 10, 240, 70));
        DrawSolidRect(0x80FFFFFF, Rect(150, 30, 200, 110));  // half white, over blue and black
        SetClipRect(Rect(20, 100, 100, 200));
        DrawSolidTriangle(0xFF00FF00, BAS::Point(0, 120), BAS::Point(128, 250), BAS::Point(60, 90));
        DrawLine(0xFFFFFF00, BAS::Point(0, 150), BAS::Point(255, 150));
    });
    const std::vector<uint32_t> picture = DrawFrame();
    // This region holds the red rectangle alone, the next shape starting at x = 120, so the
    // colours can be compared exactly.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 110; ++x) {
            const bool bInside = x >= 10 && x < 90 && y >= 12 && y < 40;
            ASSERT_EQ(At(picture, x, y), bInside ? 0xFFFF0000u : kBlack) << x << "," << y;
        }
    // The pixel lies in both the blue and the half-white rectangle: 0x80 white adds about 0x80 to
    // red and green, while blue is full already. The pixel at y = 90 is below the blue one and
    // blends with black.
    EXPECT_PRED2(NearColour, At(picture, 160, 50), 0xFF8080FFu) << "half white over blue";
    EXPECT_PRED2(NearColour, At(picture, 160, 90), 0xFF808080u) << "half white over black";
    // The triangle itself covers this pixel, so only the clip box starting at x = 20 keeps it
    // black.
    EXPECT_EQ(At(picture, 10, 125), kBlack) << "left of the clip box";
    EXPECT_EQ(At(picture, 50, 140), 0xFF00FF00u);
    EXPECT_EQ(At(picture, 110, 240), kBlack) << "below and right of the clip box";
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-shapes.argb", 2, kSide);
}

// Every texel of the 16 × 16 panel its own colour, and bright.
uint32_t PanelTexel(int32_t x, int32_t y)
{
    // Red and green run from 15 to 255 over the 16 columns and rows, so no texel is black like the
    // background. Coordinates must stay below 16, as 16 * 16 + 15 = 271 would spill into the next
    // channel.
    return 0xFF000000u | uint32_t(x * 16 + 15) << 16 | uint32_t(y * 16 + 15) << 8 | uint32_t((x + y) % 2 * 0xC0);
}

TEST_F(UilRenderGL, NineSlicesShowTheirImagesTexelForTexel)
{
    MakeFile("ui/panel.png", PixelsPng(16, 16, PanelTexel));
    const BAS::Box centre = Rect(4, 4, 12, 12);
    // The middle is 42 x 33 pixels for a tile of 8 x 8, so the last column of tiles is 2 pixels
    // wide and the last row 1 pixel high.
    const BAS::Box tiled = Rect(20, 20, 70, 61);
    Queue([&] {
        const int32_t iImage = GetImageIndex("ui/panel.png");
        // SliceFrame reports the source first while QueueImageCommand takes the destination first,
        // so the two are swapped here.
        const auto queue = [&](const BAS::Box& source, const BAS::Box& dest) { QueueImageCommand(iImage, dest, source); };
        SliceFrame({BAS::Point(16, 16), tiled, centre, false, false}, queue);
        SliceFrame({BAS::Point(16, 16), Rect(100, 20, 230, 100), centre, true, false}, queue);
        SliceFrame({BAS::Point(16, 16), Rect(20, 130, 120, 230), centre, false, true}, queue);
    });
    const std::vector<uint32_t> picture = DrawFrame();
    // Corners as they are, edges and centre repeating the centre's texels.
    const auto texel = [](int32_t p, int32_t iMin, int32_t iMax, int32_t iBorderMin, int32_t iCentreMax) {
        // Works out, along one axis, which texel a pixel should show. For x from 20 to 70 the
        // middle is 24..66: x = 50 repeats the centre and gives 4 + 26 % 8 = 6, and x = 67 is in
        // the far border and gives 12 + 1 = 13.
        const int32_t iInnerMin = iMin + iBorderMin, iInnerMax = iMax - (16 - iCentreMax);
        if (p < iInnerMin) return p - iMin;
        if (p >= iInnerMax) return iCentreMax + (p - iInnerMax);
        return iBorderMin + (p - iInnerMin) % (iCentreMax - iBorderMin);
    };
    // Only the tiled frame is checked texel by texel; the stretched one is left to the golden
    // picture.
    for (int32_t y = tiled.min.y; y < tiled.max.y; ++y)
        for (int32_t x = tiled.min.x; x < tiled.max.x; ++x) {
            const int32_t sx = texel(x, tiled.min.x, tiled.max.x, centre.min.x, centre.max.x);
            const int32_t sy = texel(y, tiled.min.y, tiled.max.y, centre.min.y, centre.max.y);
            ASSERT_EQ(At(picture, x, y), PanelTexel(sx, sy)) << x << "," << y;
        }
    // The max edge is exclusive, so x = 70 is the first column outside.
    EXPECT_EQ(At(picture, 70, 30), kBlack) << "nothing right of the frame";
    EXPECT_EQ(At(picture, 70, 180), kBlack) << "the hollow frame's centre is empty";
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-nine-slices.argb", 2, kSide);
}

// Too large for the atlas (24 × 16 here), drawn from a texture of its own,
// half of it cut away by the clip box.
TEST_F(UilRenderGL, AnImageOfItsOwnShowsItsTexelsInsideTheClipBox)
{
    // The pattern repeats every 16 texels because PanelTexel only takes coordinates below 16.
    MakeFile("ui/large.png", PixelsPng(40, 40, [](int32_t x, int32_t y) { return PanelTexel(x % 16, y % 16); }));
    Queue([] {
        SetClipRect(Rect(0, 0, 120, 256));
        QueueImageCommand(GetImageIndex("ui/large.png"), Rect(100, 50, 140, 90), Rect(0, 0, 40, 40));
    });
    const std::vector<uint32_t> picture = DrawFrame();
    // One image makes one batch, and its kind shows that it was drawn as a textured rectangle.
    ASSERT_EQ(GetBatches().size(), 1u);
    EXPECT_EQ(GetBatches()[0].uKind, kTexturedRect);
    // The clip box ends at x = 120, half way through the image. The visible half must keep its
    // scale: x = 119 still shows column 19 % 16 = 3 of the pattern, not a squeezed picture.
    for (int32_t y = 50; y < 90; ++y)
        for (int32_t x = 100; x < 140; ++x)
            ASSERT_EQ(At(picture, x, y), x < 120 ? PanelTexel((x - 100) % 16, (y - 50) % 16) : kBlack) << x << "," << y;
}

} // namespace
