// Screenshots from a recording back buffer of known pixels: each format
// written and read back, the frame capture, the upsampled screenshot with
// its samples, sizes and failures, the statistics, and the script
// functions over them.
#include "GFX/Engine/reScreenshots.h"

#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reRenderStatistics.h"
#include "GFX/Engine/gfxScreenshotRequest.h"
#include "GFX/Engine/reRenderScriptFunctions.h"
#include "GFX/Engine/reRenderVars.h"
#include "Platform/D3D9/D3D9Device.h"
#include "tests/BAS/ScopedDiskFolderFS.h"
#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/LogCapture.h"

namespace {

using namespace GFX;

// The sides differ, so swapped width and height or a wrong row length cannot pass for a right
// picture.
constexpr uint32_t kWidth = 4, kHeight = 2;

// Red changes with x and green with y, so a shifted or flipped picture cannot match. Known(1, 1)
// is red 70, green 120, blue 75, or 0xFF46784B. The seed is added to all three channels; red peaks
// at 190 plus the seed, so seeds up to 65 stay inside a byte.
uint32_t Known(uint32_t x, uint32_t y, uint32_t uSeed = 0)
{
    return 0xFF000000u | (x * 60 + 10 + uSeed) << 16 | (y * 100 + 20 + uSeed) << 8 | (x * 30 + y * 40 + 5 + uSeed);
}

// SetUp prepares the script state and the folder but no device: a test calls Start first, with the
// flags and size it needs, then paints, saves and reads the files back.
class Screenshots : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        m_pFolder = std::make_unique<ScopedDiskFolderFS>();
        ASSERT_FALSE(m_pFolder->Root().empty());
        m_root = m_pFolder->Root();
        RegisterRenderScriptFunctions(L);
    }

    void TearDown() override
    {
        // The device goes before the Direct3D object it was made from. The creator is cleared
        // because its lambda holds this fixture's address, which would dangle in the next test.
        m_pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        m_pFolder.reset();
        ConsoleCapture::TearDown();
    }

    void Start(uint32_t uDeviceFlags = kDeviceColour32, uint32_t uWidth = kWidth, uint32_t uHeight = kHeight)
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        // The creator adds a reference for whoever calls it, so the fixture keeps its own until
        // TearDown.
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pDevice = std::make_unique<RenderDevice>();
        // An ASSERT in a helper leaves only the helper: a failed Init is recorded, yet the calling
        // test runs on.
        ASSERT_TRUE(m_pDevice->Init(int32_t(uWidth), int32_t(uHeight), uDeviceFlags, 60));
    }

    // Every pixel of the back buffer cleared to the colour the function gives.
    template <class Colour>
    void Paint(Colour colour)
    {
        // The size is asked for on each call, so after a mode change the whole new back buffer is
        // painted.
        uint32_t uWidth = 0, uHeight = 0;
        m_pDevice->GetRenderTargetSize(0, uWidth, uHeight);
        for (uint32_t y = 0; y < uHeight; ++y)
            for (uint32_t x = 0; x < uWidth; ++x) {
                // The right and bottom edges are exclusive, so this rectangle is one pixel. Clear
                // fills the target that is set at the time.
                const D3DRECT rect{int32_t(x), int32_t(y), int32_t(x + 1), int32_t(y + 1)};
                g_pD3DDevice->Clear(1, &rect, D3DCLEAR_TARGET, colour(x, y), 1.0f, 0);
            }
    }

    std::vector<uint8_t> File(const std::string& strName)
    {
        // A missing file gives an empty vector, not a failure, so the write must be known to have
        // succeeded before a byte is indexed.
        std::ifstream file(m_root / strName, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The pixels of an image file as 0xFFRRGGBB, with its size.
    std::vector<uint32_t> Decoded(const std::string& strName, int& iWidth, int& iHeight)
    {
        const std::vector<uint8_t> bytes = File(strName);
        int iComponents = 0;
        // stb_image returns rows from the top, also for a TGA stored from the bottom, so one index
        // fits each format. Three components are asked for whatever the file holds; the alpha
        // added below is a constant and tells nothing about the file.
        stbi_uc* p = stbi_load_from_memory(bytes.data(), int(bytes.size()), &iWidth, &iHeight, &iComponents, 3);
        if (!p) return {};
        std::vector<uint32_t> pixels(size_t(iWidth) * size_t(iHeight));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | uint32_t(p[3 * i]) << 16 | uint32_t(p[3 * i + 1]) << 8 | p[3 * i + 2];
        stbi_image_free(p);
        return pixels;
    }

    std::unique_ptr<ScopedDiskFolderFS> m_pFolder;
    std::filesystem::path m_root;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<RenderDevice> m_pDevice;
    LogCapture m_log;
};

TEST_F(Screenshots, EachFormatHoldsTheBackBuffer)
{
    Start();
    Paint([](uint32_t x, uint32_t y) { return Known(x, y); });
    // These formats lose nothing, so the pixels must come back exactly. The capitals in one name
    // check that case does not matter.
    for (const char* szName : {"shot.tga", "shot.PNG", "shot.bmp"}) {
        ASSERT_TRUE(m_pDevice->SaveScreenshot(szName)) << szName;
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Decoded(szName, w, h);
        ASSERT_EQ(w, int(kWidth)) << szName;
        ASSERT_EQ(h, int(kHeight)) << szName;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) EXPECT_EQ(pixels[y * kWidth + x], Known(x, y)) << szName;
    }
    // A TGA shot is a plain 24-bit image: header, then rows from the bottom.
    const std::vector<uint8_t> tga = File("shot.tga");
    // 18 header bytes and 4 * 2 * 3 = 24 pixel bytes make 42, which leaves no room for row padding
    // or a footer.
    ASSERT_EQ(tga.size(), 18u + kWidth * kHeight * 3);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[12] | tga[13] << 8, int(kWidth));
    EXPECT_EQ(tga[16], 24);
    // The first stored pixel is the left one of the bottom row, Known(0, 1): blue 45, green 120,
    // red 10 in that byte order, read here as 0x0A782D.
    EXPECT_EQ(tga[18] | tga[19] << 8 | tga[20] << 16, int(Known(0, 1) & 0xFFFFFF));
}

