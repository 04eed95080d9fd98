/*
 * Codes each page as one complete zlib stream, turning any result but Z_OK into ExInvalidFormat.
 */
#include "BAS/Files/blkZLIB.h"

#include <zlib.h>

namespace BAS {

// Twice zlib's bound for compressing a page.
uint64_t CZlibBlock::GetPageBufferSize(uint32_t uPageSize) const
{
    uint64_t p = uPageSize;
    // A 32768-byte page gives 2 * (32768 + 8 + 2 + 11) = 65578.
    return 2 * (p + p / 4096 + p / 16384 + 11);
}

void CZlibBlock::CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                              uint32_t& uDestLength)
{
    // uLongf can be wider than uint32_t, so zlib gets a local for capacity in, length out.
    uLongf uLength = uDestLength;
    if (compress2(pDest, &uLength, pSource, uSourceLength, m_iLevel) != Z_OK)
        BAS_THROW(ExInvalidFormat);
    uDestLength = uint32_t(uLength);
}

void CZlibBlock::DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                                uint32_t& uDestLength)
{
    uLongf uLength = uDestLength;
    // Output beyond the capacity fails; a shorter page succeeds and shows only in uDestLength.
    if (uncompress(pDest, &uLength, pSource, uSourceLength) != Z_OK)
        BAS_THROW(ExInvalidFormat);
    uDestLength = uint32_t(uLength);
}

RCPtr<IBlock> OpenZlibBlock(const RCPtr<IBlock>& pInner)
{
    return OpenPageCompressed<CZlibBlock>(pInner);
}

} // namespace BAS
