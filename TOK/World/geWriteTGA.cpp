#include "TOK/World/geWriteTGA.h"

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsBlockStream.h"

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
    uint8_t header[kHeaderBytes] = {};
    header[2] = kUncompressedTrueColour;
    PutLittle16(header + 12, uWidth);
    PutLittle16(header + 14, uHeight);
    header[16] = static_cast<uint8_t>(uBitsPerPixel);

    pBlock->SetSize(0);
    BAS::RCPtr<BAS::IWriteStream> pStream = BAS::CreateWriteBlockStream(pBlock);
    pStream->Write(header, kHeaderBytes);
    const uint32_t uRowBytes = uWidth * (uBitsPerPixel / 8);
    const uint8_t* pRows = static_cast<const uint8_t*>(pPixels);
    for (uint32_t uRow = uHeight; uRow-- > 0;) pStream->Write(pRows + size_t(uRow) * uRowBytes, uRowBytes);
}

} // namespace TOK