TEST_F(Screenshots, JpegKeepsTheColoursCloseAndUnknownNamesWriteNothing)
{
    Start(kDeviceColour32, 16, 16);
    // Three flat areas whose borders lie on multiples of 8, as JPEG blocks do, which keeps the
    // loss inside them small. The pixels compared below lie away from the borders.
    Paint([](uint32_t x, uint32_t y) { return x < 8 ? (y < 8 ? 0xFFC02010u : 0xFF10C020u) : 0xFF2010C0u; });
    ASSERT_TRUE(m_pDevice->SaveScreenshot("shot.JPG"));
    // The decoder accepts other formats too, so it is this first byte of a JPEG stream that tells
    // the extension was obeyed.
    EXPECT_EQ(File("shot.JPG")[0], 0xFF);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Decoded("shot.JPG", w, h);
    ASSERT_EQ(w, 16);
    for (const auto& [x, y, colour] : {std::tuple{2, 2, 0xC02010u}, {3, 12, 0x10C020u}, {12, 5, 0x2010C0u}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(pixels[size_t(y * 16 + x)] >> (8 * c) & 0xFF), int(colour >> (8 * c) & 0xFF), 8);

    // An unsupported extension, none at all, an extension without a name, and the long spelling:
    // each is refused with one log line, hence the four counted below.
    for (const char* szName : {"a.gif", "shot", ".png", "x.jpeg"}) {
        EXPECT_FALSE(m_pDevice->SaveScreenshot(szName)) << szName;
        EXPECT_FALSE(std::filesystem::exists(m_root / szName)) << szName;
    }
    EXPECT_EQ(m_log.Take("Please specify one of *.png, *.tga or *.jpg for screenshot file name").size(), 4u);
    EXPECT_EQ(ShotFormatOf("x.Bmp"), ShotFormat::eBmp);
}

TEST_F(Screenshots, TheCaptureIsTheFrameAsX8R8G8B8WhateverTheBackBuffer)
{
    for (uint32_t uFlags : {kDeviceColour32, kDeviceColour16}) {
        // The second round needs a new device, and Start overwrites m_pD3D, so the old reference
        // is released first, after its device. On the first round both are null.
        m_pDevice.reset();
        if (m_pD3D) m_pD3D->Release();
        Start(uFlags);
        // Colours a 16-bit buffer keeps exactly: each channel 0 or 255.
        static constexpr uint32_t kOthers[kWidth] = {0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00};
        // Red stands at (0, 0) and (1, 1), the column's colour elsewhere, so mixed-up rows or
        // columns would show.
        Paint([](uint32_t x, uint32_t y) { return x == y ? 0xFFFF0000u : 0xFF000000u | kOthers[x]; });
        m_pDevice->CaptureFrame();
        const FrameCapture& capture = m_pDevice->GetFrameCapture();
        ASSERT_EQ(capture.uWidth, kWidth);
        ASSERT_EQ(capture.uHeight, kHeight);
        ASSERT_EQ(capture.bytes.size(), size_t(kWidth * kHeight * 4));
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint32_t uPixel;
                std::memcpy(&uPixel, &capture.bytes[(y * kWidth + x) * 4], 4);
                // The top byte of X8R8G8B8 carries no colour, so it is masked out of the
                // comparison.
                EXPECT_EQ(uPixel & 0xFFFFFF, x == y ? 0xFF0000u : kOthers[x]) << uFlags;
            }
    }
}

