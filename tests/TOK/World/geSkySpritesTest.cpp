// The sky-sprite list: ids across clearing, removal, and the sprite's
// rectangle and colour at a game time.
#include "TOK/World/geSkySprites.h"

#include <gtest/gtest.h>

namespace {

using TOK::SkySprite;

// The sprite list is global, so it is reset on both sides of each test. The id test relies on
// this: it expects its very first sprite to get 0.
class SkySprites : public ::testing::Test {
protected:
    void SetUp() override { TOK::ResetSkySprites(); }
    void TearDown() override { TOK::ResetSkySprites(); }

    // Ids in list order, read from a copy.
    static std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (const SkySprite& sprite : TOK::CopySkySprites())
            ids.push_back(sprite.iId);
        return ids;
    }
};

TEST_F(SkySprites, IdsGoOnCountingAndRemovalKeepsTheOrder)
{
    EXPECT_EQ(TOK::AddSkySprite({}), 0);
    EXPECT_EQ(TOK::AddSkySprite({}), 1);
    // Clearing empties the list but not the id counter, so the next sprite gets 2 and an old id
    // can never name a new sprite.
    TOK::ClearSkySprites();
    EXPECT_TRUE(Ids().empty());
    for (int i = 0; i < 4; ++i)
        TOK::AddSkySprite({});
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 3, 4, 5}));
    TOK::RemoveSkySprite(3);
    // Neither 99, not given out yet, nor 0, already cleared, is in the list; removing them changes
    // nothing.
    TOK::RemoveSkySprite(99);
    TOK::RemoveSkySprite(0);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 4, 5}));
}

// Half way, at 1500, the left edge is at 50 and the lower one at 20 + 100 = 120. Packed colours
// have alpha on top, but the frame's array runs red, green, blue, alpha from 0 to 1.
TEST_F(SkySprites, RectangleAndColourFollowTheGameTime)
{
    SkySprite sprite;
    sprite.from = BAS::Box({0, 0}, {10, 20});
    sprite.to = BAS::Box({100, 200}, {110, 220});
    sprite.uColourFrom = 0xFF000000;
    sprite.uColourTo = 0x00FF00FF;
    sprite.tStart = 1000;
    sprite.tEnd = 2000;
    struct {
        int32_t t;
        float fMinX, fMaxY, fRed, fAlpha;
    } cases[] = {
        {0, 0, 20, 0, 1}, {1000, 0, 20, 0, 1}, {1500, 50, 120, 0.5f, 0.5f}, {2000, 100, 220, 1, 0}, {99999, 100, 220, 1, 0},
    };
    for (const auto& c : cases) {
        const TOK::SkySpriteFrame frame = TOK::SkySpriteAt(sprite, c.t);
        EXPECT_FLOAT_EQ(frame.fMinX, c.fMinX) << c.t;
        EXPECT_FLOAT_EQ(frame.fMaxY, c.fMaxY) << c.t;
        EXPECT_FLOAT_EQ(frame.afColour[0], c.fRed) << c.t;
        EXPECT_FLOAT_EQ(frame.afColour[1], 0.0f) << c.t;
        EXPECT_FLOAT_EQ(frame.afColour[2], c.fRed) << c.t;
        EXPECT_FLOAT_EQ(frame.afColour[3], c.fAlpha) << c.t;
    }
}

// With equal times the end state holds from that time on, unlike a Transition, which yields its
// from value. The widest span exceeds 32 bits, and time 0 lies in its middle.
TEST_F(SkySprites, WithoutASpanTheSpriteJumpsAtItsTime)
{
    SkySprite sprite;
    sprite.tStart = sprite.tEnd = 500;
    EXPECT_EQ(TOK::SkySpriteFraction(sprite, 499), 0.0f);
    EXPECT_EQ(TOK::SkySpriteFraction(sprite, 500), 1.0f);
    sprite.tStart = INT32_MIN;
    sprite.tEnd = INT32_MAX;
    EXPECT_FLOAT_EQ(TOK::SkySpriteFraction(sprite, 0), 0.5f);
}

} // namespace
