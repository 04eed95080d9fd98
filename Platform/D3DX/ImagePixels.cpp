/*
 * Converts texture levels between their stored formats and R, G, B, A bytes, and scales them in
 * that form. Block formats are handed whole to the DXT coder, while the rest are converted texel
 * by texel. The decoder and the encoder mirror each other, so a format added to one switch needs
 * its counterpart in the other. The scalers know nothing of formats and always return a new level.
 */
#include "Platform/D3DX/ImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/D3D9/DXTDecode.h"
#include "Platform/D3D9/DXTEncode.h"

namespace Platform::D3DX {

namespace {

// Widen truncates and Narrow rounds to nearest, and together they give back the value they began
// with: 8 in four bits widens to 8 * 255 / 15 = 136, and 136 narrows to (136 * 15 + 127) / 255 =
// 8.
uint8_t Widen(uint32_t v, uint32_t uBits) { return uint8_t(v * 255 / ((1u << uBits) - 1)); }
uint32_t Narrow(uint8_t v, uint32_t uBits) { return (uint32_t(v) * ((1u << uBits) - 1) + 127) / 255; }

} // namespace

// pBytes must hold the whole level, as no length is passed. A format outside the switch is refused
// at the first texel, after level has been resized, so its contents mean nothing once this returns
// false.
bool DecodeLevel(D3DFORMAT format, const uint8_t* pBytes, uint32_t uWidth, uint32_t uHeight, RgbaLevel& level)
{
    level.width = uWidth;
    level.height = uHeight;
    level.texels.resize(uint64_t(uWidth) * uHeight * 4);
    if (BytesPerBlock(format)) return D3D9::DecodeDXT(format, pBytes, uWidth, uHeight, level.texels.data());
    const uint64_t uCount = uint64_t(uWidth) * uHeight;
    uint8_t* pOut = level.texels.data();
    for (uint64_t i = 0; i < uCount; ++i, pOut += 4) {
        uint16_t u16 = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            // These formats are little-endian words, so blue comes first in memory and red third.
            pOut[0] = pBytes[i * 4 + 2];
            pOut[1] = pBytes[i * 4 + 1];
            pOut[2] = pBytes[i * 4];
            pOut[3] = format == D3DFMT_A8R8G8B8 ? pBytes[i * 4 + 3] : 255;
            break;
        case D3DFMT_R8G8B8:
            pOut[0] = pBytes[i * 3 + 2];
            pOut[1] = pBytes[i * 3 + 1];
            pOut[2] = pBytes[i * 3];
            pOut[3] = 255;
            break;
        case D3DFMT_A4R4G4B4:
            std::memcpy(&u16, pBytes + i * 2, 2);
            // The word 0xF80F has alpha 15, red 8, green 0 and blue 15, which widen to 255, 136, 0
            // and 255.
            pOut[0] = Widen((u16 >> 8) & 0xF, 4);
            pOut[1] = Widen((u16 >> 4) & 0xF, 4);
            pOut[2] = Widen(u16 & 0xF, 4);
            pOut[3] = Widen(u16 >> 12, 4);
            break;
        case D3DFMT_R5G6B5:
            std::memcpy(&u16, pBytes + i * 2, 2);
            pOut[0] = Widen(u16 >> 11, 5);
            pOut[1] = Widen((u16 >> 5) & 0x3F, 6);
            pOut[2] = Widen(u16 & 0x1F, 5);
            pOut[3] = 255;
            break;
        default: return false;
        }
    }
    return true;
}

bool EncodeLevel(D3DFORMAT format, const RgbaLevel& level, std::vector<uint8_t>& bytes)
{
    // The loop below finds a texel at i times its size with no step between rows, so it depends on
    // RowPitch adding no padding.
    bytes.resize(uint64_t(RowPitch(format, level.width)) * RowCount(format, level.height));
    if (BytesPerBlock(format))
        return D3D9::EncodeDXT(format, level.texels.data(), level.width, level.height, bytes.data());
    const uint64_t uCount = uint64_t(level.width) * level.height;
    const uint8_t* p = level.texels.data();
    for (uint64_t i = 0; i < uCount; ++i, p += 4) {
        uint16_t u16 = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: {
            // The unused byte of X8R8G8B8 is written as 255, whatever alpha the level holds.
            const uint8_t texel[4] = {p[2], p[1], p[0], format == D3DFMT_A8R8G8B8 ? p[3] : uint8_t(255)};
            std::memcpy(&bytes[i * 4], texel, 4);
            break;
        }
        case D3DFMT_R8G8B8:
            bytes[i * 3] = p[2];
            bytes[i * 3 + 1] = p[1];
            bytes[i * 3 + 2] = p[0];
            break;
        case D3DFMT_A4R4G4B4:
            u16 = uint16_t(Narrow(p[3], 4) << 12 | Narrow(p[0], 4) << 8 | Narrow(p[1], 4) << 4 | Narrow(p[2], 4));
            std::memcpy(&bytes[i * 2], &u16, 2);
            break;
        case D3DFMT_R5G6B5:
            u16 = uint16_t(Narrow(p[0], 5) << 11 | Narrow(p[1], 6) << 5 | Narrow(p[2], 5));
            std::memcpy(&bytes[i * 2], &u16, 2);
            break;
        default: return false;
        }
    }
    return true;
}