TEST_F(Screenshots, UpsampledSamplesInterleaveAverageAndDivide)
{
    Start();
    // A sample is taken from the back buffer as it stands, so painting must come before each
    // AddUpsampleSample.
    auto sample = [&](int32_t sx, int32_t sy, uint32_t uSeed) {
        Paint([&](uint32_t x, uint32_t y) { return Known(x, y, uSeed); });
        m_pDevice->AddUpsampleSample(sx, sy);
    };
    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(2));
    // Indexed [sy][sx]. The mean of the four is 12 exactly, so the averaged picture below can be
    // compared without rounding.
    const uint32_t seeds[2][2] = {{0, 8}, {16, 24}};
    for (int32_t sy = 0; sy < 2; ++sy)
        for (int32_t sx = 0; sx < 2; ++sx) sample(sx, sy, seeds[sy][sx]);
    sample(2, 0, 100); // offsets outside 0..F-1 are ignored
    sample(-1, 1, 100);
    ASSERT_TRUE(m_pDevice->EndUpsampledScreenshot("big.png.tga", 1, 1));
    EXPECT_FALSE(m_pDevice->IsUpsampling());
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = Decoded("big.png.tga", w, h);
    ASSERT_EQ(w, int(2 * kWidth));
    ASSERT_EQ(h, int(2 * kHeight));
    // Output pixel (x, y) is back buffer pixel (x / 2, y / 2) of sample (x % 2, y % 2). Output (3,
    // 2), for example, is pixel (1, 1) of sample (1, 0) with seed 8: red 78, green 128, blue 83.
    for (uint32_t y = 0; y < 2 * kHeight; ++y)
        for (uint32_t x = 0; x < 2 * kWidth; ++x)
            EXPECT_EQ(pixels[y * 2 * kWidth + x], Known(x / 2, y / 2, seeds[y % 2][x % 2])) << x << "," << y;

    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(2));
    for (int32_t sy = 0; sy < 2; ++sy)
        for (int32_t sx = 0; sx < 2; ++sx) sample(sx, sy, seeds[sy][sx]);
    // These arguments give a picture of the window's own size, each pixel the mean of its four
    // samples: seeds 0 + 8 + 16 + 24 = 48, over 4 is 12.
    ASSERT_TRUE(m_pDevice->EndUpsampledScreenshot("small.tga", 4, 0));
    pixels = Decoded("small.tga", w, h);
    ASSERT_EQ(w, int(kWidth));
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) EXPECT_EQ(pixels[y * kWidth + x], Known(x, y, 12));

    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(1));
    sample(0, 0, 0);
    // A second sample at the same offset adds to the first instead of replacing it. The final
    // argument 2 divides the sum, so seeds 0 and 10 come out as 5.
    sample(0, 0, 10);
    ASSERT_TRUE(m_pDevice->EndUpsampledScreenshot("two.tga", 1, 2));
    pixels = Decoded("two.tga", w, h);
    ASSERT_EQ(w, int(kWidth));
    EXPECT_EQ(pixels[kWidth + 1], Known(1, 1, 5));
}

