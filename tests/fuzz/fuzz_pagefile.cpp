// Page-compressed files: opening, reading, writing and resizing any bytes as
// an "LZSS", "LZIS" or "ZLIB" file either works or throws an engine
// exception, and never touches memory outside its buffers.
#include <cstdint>
#include <cstring>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/blkZLIB.h"

namespace {

// Large pages or contents only cost time, not coverage.
constexpr uint32_t kMaxPageSize = 1u << 17;
constexpr uint32_t kMaxContent = 1u << 20;

uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

BAS::RCPtr<BAS::IBlock> OpenByTag(const BAS::RCPtr<BAS::IBlock>& pInner, uint32_t uTag)
{
    if (uTag == BAS::kTagLZSS)
        return BAS::OpenLZSSBlock(pInner);
    if (uTag == BAS::kTagLZIS)
        return BAS::OpenLZISBlock(pInner);
    return BAS::OpenZlibBlock(pInner);
}

void Exercise(const uint8_t* pData, size_t uSize)
{
    BAS::RCPtr<BAS::IBlock> pInner = BAS::CreateMemBlock(256);
    pInner->SetSize(uint32_t(uSize));
    pInner->Write(0, pData, uint32_t(uSize));
    uint32_t uTag = LE32(pData);
    BAS::RCPtr<BAS::IBlock> pFile = OpenByTag(pInner, uTag);

    uint8_t buffer[4096];
    uint32_t uFileSize = pFile->GetSize();
    for (uint32_t uOffset = 0; uOffset < uFileSize; uOffset += sizeof buffer) {
        uint32_t uCount = uFileSize - uOffset < sizeof buffer ? uFileSize - uOffset : uint32_t(sizeof buffer);
        pFile->Read(uOffset, buffer, uCount);
    }
    // Change the content where the input says, then read it all again
    // through a fresh open of the result.
    std::memset(buffer, 0x5A, sizeof buffer);
    uint32_t uWhere = uFileSize ? pData[12] * 97u % uFileSize : 0;
    uint32_t uCount = uFileSize - uWhere < 300 ? uFileSize - uWhere : 300;
    pFile->Write(uWhere, buffer, uCount);
    pFile->SetSize(uFileSize / 2 + pData[13] * 61u);
    pFile->Flush();
    pFile = nullptr;
    pFile = OpenByTag(pInner, uTag);
    for (uint32_t uOffset = 0; uOffset < pFile->GetSize(); uOffset += sizeof buffer) {
        uint32_t uLeft = pFile->GetSize() - uOffset;
        pFile->Read(uOffset, buffer, uLeft < sizeof buffer ? uLeft : uint32_t(sizeof buffer));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 14 || uSize > 300000)
        return 0;
    if (LE32(pData + 8) > kMaxPageSize || LE32(pData + 4) > kMaxContent)
        return 0;
    try {
        Exercise(pData, uSize);
    } catch (const BAS::Exception&) {
    }
    return 0;
}