// The source must have at least one texel and the target sides must not be zero, since they are
// divisors.
RgbaLevel Resize(const RgbaLevel& source, uint32_t uWidth, uint32_t uHeight, bool bLinear)
{
    RgbaLevel out{uWidth, uHeight, std::vector<uint8_t>(uint64_t(uWidth) * uHeight * 4)};
    const double sx = double(source.width) / uWidth, sy = double(source.height) / uHeight;
    // Clamping repeats the edge texels, so the blend below may ask for column -1 or one past the
    // last.
    const auto texel = [&](int64_t x, int64_t y) {
        x = std::clamp<int64_t>(x, 0, source.width - 1);
        y = std::clamp<int64_t>(y, 0, source.height - 1);
        return &source.texels[(uint64_t(y) * source.width + uint64_t(x)) * 4];
    };
    uint8_t* pOut = out.texels.data();
    for (uint32_t y = 0; y < uHeight; ++y)
        for (uint32_t x = 0; x < uWidth; ++x, pOut += 4) {
            // Texel centres map onto texel centres.
            const double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
            if (!bLinear) {
                // Nearest takes the texel under the target's centre: from 4 wide to 2, columns 1
                // and 3.
                std::memcpy(pOut, texel(int64_t((x + 0.5) * sx), int64_t((y + 0.5) * sy)), 4);
                continue;
            }
            // From 4 wide to 2, x = 0 gives fx = 0.5, an even mix of columns 0 and 1. From 2 to 4
            // it gives -0.25; floor makes that column -1 with weight 0.75, where a plain cast
            // would give 0 and a negative weight.
            const int64_t x0 = int64_t(std::floor(fx)), y0 = int64_t(std::floor(fy));
            const double tx = fx - double(x0), ty = fy - double(y0);
            const uint8_t *a = texel(x0, y0), *b = texel(x0 + 1, y0), *c = texel(x0, y0 + 1),
                          *d = texel(x0 + 1, y0 + 1);
            for (int k = 0; k < 4; ++k) {
                const double top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
                // The weights lie between 0 and 1, so the blend stays within a byte; rounding
                // keeps it from drifting darker.
                pOut[k] = uint8_t(std::lround(top + (bottom - top) * ty));
            }
        }
    return out;
}

RgbaLevel BoxDown(const RgbaLevel& source, uint32_t uWidth, uint32_t uHeight)
{
    RgbaLevel out{uWidth, uHeight, std::vector<uint8_t>(uint64_t(uWidth) * uHeight * 4)};
    uint8_t* pOut = out.texels.data();
    for (uint32_t y = 0; y < uHeight; ++y)
        for (uint32_t x = 0; x < uWidth; ++x, pOut += 4) {
            // The clamps serve sides that cannot be halved further: with a source 1 wide, x0 and
            // x1 are both 0 and the column counts twice. For a source 5 wide and a target 2 wide,
            // columns 0 to 3 are read.
            const uint32_t x0 = std::min(2 * x, source.width - 1), x1 = std::min(2 * x + 1, source.width - 1);
            const uint32_t y0 = std::min(2 * y, source.height - 1), y1 = std::min(2 * y + 1, source.height - 1);
            const uint8_t* quad[4] = {&source.texels[(uint64_t(y0) * source.width + x0) * 4],
                                      &source.texels[(uint64_t(y0) * source.width + x1) * 4],
                                      &source.texels[(uint64_t(y1) * source.width + x0) * 4],
                                      &source.texels[(uint64_t(y1) * source.width + x1) * 4]};
            // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7, and 9 / 4 gives 2 where 7 / 4
            // would give 1.
            for (int k = 0; k < 4; ++k)
                pOut[k] = uint8_t((quad[0][k] + quad[1][k] + quad[2][k] + quad[3][k] + 2) / 4);
        }
    return out;
}

} // namespace Platform::D3DX