TEST_F(Screenshots, AnUpsampledScreenshotSurvivesWhatGoesWrong)
{
    Start();
    EXPECT_FALSE(m_pDevice->EndUpsampledScreenshot("none.tga", 1, 1)); // never begun
    EXPECT_FALSE(std::filesystem::exists(m_root / "none.tga"));
    EXPECT_FALSE(m_pDevice->BeginUpsampledScreenshot(0));
    // 65535 / 4 + 1 = 16384, and 16384 * 4 = 65536 is the first width above 65535.
    EXPECT_FALSE(m_pDevice->BeginUpsampledScreenshot(65535 / kWidth + 1));
    EXPECT_FALSE(m_pDevice->IsUpsampling());

    // A frame of another size is no sample of this screenshot.
    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(1));
    m_pDevice->SetModeChangeAllowed(true);
    ASSERT_TRUE(m_pDevice->ChangeMode(false, 0, 2 * kWidth, kHeight, 32, 60));
    // White would show in the file if any of this frame reached the sums. The file keeps the width
    // from Begin, 4 and not 8, and its pixel stays black.
    Paint([](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    m_pDevice->AddUpsampleSample(0, 0);
    ASSERT_TRUE(m_pDevice->EndUpsampledScreenshot("resized.tga", 1, 1));
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Decoded("resized.tga", w, h);
    ASSERT_EQ(w, int(kWidth));
    EXPECT_EQ(pixels[0], 0xFF000000u);

    // A file that cannot be written frees the buffer and the lock all the same.
    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(1));
    EXPECT_FALSE(m_pDevice->EndUpsampledScreenshot("no/such/folder/x.tga", 1, 1));
    EXPECT_FALSE(m_pDevice->IsUpsampling());
    bool bLocked = false;
    // Another thread must take the lock, since the thread that held it might be let in again. Were
    // it still held, join would not return. bLocked is read only after the join, so it needs no
    // guard.
    std::thread([&] {
        BAS::ScopedLock lock(&RenderDevice::Lock());
        bLocked = true;
    }).join();
    EXPECT_TRUE(bLocked);
    // A new screenshot can begin after the failed one, and Cancel ends it without a file name.
    ASSERT_TRUE(m_pDevice->BeginUpsampledScreenshot(1));
    m_pDevice->CancelUpsampledScreenshot();
    EXPECT_FALSE(m_pDevice->IsUpsampling());
}

TEST_F(Screenshots, AFailedShotWriteIsReported)
{
    Start();
    // The extension is accepted here, so the failure comes from the missing folder, and the log
    // repeats the name as given.
    EXPECT_FALSE(m_pDevice->SaveScreenshot("no/such/folder/x.png"));
    EXPECT_EQ(m_log.Take("Cannot write the image file 'no/such/folder/x.png'").size(), 1u);
    EXPECT_FALSE(m_pDevice->SaveRenderTarget(0, "x.png")) << "the back buffer has no colour texture";
    EXPECT_FALSE(m_pDevice->SaveRenderTarget(99, "x.png"));
}

TEST_F(Screenshots, ARenderTargetIsWrittenFromItsTexture)
{
    Start();
    RenderTargetDesc desc;
    desc.uColourWidth = 2, desc.uColourHeight = 2;
    desc.colourFormat = D3DFMT_X8R8G8B8;
    desc.strName = "Small";
    const int32_t iTarget = m_pDevice->CreateRenderTarget(desc);
    // Index 0 is the back buffer, so a created target must lie above it.
    ASSERT_GT(iTarget, 0);
    m_pDevice->SetRenderTarget(iTarget);
    // With no rectangles the whole of the target just set is cleared; pixels[3] below is the last
    // of its 2 x 2 pixels.
    g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    ASSERT_TRUE(m_pDevice->SaveRenderTarget(iTarget, "target.BMP"));
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Decoded("target.BMP", w, h);
    ASSERT_EQ(w, 2);
    EXPECT_EQ(pixels[3], 0xFF336699u);
    EXPECT_FALSE(m_pDevice->SaveRenderTarget(iTarget, "target.gif"));
}

