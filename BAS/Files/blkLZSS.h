#pragma once
// "LZSS" page-compressed files. The codec header holds the parameter byte
// (offset and length field widths) and a zero byte. The program writes its
// small per-user files this way, with page size 32,768 and parameter 0xC4.
#include <cstdint>

#include "BAS/Files/blkPageCompress.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {

inline constexpr uint32_t kTagLZSS = 0x53535A4C; // "LZSS" read little-endian

class CLZSSBlock : public CPageCompressBlock, public CFSRefCounted {
public:
    // A file opened later is read and rewritten with its own parameter.
    explicit CLZSSBlock(uint8_t uParameter = 0xC4) : m_uParameter(uParameter) {}
    ~CLZSSBlock() override { WriteBackInDestructor(); }

protected:
    uint32_t GetTag() const override { return kTagLZSS; }
    uint32_t GetCodecHeaderSize() const override { return 2; }
    // The parameter is checked when a page is first coded, not here.
    void ReadCodecHeader(IBlock& inner, uint32_t uOffset) override;
    void WriteCodecHeader(IBlock& inner, uint32_t uOffset) override;
    uint64_t GetPageBufferSize(uint32_t uPageSize) const override;
    void CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                      uint32_t& uDestLength) override;
    void DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                        uint32_t& uDestLength) override;

private:
    uint8_t m_uParameter;
};

// Throws CPageCompressBlock::ExInvalidFormat for a parameter that is not one
// of the fifteen valid ones, before the inner block is touched.
RCPtr<IBlock> CreateLZSSBlock(const RCPtr<IBlock>& pInner, uint32_t uPageSize, uint8_t uParameter);
RCPtr<IBlock> OpenLZSSBlock(const RCPtr<IBlock>& pInner);

} // namespace BAS
