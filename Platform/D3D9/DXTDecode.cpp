/*
 * Decodes compressed textures one 4 x 4 block at a time. DecodeDXT walks the blocks in rows, has
 * sixteen texels filled with colour, lets an alpha decoder overwrite their alpha where the format
 * stores it separately, and copies out those that lie inside the level. Colour must come first,
 * because DecodeColours writes alpha too. Multi-byte fields are copied straight into integers,
 * which relies on a little-endian machine.
 */
#include "Platform/D3D9/DXTDecode.h"

#include <cstring>

namespace Platform::D3D9 {

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba Expand565(uint16_t c)
{
    const uint32_t r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    // Repeating the top bits at the bottom stretches the range to the full 0 to 255: 31 becomes
    // 255 and 16 becomes 132.
    return {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255};
}

uint8_t Mix(uint32_t a, uint32_t b, uint32_t uWeightA, uint32_t uWeightB, uint32_t uDivisor)
{
    return uint8_t((a * uWeightA + b * uWeightB) / uDivisor);
}

Rgba MixColour(Rgba a, Rgba b, uint32_t uWeightA, uint32_t uWeightB, uint32_t uDivisor)
{
    return {Mix(a.r, b.r, uWeightA, uWeightB, uDivisor), Mix(a.g, b.g, uWeightA, uWeightB, uDivisor),
            Mix(a.b, b.b, uWeightA, uWeightB, uDivisor), 255};
}

// The 16 texels of a colour block; the three-colour form only where allowed (DXT1).
void DecodeColours(const uint8_t* pBlock, bool bThreeColourForm, Rgba texels[16])
{
    uint16_t c0, c1;
    uint32_t uIndices;
    std::memcpy(&c0, pBlock, 2);
    std::memcpy(&c1, pBlock + 2, 2);
    std::memcpy(&uIndices, pBlock + 4, 4);
    Rgba palette[4] = {Expand565(c0), Expand565(c1)};
    // The order of the end points is the block's own switch between the two palettes; DXT2 to DXT5
    // ignore it.
    if (c0 > c1 || !bThreeColourForm) {
        palette[2] = MixColour(palette[0], palette[1], 2, 1, 3);
        palette[3] = MixColour(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = MixColour(palette[0], palette[1], 1, 1, 2);
        palette[3] = {0, 0, 0, 0};
    }
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(uIndices >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* pBlock, Rgba texels[16])
{
    // Each byte holds two texels, the low half first. Multiplying by 17 takes 0 to 0 and 15 to 255
    // exactly.
    for (int i = 0; i < 16; ++i)
        texels[i].a = uint8_t(((pBlock[i / 2] >> (4 * (i & 1))) & 0xF) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* pBlock, Rgba texels[16])
{
    const uint32_t a0 = pBlock[0], a1 = pBlock[1];
    uint8_t palette[8] = {uint8_t(a0), uint8_t(a1)};
    if (a0 > a1) {
        // The weights add up to 7: with end points 255 and 0, index 2 is 6 * 255 / 7 = 218.
        for (uint32_t i = 2; i < 8; ++i) palette[i] = Mix(a0, a1, 8 - i, i - 1, 7);
    } else {
        for (uint32_t i = 2; i < 6; ++i) palette[i] = Mix(a0, a1, 6 - i, i - 1, 5);
        palette[6] = 0;
        palette[7] = 255;
    }
    // Only six bytes are copied, sixteen indices of 3 bits, so the upper two must start at zero.
    uint64_t uIndices = 0;
    std::memcpy(&uIndices, pBlock + 2, 6);
    for (int i = 0; i < 16; ++i)
        texels[i].a = palette[(uIndices >> (3 * i)) & 7];
}

} // namespace

bool DecodeDXT(D3DFORMAT format, const uint8_t* pBlocks, uint32_t uWidth, uint32_t uHeight, uint8_t* pRGBA)
{
    const uint32_t uBlockBytes = BytesPerBlock(format);
    if (!uBlockBytes)
        return false;
    const bool bDXT1 = format == D3DFMT_DXT1;
    const bool bExplicitAlpha = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    Rgba texels[16];
    for (uint32_t by = 0; by < (uHeight + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (uWidth + 3) / 4; ++bx, pBlocks += uBlockBytes) {
            // Outside DXT1 the first 8 bytes are alpha and the colours follow.
            const uint8_t* pColours = bDXT1 ? pBlocks : pBlocks + 8;
            DecodeColours(pColours, bDXT1, texels);
            if (bExplicitAlpha)
                DecodeExplicitAlpha(pBlocks, texels);
            else if (!bDXT1)
                DecodeInterpolatedAlpha(pBlocks, texels);
            // A level smaller than a block takes the block's top left.
            for (uint32_t y = 0; y < 4 && by * 4 + y < uHeight; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < uWidth; ++x)
                    std::memcpy(pRGBA + (size_t(by * 4 + y) * uWidth + bx * 4 + x) * 4, &texels[y * 4 + x], 4);
        }
    }
    return true;
}

} // namespace Platform::D3D9
