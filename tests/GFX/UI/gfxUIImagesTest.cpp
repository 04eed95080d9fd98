/*
 * Requests image files by name, lets an update place them in the atlas, and compares the resulting
 * pixels with a pattern computed from each image's seed. A request yields an index or -1; pixels
 * reach the system-memory atlas, or a texture of the image's own, at the next update. The commands
 * are a list of image indices, and when the atlas runs full the update keeps what they use,
 * renumbers them and returns true. Tests therefore set up files and commands first, update, and
 * only then look at nodes and pixels.
 */
#include "GFX/UI/gfxUIImages.h"

#include <filesystem>

#include "GFX/Engine/reEngine.h"
#include "Platform/D3D9/D3D9Resources.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"

namespace {

using namespace GFX::UIL;

using UIImages = ImageAtlasFixture;

// Names are compared without regard to case, and the stored name is the lower-case one. The file
// is made in lower case and first asked for in mixed case, so the lookup must also find it on a
// file system that tells cases apart.
TEST_F(UIImages, SpellingsOfOneFileShareOneImage)
{
    MakeFile("ui/icon.png", PatternPng(5, 7, 1));
    const int32_t i = GetImageIndex("UI/Icon.PNG");
    ASSERT_GE(i, 0);
    EXPECT_EQ(GetImageIndex("ui/icon.png"), i);
    EXPECT_EQ(GetImageCount(), 1);
    EXPECT_TRUE(IsImageLoaded("ui/ICON.png"));
    EXPECT_FALSE(IsImageLoaded("ui/other.png"));
    EXPECT_EQ(MeasureImage("Ui/Icon.png"), BAS::Box({0, 0}, {5, 7}));
    EXPECT_EQ(GetImage(i).name, "ui/icon.png");
}

TEST_F(UIImages, FilesThatGiveNoImageGiveMinusOne)
{
    // A DDS header takes 128 bytes with its magic number, so the 100-byte case ends inside it and
    // is refused. The full header without any pixels is accepted, because the index and the size
    // need nothing beyond it.
    const std::vector<uint8_t> header = DDSTest::HeaderBytes({D3DFMT_A8R8G8B8, 16, 8, 1});
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        int32_t expected;   // -1, else the width
    } cases[] = {
        {"missing.png", "", -1},
        {"garbage.png", std::string(300, 'x'), -1},
        {"short.dds", std::string(reinterpret_cast<const char*>(header.data()), 100), -1},
        {"empty.png", std::string(), -1},
        {"header.dds", std::string(reinterpret_cast<const char*>(header.data()), header.size()), 16},
    };
    for (const Case& c : cases) {
        // Both missing.png and empty.png have no bytes in the table; the name decides which of
        // them exists as a file of length zero.
        if (!c.bytes.empty() || std::string(c.name) == "empty.png") MakeFile(c.name, c.bytes);
        const int32_t i = GetImageIndex(c.name);
        if (c.expected == -1) {
            EXPECT_EQ(i, -1) << c.name;
            EXPECT_EQ(MeasureImage(c.name), BAS::Box()) << c.name;
        } else {
            ASSERT_GE(i, 0) << c.name;
            EXPECT_EQ(MeasureImage(c.name), BAS::Box({0, 0}, {c.expected, 8})) << c.name;
        }
    }
}

// One row of the limit test: the largest texture side the device reports, the width of the image,
// and whether it is taken.
struct LimitCase {
    uint32_t uDeviceMax;
    int32_t width;
    bool bAccepted;
};

class UIImageLimits : public ImageAtlasFixture, public testing::WithParamInterface<LimitCase> {
protected:
    // The device limit has to be known when the fixture is constructed, so the parameter is read
    // here and not in the test body.
    UIImageLimits() : ImageAtlasFixture(GetParam().uDeviceMax) {}
};

