// The CPU decoder over hand-worked blocks: both colour forms of DXT1, the
// explicit and both interpolated alpha forms, and levels smaller than a block.
#include "Platform/D3D9/DXTDecode.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Platform::D3D9;

namespace {

using Texel = std::array<uint8_t, 4>;

// Every texel of the colour block takes the index.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, uint32_t uIndex)
{
    // Texel 0 sits in the lowest two bits, and the colours and indices are stored low byte first.
    // The order of c0 and c1 matters: in DXT1, c0 > c1 selects four colours, otherwise three and a
    // transparent one.
    uint32_t uIndices = 0;
    for (int i = 0; i < 16; ++i) uIndices |= uIndex << (2 * i);
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
            uint8_t(uIndices), uint8_t(uIndices >> 8), uint8_t(uIndices >> 16), uint8_t(uIndices >> 24)};
}

// Every texel of the interpolated alpha block takes the index.
std::vector<uint8_t> AlphaBlock(uint8_t a0, uint8_t a1, uint64_t uIndex)
{
    // Sixteen indices of 3 bits fill 48 bits, the six bytes after the two end points. The index is
    // 64 bits wide because the last shift is by 45.
    uint64_t uIndices = 0;
    for (int i = 0; i < 16; ++i) uIndices |= uIndex << (3 * i);
    std::vector<uint8_t> block = {a0, a1};
    for (int i = 0; i < 6; ++i) block.push_back(uint8_t(uIndices >> (8 * i)));
    return block;
}

// The 16-byte formats store the alpha half first and the colour half after it.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Decodes one 4 x 4 block and returns its first texel, after checking that the other fifteen equal
// it. EXPECT is used since ASSERT cannot return from a function with a result.
Texel FirstTexel(D3DFORMAT format, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> rgba(16 * 4);
    EXPECT_TRUE(DecodeDXT(format, block.data(), 4, 4, rgba.data()));
    for (size_t i = 4; i < rgba.size(); ++i) EXPECT_EQ(rgba[i], rgba[i % 4]) << "every texel alike";
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// In 5:6:5 red has the top five bits, so kRed is the greater number. Red before blue thus gives
// DXT1's four-colour form, and blue before red its three-colour form.
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kWhite = 0xFFFF;

TEST(DXTDecode, ColoursAndAlphaAsDirect3DReadsThem)
{
    struct Case {
        const char* szWhat;
        D3DFORMAT format;
        std::vector<uint8_t> block;
        Texel expected;
    };
    // Each texel has the 4-bit alpha 0xA, widened to 10 * 17 = 170.
    std::vector<uint8_t> explicitAlpha(8, 0xAA);
    // Divisions round down. Four colours, index 2: (2 * 255 + 0) / 3 = 170 red. Three colours,
    // index 2: 255 / 2 = 127. Alpha with a0 > a1, index 2: 6 * 255 / 7 = 218. Alpha with a0 <= a1,
    // index 2: 255 / 5 = 51, and there indices 6 and 7 are fixed at 0 and 255. The DXT4 case keeps
    // its red at 255 under alpha 0: colours are not divided by alpha.
    const Case cases[] = {
        {"four colours, index 0", D3DFMT_DXT1, ColourBlock(kRed, kBlue, 0), {255, 0, 0, 255}},
        {"four colours, index 2", D3DFMT_DXT1, ColourBlock(kRed, kBlue, 2), {170, 0, 85, 255}},
        {"four colours, index 3", D3DFMT_DXT1, ColourBlock(kRed, kBlue, 3), {85, 0, 170, 255}},
        {"three colours, index 2", D3DFMT_DXT1, ColourBlock(kBlue, kRed, 2), {127, 0, 127, 255}},
        {"three colours, index 3", D3DFMT_DXT1, ColourBlock(kBlue, kRed, 3), {0, 0, 0, 0}},
        {"equal colours are the three-colour form", D3DFMT_DXT1, ColourBlock(kWhite, kWhite, 3), {0, 0, 0, 0}},
        {"DXT3 always four colours", D3DFMT_DXT3, Concat(explicitAlpha, ColourBlock(kBlue, kRed, 3)), {170, 0, 85, 170}},
        {"DXT5 six alphas", D3DFMT_DXT5, Concat(AlphaBlock(255, 0, 2), ColourBlock(kRed, kBlue, 0)), {255, 0, 0, 218}},
        {"DXT5 four alphas", D3DFMT_DXT5, Concat(AlphaBlock(0, 255, 2), ColourBlock(kRed, kBlue, 0)), {255, 0, 0, 51}},
        {"DXT5 four alphas, index 6", D3DFMT_DXT5, Concat(AlphaBlock(10, 200, 6), ColourBlock(kRed, kBlue, 0)),
         {255, 0, 0, 0}},
        {"DXT5 four alphas, index 7", D3DFMT_DXT5, Concat(AlphaBlock(10, 200, 7), ColourBlock(kRed, kBlue, 0)),
         {255, 0, 0, 255}},
        {"DXT4 as DXT5", D3DFMT_DXT4, Concat(AlphaBlock(255, 0, 1), ColourBlock(kRed, kBlue, 0)), {255, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstTexel(c.format, c.block), c.expected) << c.szWhat;
}

TEST(DXTDecode, ALevelSmallerThanABlockTakesItsTopLeft)
{
    // Row 0: indices 0 and 1; row 1: 1 and 0; the texels beyond the level differ.
    std::vector<uint8_t> block = ColourBlock(kRed, kBlue, 0);
    // Read from the low bits, the row's indices are 0, 1, 3, 3. The two 3s lie outside the 2 x 2
    // level and must not appear in the output.
    block[4] = 0b11110100;
    block[5] = 0b11110001;
    // Four spare bytes follow the 2 x 2 texels; they keep 0xEE unless the decoder writes a full
    // block's width or height.
    std::vector<uint8_t> rgba(2 * 2 * 4 + 4, 0xEE);
    ASSERT_TRUE(DecodeDXT(D3DFMT_DXT1, block.data(), 2, 2, rgba.data()));
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255,
                                           0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(rgba, expected);
    EXPECT_FALSE(DecodeDXT(D3DFMT_A8R8G8B8, block.data(), 2, 2, rgba.data()));
    EXPECT_EQ(rgba, expected) << "nothing written for a format that is no DXT";
}

} // namespace
