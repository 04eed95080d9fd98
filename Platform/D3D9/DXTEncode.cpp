/*
 * Compresses RGBA texels block by block. EncodeDXT gathers sixteen texels, writes the alpha half
 * where the format has one, then the colour half, and steps the output on by 8 or 16 bytes. The
 * encoders choose end points first and then match every texel against the palette a decoder will
 * rebuild from them, so rounding of the end points is already counted in the choice. The order in
 * which two end points are stored is itself information, since it selects the palette.
 */
#include "Platform/D3D9/DXTEncode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Platform::D3D9 {

namespace {

struct Texel {
    int r, g, b, a;
};

uint16_t Pack565(const Texel& t) { return uint16_t((t.r >> 3) << 11 | (t.g >> 2) << 5 | (t.b >> 3)); }

Texel Expand565(uint16_t c)
{
    const int r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 255};
}

// Plain squared distance without alpha; its maximum of 195075 fits an int easily.
int Distance(const Texel& a, const Texel& b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The block's texels, edge texels repeated where the level ends inside it.
void GatherBlock(const uint8_t* pRGBA, uint32_t uWidth, uint32_t uHeight, uint32_t bx, uint32_t by, Texel block[16])
{
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            // With a width of 5, the second block asks for columns 4 to 7 and gets column 4 each
            // time. A zero size would wrap here, but then EncodeDXT has no blocks to gather.
            const uint32_t sx = std::min(bx * 4 + x, uWidth - 1), sy = std::min(by * 4 + y, uHeight - 1);
            const uint8_t* p = pRGBA + (uint64_t(sy) * uWidth + sx) * 4;
            block[y * 4 + x] = {p[0], p[1], p[2], p[3]};
        }
}

// The three-colour form only where allowed (DXT1) and asked for by a transparent texel.
void EncodeColours(const Texel block[16], bool bThreeColourForm, uint8_t* pOut)
{
    // The bounds start inside out, so the first texel counted sets both; if none is counted they
    // stay crossed, which the test after the loop detects.
    Texel lo{255, 255, 255, 255}, hi{0, 0, 0, 255};
    for (int i = 0; i < 16; ++i) {
        if (bThreeColourForm && block[i].a < 128) continue;
        lo = {std::min(lo.r, block[i].r), std::min(lo.g, block[i].g), std::min(lo.b, block[i].b), 255};
        hi = {std::max(hi.r, block[i].r), std::max(hi.g, block[i].g), std::max(hi.b, block[i].b), 255};
    }
    if (lo.r > hi.r) lo = hi = {0, 0, 0, 255}; // every texel transparent
    // No channel of hi is below lo here, so c0 >= c1 to begin with, and it is the three-colour
    // form that needs the swap.
    uint16_t c0 = Pack565(hi), c1 = Pack565(lo);
    // Four-colour blocks need c0 > c1, three-colour ones c0 <= c1.
    if (bThreeColourForm ? c0 > c1 : c0 < c1) std::swap(c0, c1);
    const bool bFour = c0 > c1;
    if (!bThreeColourForm && c0 == c1) {
        // One colour: index 0 everywhere says it exactly.
        std::memcpy(pOut, &c0, 2);
        std::memcpy(pOut + 2, &c1, 2);
        // Equal end points make a DXT1 decoder use the three-colour palette, where index 3 is
        // transparent; index 0 is right in both.
        std::memset(pOut + 4, 0, 4);
        return;
    }
    const Texel e0 = Expand565(c0), e1 = Expand565(c1);
    Texel palette[4] = {e0, e1};
    if (bFour) {
        palette[2] = {(2 * e0.r + e1.r) / 3, (2 * e0.g + e1.g) / 3, (2 * e0.b + e1.b) / 3, 255};
        palette[3] = {(e0.r + 2 * e1.r) / 3, (e0.g + 2 * e1.g) / 3, (e0.b + 2 * e1.b) / 3, 255};
    } else {
        palette[2] = {(e0.r + e1.r) / 2, (e0.g + e1.g) / 2, (e0.b + e1.b) / 2, 255};
    }
    uint32_t uIndices = 0;
    for (int i = 0; i < 16; ++i) {
        // A transparent texel skips the search and keeps index 3, which is transparent black in
        // the three-colour palette.
        uint32_t uBest = 3;
        if (!bThreeColourForm || block[i].a >= 128) {
            int iBest = -1;
            for (uint32_t k = 0; k < (bFour ? 4u : 3u); ++k)
                if (const int d = Distance(block[i], palette[k]); iBest < 0 || d < iBest) {
                    iBest = d;
                    uBest = k;
                }
        }
        uIndices |= uBest << (2 * i);
    }
    std::memcpy(pOut, &c0, 2);
    std::memcpy(pOut + 2, &c1, 2);
    std::memcpy(pOut + 4, &uIndices, 4);
}

