#pragma once
// "ZLIB" page-compressed files: each compressed page is one zlib stream. The
// program only reads such files; a page written to is stored with zlib's
// default level. There is no codec header.
#include <cstdint>

#include "BAS/Files/blkPageCompress.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {

inline constexpr uint32_t kTagZLIB = 0x42494C5A; // "ZLIB" read little-endian

class CZlibBlock : public CPageCompressBlock, public CFSRefCounted {
public:
    CZlibBlock() = default;
    ~CZlibBlock() override { WriteBackInDestructor(); }

protected:
    uint32_t GetTag() const override { return kTagZLIB; }
    uint32_t GetCodecHeaderSize() const override { return 0; }
    void ReadCodecHeader(IBlock&, uint32_t) override {}
    void WriteCodecHeader(IBlock&, uint32_t) override {}
    uint64_t GetPageBufferSize(uint32_t uPageSize) const override;
    void CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                      uint32_t& uDestLength) override;
    void DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                        uint32_t& uDestLength) override;

private:
    int32_t m_iLevel = -1;
};

RCPtr<IBlock> OpenZlibBlock(const RCPtr<IBlock>& pInner);

} // namespace BAS
