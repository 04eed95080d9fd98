#pragma once
// A page-compressed file shown as a block of its uncompressed content.
//
// File layout, little-endian u32 unless noted: tag (4 characters), content
// size, page size, the codec's header, the page table (one file offset per
// page; none when the size is 0), then the stored pages back to back. A page
// stored shorter than its raw length is one codec stream; stored at its raw
// length it is raw; stored at length 0 it was added by growing and never
// stored, and reads as zeros.
//
// One page at a time is held decoded. A changed page reaches the inner block
// when another page is selected, at Flush and at destruction; the header and
// the table only at Flush and destruction. Opening and reading never write.
#include <cstdint>
#include <vector>

#include "BAS/Files/blk.h"
#include "BAS/Core/crException.h"

namespace BAS {

class CPageCompressBlock : public IBlock {
public:
    // A malformed file or a codec failure.
    class ExInvalidFormat : public Exception {};

    static constexpr uint32_t kHeaderSize = 12;

    ~CPageCompressBlock() override = default;
    CPageCompressBlock(const CPageCompressBlock&) = delete;
    CPageCompressBlock& operator=(const CPageCompressBlock&) = delete;

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override;
    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override;
    uint32_t GetSize() override { return m_uSize; }
    void SetSize(uint32_t uSize) override;
    void Flush() override;

    // Reads the header and the page table of the file in the inner block.
    void Open(const RCPtr<IBlock>& pInner);
    // Replaces whatever the inner block held by an empty file, then opens it.
    void Create(const RCPtr<IBlock>& pInner, uint32_t uPageSize);

protected:
    CPageCompressBlock() = default;

    virtual uint32_t GetTag() const = 0;
    virtual uint32_t GetCodecHeaderSize() const = 0;
    virtual void ReadCodecHeader(IBlock& inner, uint32_t uOffset) = 0;
    virtual void WriteCodecHeader(IBlock& inner, uint32_t uOffset) = 0;
    // Room for a compressed page, computed wide so the caller can refuse page
    // sizes for which it would not fit 32 bits.
    virtual uint64_t GetPageBufferSize(uint32_t uPageSize) const = 0;
    // On entry uDestLength is the capacity, on return the length produced.
    // Both throw ExInvalidFormat on failure.
    virtual void CompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                              uint32_t& uDestLength) = 0;
    virtual void DecompressPage(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest,
                                uint32_t& uDestLength) = 0;

    // Stores the held page and the header where they changed. Each codec's
    // destructor calls it while the codec still exists.
    void WriteBack();
    // The same for destructors: a failure there has nobody to go to. Callers
    // that need to know flush first.
    void WriteBackInDestructor() noexcept;

private:
    static constexpr uint32_t kNoPage = 0xFFFFFFFF;
    static constexpr uint32_t kWrittenPageSize = 32768;
    // No codec decodes one stored byte to more: a deflate-style match of 258
    // bytes in two bits.
    static constexpr uint32_t kMostBytesPerStoredByte = 1032;

    uint32_t TableStart() const { return kHeaderSize + GetCodecHeaderSize(); }
    uint32_t TableEnd() const;
    uint32_t RawLength(uint32_t uPage) const;
    void CheckPageSize(uint32_t uPageSize) const;
    static void CheckBacked(uint32_t uSize, uint32_t uPageSize, uint32_t uFileSize);
    void ReserveBuffers();
    void ResizeTable(uint32_t uPageCount);
    void ResizeContent(uint32_t uSize);
    void SelectPage(uint32_t uPage, bool bLoad);
    void StorePage(uint32_t uPage);
    void LoadPage(uint32_t uPage);
    // Moves the stored bytes from uFrom to the end of the file so they begin
    // at uTo, resizing the inner block; offsets from uFirst on follow.
    void ShiftStored(uint32_t uFirst, uint32_t uFrom, uint32_t uTo);

    RCPtr<IBlock> m_pInner;
    bool m_bHeaderDirty = false;
    uint32_t m_uSize = 0;
    uint32_t m_uPageSize = 0;
    bool m_bPageDirty = false;
    uint32_t m_uCachedPage = kNoPage;
    uint32_t m_uPageCount = 0;
    // Offsets of the pages and, last, the end of the file.
    std::vector<uint32_t> m_offsets;
    // The held page, decoded; and room for one page's stored form.
    std::vector<uint8_t> m_page;
    std::vector<uint8_t> m_stored;
};

// Opens the file in the inner block with a new block of the codec; when that
// throws, the new block is destroyed and the exception passes on.
template <class TCodecBlock>
RCPtr<IBlock> OpenPageCompressed(const RCPtr<IBlock>& pInner)
{
    RCPtr<TCodecBlock> pBlock(new TCodecBlock);
    pBlock->Open(pInner);
    return pBlock;
}

} // namespace BAS
