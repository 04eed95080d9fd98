// What every block shares: the default Move, which works on any block through
// its own Read and Write, and the block-to-block copy.
#include "BAS/Files/blk.h"

#include <algorithm>
#include <memory>

#include "BAS/Core/crException.h"

namespace BAS {

namespace {

constexpr uint32_t kMovePiece = 65536;
constexpr uint32_t kCopyPiece = 1048576;

} // namespace

void IBlock::Move(uint32_t uDest, uint32_t uSource, uint32_t uCount)
{
    const uint32_t uTotal = GetSize();
    if (uSource > uTotal || uCount > uTotal - uSource || uDest > uTotal || uCount > uTotal - uDest)
        BAS_THROW(Exception);
    if (uCount == 0)
        return;

    const uint32_t uChunk = std::min(uCount, kMovePiece);
    auto pBuffer = std::make_unique_for_overwrite<uint8_t[]>(uChunk);
    if (uDest > uSource) {
        // Back to front, so an overlapping destination never overwrites
        // source bytes that are still to be read.
        for (uint32_t uLeft = uCount; uLeft > 0;) {
            const uint32_t uPiece = std::min(uChunk, uLeft);
            uLeft -= uPiece;
            Read(uSource + uLeft, pBuffer.get(), uPiece);
            Write(uDest + uLeft, pBuffer.get(), uPiece);
        }
    } else {
        for (uint32_t uDone = 0; uDone < uCount;) {
            const uint32_t uPiece = std::min(uChunk, uCount - uDone);
            Read(uSource + uDone, pBuffer.get(), uPiece);
            Write(uDest + uDone, pBuffer.get(), uPiece);
            uDone += uPiece;
        }
    }
}

void CopyBlock(const RCPtr<IBlock>& pSource, const RCPtr<IBlock>& pDest)
{
    const uint32_t uSize = pSource->GetSize();
    pDest->SetSize(uSize);
    if (uSize == 0)
        return;

    const uint32_t uChunk = std::min(uSize, kCopyPiece);
    auto pBuffer = std::make_unique_for_overwrite<uint8_t[]>(uChunk);
    for (uint32_t uOffset = 0; uOffset < uSize;) {
        const uint32_t uPiece = std::min(uChunk, uSize - uOffset);
        pSource->Read(uOffset, pBuffer.get(), uPiece);
        pDest->Write(uOffset, pBuffer.get(), uPiece);
        uOffset += uPiece;
    }
}

} // namespace BAS
