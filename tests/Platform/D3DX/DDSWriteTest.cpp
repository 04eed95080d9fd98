// DDS files written from texels and read back by our own reader: every
// format we write, the header's sizes and mip count, each level box-filtered
// from the one above, and levels that do not halve refused.
#include "Platform/D3DX/DDSWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Platform/D3DX/ImageFile.h"

using namespace Platform::D3DX;

namespace {

RgbaLevel Gradient(uint32_t w, uint32_t h)
{
    RgbaLevel level{w, h, std::vector<uint8_t>(uint64_t(w) * h * 4)};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &level.texels[(uint64_t(y) * w + x) * 4];
            // Colours on one line, as a block's end points can hold them.
            const uint32_t t = (x + y) * 255 / std::max(1u, w + h - 2);
            p[0] = uint8_t(t);
            p[1] = uint8_t(t / 2);
            p[2] = uint8_t(t / 3);
            p[3] = uint8_t(x < w / 2 ? 255 : 0);
        }
    return level;
}

// Over the texels that keep their colour: DXT1 makes the transparent ones black.
int MaxDifference(const RgbaLevel& a, const RgbaLevel& b, bool bAlpha, bool bOpaqueOnly)
{
    int iMax = 0;
    for (size_t i = 0; i < a.texels.size(); ++i)
        if ((bAlpha || i % 4 != 3) && (!bOpaqueOnly || a.texels[i | 3] >= 128))
            iMax = std::max(iMax, std::abs(int(a.texels[i]) - int(b.texels[i])));
    return iMax;
}

TEST(DDSWrite, EveryFormatReadsBackWithItsLevelsWithinItsPrecision)
{
    const struct {
        D3DFORMAT format;
        bool bAlpha;
        int iTolerance;
    } cases[] = {
        {D3DFMT_A8R8G8B8, true, 0}, {D3DFMT_X8R8G8B8, false, 0}, {D3DFMT_R8G8B8, false, 0},
        {D3DFMT_R5G6B5, false, 5},  {D3DFMT_A4R4G4B4, true, 9},  {D3DFMT_DXT1, false, 32},
        {D3DFMT_DXT3, true, 32},    {D3DFMT_DXT5, true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(uint32_t(c.format));
        const std::vector<RgbaLevel> levels = MipChain(Gradient(16, 8), 0);
        ASSERT_EQ(levels.size(), 5u);
        EXPECT_EQ(levels.back().width, 1u);
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteDDS(c.format, levels, file));
        ImageFile image;
        ASSERT_TRUE(ReadImageFile(file.data(), file.size(), image));
        EXPECT_EQ(image.info.Width, 16u);
        EXPECT_EQ(image.info.Height, 8u);
        EXPECT_EQ(image.info.MipLevels, 5u);
        // Our reader knows 32 bits only as A8R8G8B8; X8R8G8B8 writes opaque alpha.
        EXPECT_EQ(image.info.Format, c.format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : c.format);
        const uint8_t* pLevel = image.faceBytes[0];
        for (const RgbaLevel& level : levels) {
            RgbaLevel back;
            ASSERT_TRUE(DecodeLevel(image.info.Format, pLevel, level.width, level.height, back));
            EXPECT_LE(MaxDifference(level, back, c.bAlpha, c.format == D3DFMT_DXT1), c.iTolerance) << level.width << "x" << level.height;
            pLevel += LevelBytes(image.info.Format, level.width, level.height);
        }
        EXPECT_EQ(pLevel, file.data() + file.size());
    }
}

TEST(DDSWrite, TheChainIsCutAtItsLengthAndLevelsMustHalve)
{
    EXPECT_EQ(MipChain(Gradient(8, 8), 2).size(), 2u);
    EXPECT_EQ(MipChain(Gradient(8, 8), 20).size(), 4u);
    const std::vector<RgbaLevel> chain = MipChain(Gradient(8, 8), 2);
    EXPECT_EQ(chain[1].texels, BoxDown(chain[0], 4, 4).texels);

    std::vector<uint8_t> file = {1};
    std::vector<RgbaLevel> skipped = {Gradient(8, 8), Gradient(2, 2)};
    EXPECT_FALSE(WriteDDS(D3DFMT_A8R8G8B8, skipped, file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(WriteDDS(D3DFMT_A8R8G8B8, {}, file));
    EXPECT_FALSE(WriteDDS(D3DFMT_D16, {Gradient(4, 4)}, file));
    RgbaLevel shortLevel = Gradient(4, 4);
    shortLevel.texels.resize(8);
    EXPECT_FALSE(WriteDDS(D3DFMT_A8R8G8B8, {shortLevel}, file));

    ASSERT_TRUE(WriteDDS(D3DFMT_DXT1, {Gradient(4, 4)}, file));
    D3DXIMAGE_INFO info;
    ASSERT_TRUE(ReadImageInfo(file.data(), file.size(), info));
    EXPECT_EQ(info.MipLevels, 1u);
}

} // namespace
