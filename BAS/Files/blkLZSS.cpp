/*
 * Fits the LZSS coder to the page-compressed block: the base class chooses pages and supplies
 * buffers, while these overrides code one page with the stored parameter and turn a coder's
 * failure into an exception.
 */
#include "BAS/Files/blkLZSS.h"

#include "BAS/Files/blkLZSSCodec.h"

namespace BAS {

// Only the parameter is kept; the second byte is skipped and becomes zero when the header is next
// written.
void CLZSSBlock::ReadCodecHeader(IBlock& inner, uint32_t uOffset) { inner.Read(uOffset, &m_uParameter, 1); }

void CLZSSBlock::WriteCodecHeader(IBlock& inner, uint32_t uOffset)
{
    const uint8_t header[2] = {m_uParameter, 0};
    inner.Write(uOffset, header, 2);
}

// A page of literals takes 9 bits a byte.
uint64_t CLZSSBlock::GetPageBufferSize(uint32_t uPageSize) const { return 9 * uint64_t(uPageSize) / 8 + 2; }

void CLZSSBlock::CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                              uint32_t& uDestLength)
{
    if (!LZSSCompress(pSource, uSourceLength, pDest, uDestLength, m_uParameter))
        BAS_THROW(ExInvalidFormat);
}

void CLZSSBlock::DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                                uint32_t& uDestLength)
{
    // LoadPage passes the page's raw length as the capacity and rejects a shorter result.
    if (!LZSSDecompress(pSource, uSourceLength, pDest, uDestLength, m_uParameter))
        BAS_THROW(ExInvalidFormat);
}

RCPtr<IBlock> CreateLZSSBlock(const RCPtr<IBlock>& pInner, uint32_t uPageSize, uint8_t uParameter)
{
    if (!IsValidLZSSParameter(uParameter))
        BAS_THROW(CPageCompressBlock::ExInvalidFormat);
    RCPtr<CLZSSBlock> pBlock(new CLZSSBlock(uParameter));
    // Create finishes through Open, which reads the parameter back from the header just written.
    pBlock->Create(pInner, uPageSize);
    return pBlock;
}

RCPtr<IBlock> OpenLZSSBlock(const RCPtr<IBlock>& pInner)
{
    return OpenPageCompressed<CLZSSBlock>(pInner);
}

} // namespace BAS
