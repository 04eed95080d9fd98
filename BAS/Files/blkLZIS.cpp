/*
 * Adapts the LZIS stream codec to page-compressed blocks, turning a failure the codec reports into
 * ExInvalidFormat. The level comes from the constructor or from a codec header read later, and
 * only compression uses it.
 */
#include "BAS/Files/blkLZIS.h"

#include "BAS/Files/blkLZISCodec.h"

namespace BAS {

void CLZISBlock::ReadCodecHeader(IBlock& inner, uint32_t uOffset)
{
    uint8_t uLevel = 0;
    // The second header byte is not read, so its value does not matter.
    inner.Read(uOffset, &uLevel, 1);
    LZISLevel settings;
    if (!GetLZISLevel(uLevel, settings))
        BAS_THROW(ExInvalidFormat);
    // Stored only once the lookup accepts it, so a bad header leaves the old level.
    m_uLevel = uLevel;
}

void CLZISBlock::WriteCodecHeader(IBlock& inner, uint32_t uOffset)
{
    const uint8_t header[2] = {uint8_t(m_uLevel), 0};
    inner.Write(uOffset, header, 2);
}

// Room for code tables of at most 217 bytes and matches of 3 bytes in 32 bits.
uint64_t CLZISBlock::GetPageBufferSize(uint32_t uPageSize) const { return 4 * uint64_t(uPageSize) / 3 + 218; }

void CLZISBlock::CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                              uint32_t& uDestLength)
{
    LZISLevel settings;
    if (!GetLZISLevel(m_uLevel, settings))
        BAS_THROW(ExInvalidFormat);
    // uDestLength enters as the room at pDest and returns as the bytes written; output that does
    // not fit throws.
    if (!LZISCompress(pSource, uSourceLength, pDest, uDestLength, settings))
        BAS_THROW(ExInvalidFormat);
}

void CLZISBlock::DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                                uint32_t& uDestLength)
{
    // Decoding to fewer bytes than the room given succeeds; only uDestLength shows it.
    if (!LZISDecompress(pSource, uSourceLength, pDest, uDestLength))
        BAS_THROW(ExInvalidFormat);
}

RCPtr<IBlock> CreateLZISBlock(const RCPtr<IBlock>& pInner, uint32_t uPageSize, uint32_t uLevel)
{
    LZISLevel settings;
    // The constructor takes any level unchecked, so the check stands here.
    if (!GetLZISLevel(uLevel, settings))
        BAS_THROW(CPageCompressBlock::ExInvalidFormat);
    RCPtr<CLZISBlock> pBlock(new CLZISBlock(uLevel));
    pBlock->Create(pInner, uPageSize);
    return pBlock;
}

RCPtr<IBlock> OpenLZISBlock(const RCPtr<IBlock>& pInner)
{
    return OpenPageCompressed<CLZISBlock>(pInner);
}

} // namespace BAS