// Two limits are at work. With a device maximum of 16384 the width 8193 is still refused, so 8192
// is a cap of its own; with a device maximum of 64 the device decides. The image is one row high,
// so its height plays no part.
TEST_P(UIImageLimits, SidesAboveTheLimitAreRefusedWithOneLine)
{
    const LimitCase& c = GetParam();
    MakeFile("wide.png", PatternPng(c.width, 1, 2));
    m_log.Take("");
    EXPECT_EQ(GetImageIndex("wide.png") >= 0, c.bAccepted);
    EXPECT_EQ(m_log.Take("refused").size(), c.bAccepted ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, UIImageLimits,
                         testing::Values(LimitCase{16384, 8192, true}, LimitCase{16384, 8193, false},
                                         LimitCase{64, 64, true}, LimitCase{64, 65, false}));

// Each side is checked by itself: 32 x 32 still fits, 33 x 4 fails by its width alone and 2 x 33
// by its height alone, however small their areas.
TEST_F(UIImages, HalfTheAreaGoesToTheAtlasLargerToATextureOfItsOwn)
{
    EXPECT_EQ(GetMaxAtlasImageWidth(), 32);
    EXPECT_EQ(GetMaxAtlasImageHeight(), 32);
    const int32_t fits = Draw("fits.png", 32, 32, 3);
    const int32_t wide = Draw("wide.png", 33, 4, 4);
    const int32_t tall = Draw("tall.png", 2, 33, 5);
    EXPECT_FALSE(Update());
    EXPECT_EQ(PatternMismatch(fits, 3), "");
    // The file's bytes are held only until the pixels are placed, for atlas images and own
    // textures alike.
    EXPECT_TRUE(GetImage(fits).fileData.empty());
    for (const int32_t i : {wide, tall}) {
        EXPECT_EQ(GetImage(i).atlasNode, -1);
        ASSERT_NE(GetImage(i).pOwnTexture, nullptr);
        EXPECT_EQ(RecordingDevice::TopLevel(GetImage(i).pOwnTexture).Pool, D3DPOOL_MANAGED);
        EXPECT_TRUE(GetImage(i).fileData.empty());
    }
    D3DLOCKED_RECT locked;
    ASSERT_EQ(GetImage(wide).pOwnTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Pitch is in bytes, so Pitch / 4 steps one row down and + 32 goes to the last of the 33
    // columns, the one that is over the limit.
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[locked.Pitch / 4 + 32], PatternPixel(4, 32, 1));
    GetImage(wide).pOwnTexture->UnlockRect(0);
}

// The block is 3 x 3 at the texture's corner and needs no image to be requested. The loop goes to
// 4 x 4 to show that column 3 and row 3 stay clear.
TEST_F(UIImages, TheWhiteBlockExistsAfterTheFirstUpdate)
{
    Update();
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(SystemPixel(x, y), x < 3 && y < 3 ? 0xFFFFFFFFu : 0u) << x << "," << y;
}

TEST_F(UIImages, OnlyDirtyRectanglesReachTheDrawnTexture)
{
    const int32_t i = Draw("a.png", 4, 4, 6);
    Update();
    // A pixel nobody marked: the upload must leave it behind.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(m_pSystem->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[size_t(40) * locked.Pitch / 4 + 10] = 0x12345678u;
    m_pSystem->UnlockRect(0);
    ASSERT_EQ(m_device.Get()->UpdateTexture(m_pSystem, m_pDrawn), D3D_OK);
    // A default-pool texture that is not dynamic cannot be locked, so its bytes are read through
    // the platform's own texture class.
    const auto* pDrawn = static_cast<Platform::D3D9::CTexture*>(m_pDrawn);
    const auto pixel = [&](int32_t x, int32_t y) {
        uint32_t p;
        // Rows lie kWidth pixels of four bytes apart, without padding.
        std::memcpy(&p, pDrawn->Level(0, 0)->m_bytes.data() + (size_t(y) * kWidth + x) * 4, 4);
        return p;
    };
    const BAS::Point at = GetImagePacker().GetNodePosition(GetImage(i).atlasNode);
    EXPECT_EQ(pixel(at.x + 3, at.y + 2), PatternPixel(6, 3, 2));
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFFFu);
    // The system texture holds 0x12345678 at this place, so a zero here shows that the upload did
    // not copy the whole texture.
    EXPECT_EQ(pixel(10, 40), 0u);
}

