/*
 * Builds a DDS image in memory and makes the mip levels that go into it. MipChain makes the level
 * list, WriteDDS checks that the RGBA levels halve and encodes each one, and WriteDDSLevels checks
 * the encoded sizes, then writes the header and appends the levels, largest first. A nonzero
 * BytesPerBlock marks a block-compressed format; other formats need an entry in MasksOf. The
 * output is cleared on entry and filled only after the checks have passed, so a refusal leaves it
 * empty.
 */
#include "Platform/D3DX/DDSWrite.h"

#include <algorithm>
#include <cstring>

#include "Platform/D3DX/ImageFile.h"

namespace Platform::D3DX {

namespace {

constexpr uint32_t kHeaderBytes = 128;
// Caps, height, width and pixel format are always given.
constexpr uint32_t kFlagsAlways = 0x1 | 0x2 | 0x4 | 0x1000;
constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kFlagLinearSize = 0x80000;
constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRGB = 0x40;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsComplexMipMap = 0x8 | 0x400000;

struct RgbMasks {
    uint32_t uBits, uR, uG, uB, uA;
};

// A false result is how WriteDDSLevels turns down a format that is neither block-compressed nor
// listed here. A zero uA means no alpha, and WriteHeader then leaves the alpha flag off.
bool MasksOf(D3DFORMAT format, RgbMasks& masks)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: masks = {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}; return true;
    case D3DFMT_X8R8G8B8: masks = {32, 0xFF0000, 0xFF00, 0xFF, 0}; return true;
    case D3DFMT_R8G8B8: masks = {24, 0xFF0000, 0xFF00, 0xFF, 0}; return true;
    case D3DFMT_R5G6B5: masks = {16, 0xF800, 0x7E0, 0x1F, 0}; return true;
    case D3DFMT_A4R4G4B4: masks = {16, 0xF00, 0xF0, 0xF, 0xF000}; return true;
    default: return false;
    }
}

void Put(std::vector<uint8_t>& file, uint32_t uOffset, uint32_t u) { std::memcpy(file.data() + uOffset, &u, 4); }

void WriteHeader(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, std::vector<uint8_t>& file)
{
    const bool bBlocks = BytesPerBlock(format) != 0;
    file.assign(kHeaderBytes, 0);
    Put(file, 0, 0x20534444); // "DDS "
    // The header's size without the 4-byte magic: 4 + 124 = 128, which is kHeaderBytes.
    Put(file, 4, 124);
    Put(file, 8, kFlagsAlways | (bBlocks ? kFlagLinearSize : kFlagPitch) | (uLevels > 1 ? kFlagMipMapCount : 0));
    Put(file, 12, uHeight);
    Put(file, 16, uWidth);
    // The meaning follows the flag chosen above: bytes of the whole top level for blocks, bytes of
    // one row otherwise. A 256x256 DXT1 top has 64 * 64 blocks of 8 bytes, so 32768.
    Put(file, 20, bBlocks ? uint32_t(LevelBytes(format, uWidth, uHeight)) : RowPitch(format, uWidth));
    Put(file, 28, uLevels);
    Put(file, 76, 32);
    RgbMasks masks{};
    if (bBlocks) {
        Put(file, 80, kPixelFourCC);
        Put(file, 84, uint32_t(format));
    } else {
        MasksOf(format, masks);
        Put(file, 80, kPixelRGB | (masks.uA ? kPixelAlpha : 0));
        Put(file, 88, masks.uBits);
        Put(file, 92, masks.uR);
        Put(file, 96, masks.uG);
        Put(file, 100, masks.uB);
        Put(file, 104, masks.uA);
    }
    Put(file, 108, kCapsTexture | (uLevels > 1 ? kCapsComplexMipMap : 0));
}

} // namespace

std::vector<RgbaLevel> MipChain(RgbaLevel top, uint32_t uLevels)
{
    // Asking for more levels than exist is cut to the full chain: a 16x4 top with uLevels 9 gives
    // 5 levels, 16x4, 8x2, 4x1, 2x1 and 1x1.
    const uint32_t n = uLevels == 0 ? FullChain(top.width, top.height) : std::min(uLevels, FullChain(top.width, top.height));
    std::vector<RgbaLevel> levels;
    levels.push_back(std::move(top));
    while (levels.size() < n) {
        // The reference is good only until push_back grows the vector; BoxDown has returned its
        // new level by then.
        const RgbaLevel& above = levels.back();
        levels.push_back(BoxDown(above, std::max(1u, above.width / 2), std::max(1u, above.height / 2)));
    }
    return levels;
}

bool WriteDDS(D3DFORMAT format, const std::vector<RgbaLevel>& levels, std::vector<uint8_t>& file)
{
    file.clear();
    if (levels.empty()) return false;
    std::vector<std::vector<uint8_t>> encoded(levels.size());
    // Sizes are checked against level 0, rounding down and stopping at 1: a width of 5 goes 5, 2,
    // 1. The texel count is worked out in 64 bits so large sizes do not wrap.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].texels.size() != uint64_t(levels[i].width) * levels[i].height * 4 ||
            levels[i].width != std::max(1u, levels[0].width >> i) ||
            levels[i].height != std::max(1u, levels[0].height >> i) || !EncodeLevel(format, levels[i], encoded[i]))
            return false;
    return WriteDDSLevels(format, levels[0].width, levels[0].height, encoded, file);
}

bool WriteDDSLevels(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight, const std::vector<std::vector<uint8_t>>& levels,
                    std::vector<uint8_t>& file)
{
    file.clear();
    RgbMasks masks{};
    if (levels.empty() || (!BytesPerBlock(format) && !MasksOf(format, masks))) return false;
    // A full chain of 32-bit sizes has at most 32 levels, so this bound also keeps the shifts
    // below in range.
    if (uWidth == 0 || uHeight == 0 || levels.size() > FullChain(uWidth, uHeight)) return false;
    for (uint32_t i = 0; i < levels.size(); ++i)
        if (levels[i].size() != LevelBytes(format, std::max(1u, uWidth >> i), std::max(1u, uHeight >> i))) return false;
    WriteHeader(format, uWidth, uHeight, uint32_t(levels.size()), file);
    for (const std::vector<uint8_t>& level : levels)
        file.insert(file.end(), level.begin(), level.end());
    return true;
}

} // namespace Platform::D3DX