TEST_F(Screenshots, StatisticsAreFramesAveragesOfThePeriod)
{
    Start();
    auto frames = [&](int iFrames) {
        for (int f = 0; f < iFrames; ++f) {
            m_pDevice->BeginScene();
            // One draw of 124 vertices and 249 of 164 make 40960 = 40 * 1024; 250 * 512 triangles
            // make 128000 = 125 * 1024. A kilo is therefore 1024 here, and the averages come out
            // whole.
            for (int i = 0; i < 250; ++i) m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, i ? 164 : 124, 512);
            m_pDevice->EndScene();
            m_pDevice->OnFrame();
        }
    };
    Run("a, b, c = GetRenderStatistics()");
    EXPECT_EQ(Global("a") + Global("b") + Global("c"), "000");
    frames(100);
    const FrameAverages averages = GetFrameAverages(*m_pDevice);
    EXPECT_EQ(averages.iDrawCalls, 250);
    EXPECT_EQ(averages.iKiloPrimitives, 125);
    EXPECT_EQ(averages.iKiloVertices, 40);
    Run("a, b, c = GetRenderStatistics()");
    EXPECT_EQ(Global("a") + "," + Global("b") + "," + Global("c"), "250,125,40");

    std::string strText;
    // 100 frames in 2 seconds are 50 fps and 20 ms, and 25000 draws give 12500 a second. Triangles
    // are 12800000 / 2 / 1048576 = 6.10 and vertices 4096000 / 2 / 1048576 = 1.95, so a mega is
    // 1024 * 1024.
    m_pDevice->GetText(strText, 2.0f, 100);
    EXPECT_EQ(strText, "50.00 fps 20.00 ms 12500.0 DIPs/sec 6.10 MTris/sec 1.95 MVerts/sec\n"
                       "    250.00 DIPs/frame 125.00 KTris/frame 40 KVerts/frame\n");
    m_pDevice->GetText(strText, 0.0f, 0); // the period was ended: nothing counted, no division
    EXPECT_EQ(strText, "0.00 fps 0.00 ms 0.0 DIPs/sec 0.00 MTris/sec 0.00 MVerts/sec\n"
                       "    0.00 DIPs/frame 0.00 KTris/frame 00 KVerts/frame\n");

    RenderTargetDesc desc;
    desc.uColourWidth = 8, desc.uColourHeight = 4;
    desc.uDepthWidth = 8, desc.uDepthHeight = 4, desc.uDepthKind = 1;
    desc.strName = "Shadow";
    m_pDevice->CreateRenderTarget(desc);
    // Setting this global variable adds the list of render targets to the text. It is put back to
    // 0 before the checks, so a failed one cannot leave it on for later tests.
    g_varPrintRT.Set(1);
    frames(1);
    m_pDevice->GetText(strText, 1.0f, 1);
    g_varPrintRT.Set(0);
    // The count takes in the back buffer as well as Shadow. The next search starts from this
    // heading, so the match must lie in the list.
    const size_t uTargets = strText.find("  2 render targets\n");
    ASSERT_NE(uTargets, std::string::npos) << strText;
    EXPECT_NE(strText.find("    Shadow, color=8x4 depth=8x4\n", uTargets), std::string::npos) << strText;
}

TEST_F(Screenshots, TheScriptFunctionsCheckTheirArguments)
{
    Start();
    // Zero, a factor too large (20000 * 4 = 80000 is above 65535) and a string that is no number:
    // none may begin a screenshot.
    Run("BeginUpsampledScreenshot(0) BeginUpsampledScreenshot(20000) BeginUpsampledScreenshot('x')");
    EXPECT_FALSE(m_pDevice->IsUpsampling());
    EXPECT_GE(TakeLines().size(), 3u); // each error with its back-trace
    Run("BeginUpsampledScreenshot(2)");
    EXPECT_TRUE(m_pDevice->IsUpsampling());

    g_varInterfaceInScreenshot.Set(1);
    // The script call leaves a request with the offsets instead of sampling at once. The test
    // takes that request itself, so no sample is ever added to this screenshot.
    Run("AddUpsampledScreenshotSample(1, 0)");
    g_varInterfaceInScreenshot.Set(0);
    const std::optional<Screenshot> sample = GetScreenshotRequest().TakeDue(true);
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->iKind, kScreenshotUpsampleSample);
    EXPECT_EQ(sample->iX, 1);
    EXPECT_EQ(sample->iY, 0);

    // Earlier output is dropped, so the lines found below come from the two refused calls.
    TakeLines();
    // Refused arguments must leave the screenshot in progress, so that the correct call after them
    // can still end it.
    Run("EndUpsampledScreenshot('a.tga', 1, 1, 1) EndUpsampledScreenshot(5)");
    EXPECT_TRUE(m_pDevice->IsUpsampling());
    EXPECT_FALSE(TakeLines().empty());
    // The last argument may be left out. Factor 2 makes 8 pixels across, and the 2 given here
    // brings the file back to 4.
    Run("EndUpsampledScreenshot('a.tga', 2)");
    EXPECT_FALSE(m_pDevice->IsUpsampling());
    int w = 0, h = 0;
    Decoded("a.tga", w, h);
    EXPECT_EQ(w, int(kWidth));
    Run("BeginUpsampledScreenshot(1) CancelUpsampledScreenshot()");
    EXPECT_FALSE(m_pDevice->IsUpsampling());
}

} // namespace
