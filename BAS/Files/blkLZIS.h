#pragma once
// "LZIS" page-compressed files. The codec header holds the compression level
// (1 to 3) and a zero byte; the decoder does not depend on the level. Save
// games, high scores and terrain grids are stored this way, with page size
// 32,768 and level 2.
#include <cstdint>

#include "BAS/Files/blkPageCompress.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {

inline constexpr uint32_t kTagLZIS = 0x53495A4C; // "LZIS" read little-endian

class CLZISBlock : public CPageCompressBlock, public CFSRefCounted {
public:
    explicit CLZISBlock(uint32_t uLevel = 2) : m_uLevel(uLevel) {}
    ~CLZISBlock() override { WriteBackInDestructor(); }

protected:
    uint32_t GetTag() const override { return kTagLZIS; }
    uint32_t GetCodecHeaderSize() const override { return 2; }
    // A level other than 1, 2 or 3 throws ExInvalidFormat.
    void ReadCodecHeader(IBlock& inner, uint32_t uOffset) override;
    void WriteCodecHeader(IBlock& inner, uint32_t uOffset) override;
    uint64_t GetPageBufferSize(uint32_t uPageSize) const override;
    void CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                      uint32_t& uDestLength) override;
    void DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                        uint32_t& uDestLength) override;

private:
    uint32_t m_uLevel;
};

// Throws CPageCompressBlock::ExInvalidFormat for a level outside 1 to 3,
// before the inner block is touched.
RCPtr<IBlock> CreateLZISBlock(const RCPtr<IBlock>& pInner, uint32_t uPageSize, uint32_t uLevel);
RCPtr<IBlock> OpenLZISBlock(const RCPtr<IBlock>& pInner);

} // namespace BAS