// The big image is requested first, yet the small one gets the corner: images waiting for the same
// update are sorted by size before they are placed.
TEST_F(UIImages, NewImagesArePlacedSmallestFirst)
{
    const int32_t big = Draw("big.png", 20, 20, 7);
    const int32_t small = Draw("small.png", 3, 3, 8);
    Update();
    // The first placement takes the root's corner.
    EXPECT_EQ(GetImagePacker().GetNodePosition(GetImage(small).atlasNode), BAS::Point(kTextCache, 0));
    EXPECT_EQ(PatternMismatch(big, 7), "");
    EXPECT_EQ(PatternMismatch(small, 8), "");
}

// Four 30 × 30 images fill the 63 × 63 atlas; of them the commands draw a and c.
class FullAtlas : public ImageAtlasFixture {
protected:
    void SetUp() override
    {
        ImageAtlasFixture::SetUp();
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
            MakeFile(name, PatternPng(30, 30, uint8_t(name[0])));
            ASSERT_GE(GetImageIndex(name), 0);
        }
        // Commands hold image indices, and the four files got 0 to 3 in the order of their
        // requests.
        m_commands = {0, 1, 2, 3};
        ASSERT_FALSE(Update());
        // Two images of 30 take 60 of the 63 on each side, which leaves strips of 3, so no node
        // for another 30 x 30 is found.
        ASSERT_EQ(GetImagePacker().Find(30, 30), -1);
        // The next rebuild of the layer draws only a and c.
        m_commands = {0, 2, 0};
    }
    // The next image does not fit: the atlas is rebuilt.
    bool DrawOneMore()
    {
        // The new image joins the commands as index 4, making them 0, 2, 0, 4.
        Draw("e.png", 30, 30, 'e');
        return Update();
    }
};

TEST_F(FullAtlas, DropsUnusedImagesRemapsCommandsAndMovesPixels)
{
    // Moved pixels come from the old texture, not from the files.
    std::filesystem::remove("a.png");
    std::filesystem::remove("c.png");
    EXPECT_TRUE(DrawOneMore());
    ASSERT_EQ(GetImageCount(), 3);
    // Images 1 and 3 are in no command and go. The rest close up in order, 0 to 0, 2 to 1 and 4 to
    // 2, which turns 0, 2, 0, 4 into 0, 1, 0, 2. Indices held from before a rebuild are no longer
    // valid after it.
    EXPECT_EQ(m_commands, (std::vector<int32_t>{0, 1, 0, 2}));
    EXPECT_EQ(GetImage(0).name, "a.png");
    EXPECT_EQ(GetImage(1).name, "c.png");
    EXPECT_EQ(GetImageIndex("e.png"), 2);
    EXPECT_FALSE(IsImageLoaded("b.png"));
    EXPECT_FALSE(IsImageLoaded("d.png"));
    EXPECT_EQ(PatternMismatch(0, 'a'), "");
    EXPECT_EQ(PatternMismatch(1, 'c'), "");
    EXPECT_EQ(PatternMismatch(2, 'e'), "");
    EXPECT_EQ(SystemPixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(FullAtlas, WithoutRoomForTheCopyImagesAreReadAgain)
{
    // The allocator returns null, so the old pixels cannot be set aside during the rebuild. The
    // files must still exist for this path, which is why this test leaves them in place.
    SetAtlasCopyAllocator([](size_t) { return std::unique_ptr<uint8_t[]>(); });
    EXPECT_TRUE(DrawOneMore());
    EXPECT_EQ(PatternMismatch(0, 'a'), "");
    EXPECT_EQ(PatternMismatch(1, 'c'), "");
    EXPECT_EQ(PatternMismatch(2, 'e'), "");
}

TEST_F(FullAtlas, TheEngineReloadSlotsReadImagesAgainFromTheirFiles)
{
    GFX::Engine engine;
    TOK::IRenderEngine& slots = engine;
    // The file is rewritten with seed 'A' instead of 'a', so pixels read again can be told from
    // the old ones.
    MakeFile("a.png", PatternPng(30, 30, 'A'));
    EXPECT_TRUE(slots.IsImageLoaded("A.png"));
    EXPECT_FALSE(slots.IsImageLoaded("e.png"));
    slots.InvalidateImages();
    EXPECT_FALSE(Update());
    EXPECT_EQ(PatternMismatch(0, 'A'), "");
    // Image 1 is c here, no longer b: the unused images have been dropped by now, although Update
    // reported no rebuild of its own.
    EXPECT_EQ(PatternMismatch(1, 'c'), "");
}

} // namespace
