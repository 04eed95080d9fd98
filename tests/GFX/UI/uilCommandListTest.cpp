/*
 * Checks how drawing calls turn into queued Command records and how the drawing state behaves
 * around them. The draw and queue calls append records that carry the clip box in force at that
 * moment, and they raise the dirty and video flags. Clearing the list, clearing the dirty flag and
 * invalidating are separate calls, which the tests exercise one after another.
 */
#include "GFX/UI/uilCommandList.h"
#include "GFX/Scene/gfxUiLock.h"
#include "tests/GFX/UI/ScreenFixture.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {

using CommandList = ScreenFixture;


// Expected value of a box that a shape leaves unused.
const BAS::Box kEmpty = Rect(0, 0, 0, 0);

TEST_F(CommandList, StartsWithTheDefaultStateOverTheWholeScreen)
{
    EXPECT_EQ(GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(GetFont(), "Arial, 16");
    EXPECT_EQ(GetClipRect(), Rect(0, 0, 800, 600));
    EXPECT_EQ(GetScreenSize(), Rect(0, 0, 800, 600));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(IsDirty());
    EXPECT_FALSE(IsInvalidated());
    EXPECT_FALSE(IsVideoQueued());
}

// Each queueing call makes exactly one record, fields in place.
TEST_F(CommandList, EveryShapeBecomesItsRecord)
{
    // Both pointers are made-up values that are only compared, so the queueing calls must store
    // them without looking inside.
    auto* pTexture = reinterpret_cast<IDirect3DBaseTexture9*>(0x1234);
    auto* pVideo = reinterpret_cast<GFX::BinkWrapper*>(0x5678);
    DrawLine(0xFF010203, BAS::Point(1, 2), BAS::Point(3, 4));
    DrawSolidRect(0x80FFFFFF, Rect(5, 6, 7, 8));
    DrawSolidTriangle(0xFF00FF00, BAS::Point(1, 1), BAS::Point(9, 1), BAS::Point(5, 7));
    DrawMinimap(Rect(10, 10, 60, 60));
    QueueTexture(pTexture, 0x40404040, Rect(0, 0, 32, 32));
    QueueImage(pTexture, Rect(1, 1, 2, 2));
    QueueVideoFrame(pVideo, Rect(0, 0, 320, 200));

    struct Expected {
        uint32_t uType;
        uint32_t uColor;
        BAS::Box a, b;
        IDirect3DBaseTexture9* pTexture;
    };
    // A line keeps its two ends as the corners of a. A triangle keeps its third point in the min
    // corner of b, with the max corner left at 0. QueueImage takes no colour, and its record is
    // opaque white.
    const Expected expected[] = {
        {uilLine, 0xFF010203, Rect(1, 2, 3, 4), kEmpty, nullptr},
        {uilSolidRect, 0x80FFFFFF, Rect(5, 6, 7, 8), kEmpty, nullptr},
        {uilSolidTriangle, 0xFF00FF00, Rect(1, 1, 9, 1), Rect(5, 7, 0, 0), nullptr},
        {uilMinimap, 0, Rect(10, 10, 60, 60), kEmpty, nullptr},
        {uilTexture, 0x40404040, Rect(0, 0, 32, 32), kEmpty, pTexture},
        {uilTexture, 0xFFFFFFFF, Rect(1, 1, 2, 2), kEmpty, pTexture},
        {uilVideo, 0, Rect(0, 0, 320, 200), kEmpty, nullptr},
    };
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(Commands().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Command& cmd = Commands()[i];
        EXPECT_EQ(cmd.uType, expected[i].uType);
        EXPECT_EQ(cmd.iIndex, 0);
        EXPECT_EQ(cmd.uColor, expected[i].uColor);
        EXPECT_EQ(cmd.a, expected[i].a);
        EXPECT_EQ(cmd.b, expected[i].b);
        EXPECT_EQ(cmd.pTexture, expected[i].pTexture);
        EXPECT_EQ(cmd.clip, Rect(0, 0, 800, 600));
    }
    // The expected table has no video column, so the last record, the video one, is checked here.
    EXPECT_EQ(Commands().back().pVideo, pVideo);
    EXPECT_TRUE(IsDirty());
    EXPECT_TRUE(IsVideoQueued());
}

TEST_F(CommandList, ACommandKeepsTheClipBoxOfItsMoment)
{
    SetClipRect(Rect(10, 20, 30, 40));
    DrawSolidRect(0xFFFFFFFF, Rect(0, 0, 5, 5));
    // A max of -1 or 0 here means no limit on that axis and is stored as 10000000. The first
    // record must still show the old box afterwards, so the clip box is copied into it.
    SetClipRect(Rect(5, 5, -1, 0));
    DrawSolidRect(0xFFFFFFFF, Rect(0, 0, 5, 5));
    EXPECT_EQ(GetClipRect(), Rect(5, 5, 10000000, 10000000));
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[0].clip, Rect(10, 20, 30, 40));
    EXPECT_EQ(Commands()[1].clip, Rect(5, 5, 10000000, 10000000));
}

TEST_F(CommandList, ARebuildEmptiesTheListAndTheVideoFlag)
{
    // A null video still raises the video flag, which gives the clear below something to reset.
    QueueVideoFrame(nullptr, Rect(0, 0, 1, 1));
    Invalidate();
    InvalidateMinimap();
    EXPECT_TRUE(IsInvalidated());
    EXPECT_TRUE(IsMinimapInvalidated());
    {
        BAS::ScopedLock lock(&GetLock());
        ClearCommands();
    }
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(IsVideoQueued());
    ClearDirty();
    EXPECT_FALSE(IsDirty());
}

// Integer arithmetic; the max is 90 percent of the screen, not margin + 90%.
TEST_F(CommandList, SafeAreaOfEvenAndOddScreens)
{
    // The expected margin is half of what 90 percent leaves over, not 5 percent of the side. For
    // 599 the max is 599 * 90 / 100 = 539 and the min is (599 - 539) / 2 = 30, where 5 percent
    // would truncate to 29.
    const struct {
        int32_t w, h;
        BAS::Box area;
    } cases[] = {
        {1000, 800, Rect(50, 40, 900, 720)},
        {801, 599, Rect(40, 30, 720, 539)},
        {1, 1, Rect(0, 0, 0, 0)},
        {11, 9, Rect(1, 0, 9, 8)},
    };
    for (const auto& c : cases) {
        UseScreen(c.w, c.h);
        EXPECT_EQ(GetSafeArea(), c.area) << c.w << " x " << c.h;
    }
}

} // namespace