void EncodeExplicitAlpha(const Texel block[16], uint8_t* pOut)
{
    std::memset(pOut, 0, 8);
    // Adding 8 rounds to the nearest of the 16 steps: alpha 100 gives 108 / 17 = 6, which decodes
    // to 102.
    for (int i = 0; i < 16; ++i)
        pOut[i / 2] |= uint8_t(((block[i].a + 8) / 17) << (4 * (i & 1)));
}

void EncodeInterpolatedAlpha(const Texel block[16], uint8_t* pOut)
{
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) {
        lo = std::min(lo, block[i].a);
        hi = std::max(hi, block[i].a);
    }
    // a0 > a1 picks the eight-step form, which spans the block's whole range.
    int palette[8] = {hi, lo};
    // Entry k + 1 matches the decoder's weights: entry 2 is (6 * hi + lo) / 7. If hi equals lo,
    // all entries are the same and each texel keeps index 0, which is exact in either alpha form.
    for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * hi + k * lo) / 7;
    uint64_t uIndices = 0;
    for (int i = 0; i < 16; ++i) {
        uint64_t uBest = 0;
        for (uint64_t k = 1; k < 8; ++k)
            if (std::abs(block[i].a - palette[k]) < std::abs(block[i].a - palette[uBest])) uBest = k;
        uIndices |= uBest << (3 * i);
    }
    pOut[0] = uint8_t(hi);
    pOut[1] = uint8_t(lo);
    // Shifting the bytes out low first gives the same block on any machine.
    for (int i = 0; i < 6; ++i) pOut[2 + i] = uint8_t(uIndices >> (8 * i));
}

} // namespace

bool EncodeDXT(D3DFORMAT format, const uint8_t* pRGBA, uint32_t uWidth, uint32_t uHeight, uint8_t* pBlocks)
{
    const bool bDXT1 = format == D3DFMT_DXT1;
    const bool bExplicit = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    const bool bInterpolated = format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
    if (!bDXT1 && !bExplicit && !bInterpolated) return false;
    const uint32_t uBlocksX = (uWidth + 3) / 4, uBlocksY = (uHeight + 3) / 4;
    Texel block[16];
    for (uint32_t by = 0; by < uBlocksY; ++by)
        for (uint32_t bx = 0; bx < uBlocksX; ++bx) {
            GatherBlock(pRGBA, uWidth, uHeight, bx, by, block);
            if (bDXT1) {
                const bool bTransparent =
                    std::any_of(block, block + 16, [](const Texel& t) { return t.a < 128; });
                EncodeColours(block, bTransparent, pBlocks);
                pBlocks += 8;
                continue;
            }
            if (bExplicit) EncodeExplicitAlpha(block, pBlocks);
            else EncodeInterpolatedAlpha(block, pBlocks);
            EncodeColours(block, false, pBlocks + 8);
            pBlocks += 16;
        }
    return true;
}

} // namespace Platform::D3D9
