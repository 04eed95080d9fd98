/*
 * Checks both size limits before touching the block, then sizes it once and writes the header
 * followed by the rows from last to first.
 */
#include "TOK/World/geWriteTGA.h"

#include "BAS/Core/crDebug.h"

namespace TOK {

namespace {

constexpr uint32_t kHeaderBytes = 18;
constexpr uint8_t kUncompressedTrueColour = 2;
constexpr uint32_t kMaxSide = 0xFFFF;

void PutLittle16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

void WriteTGA(const BAS::RCPtr<BAS::IBlock>& pBlock, const void* pPixels, uint32_t uWidth, uint32_t uHeight,
              uint32_t uBitsPerPixel)
{
    if (uWidth > kMaxSide || uHeight > kMaxSide) {
        BAS_LOG(BAS::g_catDebug, "TGA image of %u x %u pixels exceeds the format's 65535 per side; not written",
                uWidth, uHeight);
        return;
    }
    const uint32_t uRowBytes = uWidth * (uBitsPerPixel / 8);
    // Computed in 64 bits because 40000 x 40000 pixels at 32 bits need 6.4 billion bytes, which
    // would wrap in 32.
    const uint64_t uFileBytes = kHeaderBytes + uint64_t(uHeight) * uRowBytes;
    if (uFileBytes > UINT32_MAX) {
        BAS_LOG(BAS::g_catDebug, "TGA image of %u x %u pixels exceeds a block's 4 GB; not written", uWidth, uHeight);
        return;
    }
    // The fields left at zero mean no colour map and an origin at the bottom left, which is why
    // the rows go out in reverse.
    uint8_t header[kHeaderBytes] = {};
    header[2] = kUncompressedTrueColour;
    PutLittle16(header + 12, uWidth);
    PutLittle16(header + 14, uHeight);
    header[16] = static_cast<uint8_t>(uBitsPerPixel);

    // Emptied first so growing to the final size copies none of the old file.
    pBlock->SetSize(0);
    pBlock->SetSize(uint32_t(uFileBytes));
    pBlock->Write(0, header, kHeaderBytes);
    const uint8_t* pRows = static_cast<const uint8_t*>(pPixels);
    uint32_t uOffset = kHeaderBytes;
    // Three rows are written as 2, 1, 0; a height of 0 leaves just the header.
    for (uint32_t uRow = uHeight; uRow-- > 0; uOffset += uRowBytes)
        pBlock->Write(uOffset, pRows + size_t(uRow) * uRowBytes, uRowBytes);
}

} // namespace TOK
