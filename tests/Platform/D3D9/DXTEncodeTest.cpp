// The block encoder against the decoder: pictures encoded and decoded back
// stay within what the formats can hold, and DXT1's transparent texels stay
// transparent.
#include "Platform/D3D9/DXTEncode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Platform/D3D9/DXTDecode.h"

using namespace Platform::D3D9;

namespace {

// One round trip with its limits. The name becomes part of the test's name, where gtest accepts
// letters, digits and underscores.
struct Picture {
    const char* name;
    D3DFORMAT format;
    uint32_t width, height;
    // Greatest difference allowed per channel after the round trip: 5:6:5
    // rounding plus half a palette step of a block's range (the one block
    // of a small picture spans it all).
    int colourTolerance, alphaTolerance;
};

// Makes a diagonal ramp: t runs from 0 at the top left to 255 at the bottom right. Green runs from
// 40 to 167 and blue stays at 96. Alpha, where asked for, falls as the colours rise.
std::vector<uint8_t> Gradient(uint32_t w, uint32_t h, bool bAlpha)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // Channels that rise together lie on one line through colour
            // space, which the block's two end points can span.
            const uint32_t t = (x + y) * 255 / std::max(1u, w + h - 2);
            p[0] = uint8_t(t);
            p[1] = uint8_t(t / 2 + 40);
            p[2] = 96;
            p[3] = bAlpha ? uint8_t(255 - t) : 255;
        }
    return rgba;
}

class RoundTrip : public ::testing::TestWithParam<Picture> {};

TEST_P(RoundTrip, DecodesBackWithinTheFormatsPrecision)
{
    const Picture& pic = GetParam();
    // DXT1 has just opaque or transparent texels, so it gets an opaque source and its alpha must
    // come back exactly.
    const bool bAlpha = pic.format != D3DFMT_DXT1;
    const std::vector<uint8_t> source = Gradient(pic.width, pic.height, bAlpha);
    const uint32_t uBlock = pic.format == D3DFMT_DXT1 ? 8 : 16;
    // Partial blocks take a whole one: 3 x 5 texels need 1 x 2 blocks, 16 bytes in DXT1.
    std::vector<uint8_t> blocks(size_t((pic.width + 3) / 4) * ((pic.height + 3) / 4) * uBlock);
    ASSERT_TRUE(EncodeDXT(pic.format, source.data(), pic.width, pic.height, blocks.data()));
    std::vector<uint8_t> decoded(source.size());
    ASSERT_TRUE(DecodeDXT(pic.format, blocks.data(), pic.width, pic.height, decoded.data()));
    for (size_t i = 0; i < source.size(); ++i) {
        const int iTolerance = (i % 4 == 3) ? pic.alphaTolerance : pic.colourTolerance;
        ASSERT_LE(std::abs(int(source[i]) - int(decoded[i])), iTolerance) << "byte " << i;
    }
}

// DXT3 stores alpha in steps of 17, so the nearest step is at most 8 away, within the 9 allowed.
// The 1 x 1 picture has alpha 255, which is an end of the range and must be exact.
INSTANTIATE_TEST_SUITE_P(Pictures, RoundTrip,
                         ::testing::Values(Picture{"dxt1", D3DFMT_DXT1, 16, 16, 20, 0},
                                           Picture{"dxt1Odd", D3DFMT_DXT1, 3, 5, 48, 0},
                                           Picture{"dxt3", D3DFMT_DXT3, 16, 8, 20, 9},
                                           Picture{"dxt5", D3DFMT_DXT5, 16, 8, 20, 12},
                                           Picture{"dxt5Tiny", D3DFMT_DXT5, 1, 1, 8, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DXTEncode, OneColourBlocksComeBackExactlyWhereTheColourFits565)
{
    // Green 0x04 is 1 in six bits and blue 0x10 is 2 in five; both widen back to the same byte.
    std::vector<uint8_t> rgba(16 * 4);
    for (size_t i = 0; i < 16; ++i) {
        rgba[i * 4] = 0xF8;
        rgba[i * 4 + 1] = 0x04;
        rgba[i * 4 + 2] = 0x10;
        rgba[i * 4 + 3] = 255;
    }
    uint8_t block[8];
    ASSERT_TRUE(EncodeDXT(D3DFMT_DXT1, rgba.data(), 4, 4, block));
    std::vector<uint8_t> decoded(rgba.size());
    ASSERT_TRUE(DecodeDXT(D3DFMT_DXT1, block, 4, 4, decoded.data()));
    EXPECT_EQ(decoded[0], 0xFF); // 5 bits widened: 0xF8 -> 0xFF
    EXPECT_EQ(decoded[1], 0x04);
    EXPECT_EQ(decoded[2], 0x10);
    EXPECT_EQ(decoded[3], 255);
}

TEST(DXTEncode, Dxt1KeepsTransparentTexelsTransparentAndTheRestOpaque)
{
    std::vector<uint8_t> rgba = Gradient(8, 4, false);
    // Every third texel gets an alpha below 128, the limit used in the check below. Both blocks
    // then mix transparent and opaque texels and need the three-colour form.
    for (size_t i = 0; i < 32; i += 3) rgba[i * 4 + 3] = 20;
    std::vector<uint8_t> blocks(2 * 8);
    ASSERT_TRUE(EncodeDXT(D3DFMT_DXT1, rgba.data(), 8, 4, blocks.data()));
    std::vector<uint8_t> decoded(rgba.size());
    ASSERT_TRUE(DecodeDXT(D3DFMT_DXT1, blocks.data(), 8, 4, decoded.data()));
    for (size_t i = 0; i < 32; ++i) {
        if (rgba[i * 4 + 3] < 128) {
            // The colour of a transparent texel is not compared, since DXT1 decodes it as black
            // whatever the source held.
            EXPECT_EQ(decoded[i * 4 + 3], 0) << "texel " << i;
            continue;
        }
        EXPECT_EQ(decoded[i * 4 + 3], 255) << "texel " << i;
        // The tolerance is wider than in the round trips because one of the four indices is spent
        // on transparency, leaving three colours for the block's range.
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(int(rgba[i * 4 + k]) - int(decoded[i * 4 + k])), 56);
    }
}

TEST(DXTEncode, RefusesFormatsThatAreNoDxt)
{
    // The 1 in the output is a marker: it must survive, so a refused format writes nothing there.
    uint8_t rgba[4] = {}, out[16] = {1};
    EXPECT_FALSE(EncodeDXT(D3DFMT_A8R8G8B8, rgba, 1, 1, out));
    EXPECT_EQ(out[0], 1);
}

} // namespace
