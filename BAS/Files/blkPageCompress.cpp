// Page-compressed blocks. A stored page that changes length shifts every
// later page in the inner block at once, so the offsets always describe the
// inner block's bytes; only the header and the table on disk lag behind until
// write-back, which also moves the pages when the table changed length.
#include "BAS/Files/blkPageCompress.h"

#include <algorithm>
#include <cstring>

namespace BAS {

namespace {

uint32_t LoadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// No page holds more than the content.
uint32_t LongestPage(uint32_t uSize, uint32_t uPageSize)
{
    return std::min(uSize, uPageSize);
}

void StoreLE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

} // namespace

uint32_t CPageCompressBlock::TableEnd() const
{
    // A file of size 0 has no table: its one page follows the codec header.
    return TableStart() + (m_uSize ? 4 * m_uPageCount : 0);
}

uint32_t CPageCompressBlock::RawLength(uint32_t uPage) const
{
    return uPage + 1 < m_uPageCount ? m_uPageSize : m_uSize - m_uPageSize * (m_uPageCount - 1);
}

void CPageCompressBlock::CheckPageSize(uint32_t uPageSize) const
{
    if (uPageSize == 0 || GetPageBufferSize(uPageSize) > UINT32_MAX)
        BAS_THROW(ExInvalidFormat);
}

// Every writer uses pages of 32 KB; a larger page must be one the file's
// bytes could decode to, or a few header bytes could demand gigabytes.
void CPageCompressBlock::CheckBacked(uint32_t uSize, uint32_t uPageSize, uint32_t uFileSize)
{
    const uint32_t uLargest = LongestPage(uSize, uPageSize);
    if (uLargest > kWrittenPageSize && uLargest > uint64_t(kMostBytesPerStoredByte) * uFileSize)
        BAS_THROW(ExInvalidFormat);
}

void CPageCompressBlock::Open(const RCPtr<IBlock>& pInner)
{
    uint32_t uFileSize = pInner->GetSize();
    if (uFileSize < kHeaderSize)
        BAS_THROW(ExInvalidFormat);
    uint8_t header[kHeaderSize];
    pInner->Read(0, header, kHeaderSize);
    if (LoadLE32(header) != GetTag())
        BAS_THROW(ExInvalidFormat);
    uint32_t uSize = LoadLE32(header + 4);
    uint32_t uPageSize = LoadLE32(header + 8);
    CheckPageSize(uPageSize);
    CheckBacked(uSize, uPageSize, uFileSize);
    if (uFileSize < TableStart())
        BAS_THROW(ExInvalidFormat);
    ReadCodecHeader(*pInner, kHeaderSize);

    std::vector<uint32_t> offsets;
    if (uSize == 0) {
        offsets = {TableStart(), uFileSize};
    } else {
        uint32_t uPages = (uSize - 1) / uPageSize + 1;
        uint64_t uTableEnd = uint64_t(TableStart()) + 4 * uint64_t(uPages);
        if (uTableEnd > uFileSize)
            BAS_THROW(ExInvalidFormat);
        std::vector<uint8_t> table(4 * size_t(uPages));
        pInner->Read(TableStart(), table.data(), uint32_t(table.size()));
        offsets.resize(size_t(uPages) + 1);
        for (uint32_t i = 0; i < uPages; ++i)
            offsets[i] = LoadLE32(&table[4 * size_t(i)]);
        if (offsets[0] != uTableEnd)
            BAS_THROW(ExInvalidFormat);
        for (uint32_t i = 1; i < uPages; ++i) {
            if (offsets[i] > uFileSize)
                BAS_THROW(ExInvalidFormat);
            if (offsets[i - 1] > offsets[i])
                BAS_THROW(ExInvalidFormat);
        }
        offsets[uPages] = uFileSize;
    }

    m_uSize = uSize;
    m_uPageSize = uPageSize;
    m_uPageCount = uint32_t(offsets.size() - 1);
    m_offsets = std::move(offsets);
    m_page.clear();
    m_stored.clear();
    m_pInner = pInner;
    m_uCachedPage = kNoPage;
    m_bPageDirty = false;
    m_bHeaderDirty = false;
}

void CPageCompressBlock::Create(const RCPtr<IBlock>& pInner, uint32_t uPageSize)
{
    CheckPageSize(uPageSize);
    pInner->SetSize(TableStart());
    uint8_t header[kHeaderSize];
    StoreLE32(header, GetTag());
    StoreLE32(header + 4, 0);
    StoreLE32(header + 8, uPageSize);
    pInner->Write(0, header, kHeaderSize);
    WriteCodecHeader(*pInner, kHeaderSize);
    Open(pInner);
}

// Buffers come with the first page, so opening a file costs no page memory,
// and hold the longest page of the content, which no page size exceeds. They
// grow with the content and keep what the held page has.
void CPageCompressBlock::ReserveBuffers()
{
    const uint32_t uLargest = LongestPage(m_uSize, m_uPageSize);
    if (m_page.size() >= uLargest && !m_stored.empty())
        return;
    m_page.resize(uLargest, 0);
    m_stored.resize(size_t(GetPageBufferSize(uLargest)));
}

void CPageCompressBlock::Read(uint32_t uOffset, void* pBuffer, uint32_t uCount)
{
    if (uOffset > m_uSize || uCount > m_uSize - uOffset)
        BAS_THROW(Exception);
    auto* pOut = static_cast<uint8_t*>(pBuffer);
    while (uCount > 0) {
        uint32_t uPage = uOffset / m_uPageSize;
        uint32_t uInPage = uOffset % m_uPageSize;
        uint32_t uPiece = std::min(uCount, RawLength(uPage) - uInPage);
        if (uPage != m_uCachedPage)
            SelectPage(uPage, true);
        std::memcpy(pOut, m_page.data() + uInPage, uPiece);
        pOut += uPiece;
        uOffset += uPiece;
        uCount -= uPiece;
    }
}

void CPageCompressBlock::Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount)
{
    if (uOffset > m_uSize || uCount > m_uSize - uOffset)
        BAS_THROW(Exception);
    auto* pIn = static_cast<const uint8_t*>(pBuffer);
    while (uCount > 0) {
        uint32_t uPage = uOffset / m_uPageSize;
        uint32_t uInPage = uOffset % m_uPageSize;
        uint32_t uPiece = std::min(uCount, RawLength(uPage) - uInPage);
        if (uPage != m_uCachedPage) {
            // A page overwritten whole needs no decoding.
            SelectPage(uPage, uInPage != 0 || uCount < m_uPageSize);
        }
        std::memcpy(m_page.data() + uInPage, pIn, uPiece);
        m_bPageDirty = true;
        pIn += uPiece;
        uOffset += uPiece;
        uCount -= uPiece;
    }
}

void CPageCompressBlock::SetSize(uint32_t uSize) { ResizeContent(uSize); }

void CPageCompressBlock::Flush()
{
    WriteBack();
    m_pInner->Flush();
}

void CPageCompressBlock::ResizeTable(uint32_t uPageCount)
{
    if (uPageCount == m_uPageCount)
        return;
    if (m_uPageCount == 0)
        m_offsets.assign(1, TableStart());
    m_offsets.resize(size_t(uPageCount) + 1);
    // Added pages are empty and sit at the end of the file.
    for (uint32_t i = m_uPageCount; i < uPageCount; ++i)
        m_offsets[i + 1] = m_offsets[i];
    m_uPageCount = uPageCount;
}

void CPageCompressBlock::ResizeContent(uint32_t uSize)
{
    if (uSize == m_uSize)
        return;
    uint32_t uPages = uSize == 0 ? 1 : (uSize - 1) / m_uPageSize + 1;
    bool bGrowing = uSize > m_uSize;
    // The page whose raw length changes: the old last page when growing,
    // the new last page when shrinking.
    uint32_t uHeld = bGrowing ? m_uPageCount - 1 : uPages - 1;
    if (uHeld != m_uCachedPage)
        SelectPage(uHeld, true);
    uint32_t uOldRaw = RawLength(uHeld);
    ResizeTable(uPages);
    m_uSize = uSize;
    ReserveBuffers();
    m_bPageDirty = true;
    m_bHeaderDirty = true;
    if (bGrowing) {
        // Grown bytes read as zero, not as what the buffer last held.
        std::fill(m_page.begin() + uOldRaw, m_page.begin() + RawLength(uHeld), uint8_t(0));
    } else {
        m_pInner->SetSize(m_offsets[uPages]);
    }
}

void CPageCompressBlock::SelectPage(uint32_t uPage, bool bLoad)
{
    ReserveBuffers();
    if (m_uCachedPage != kNoPage && m_bPageDirty)
        StorePage(m_uCachedPage);
    // A load that fails leaves the buffer garbled: it then holds no page.
    m_uCachedPage = kNoPage;
    if (bLoad)
        LoadPage(uPage);
    m_uCachedPage = uPage;
}

void CPageCompressBlock::ShiftStored(uint32_t uFirst, uint32_t uFrom, uint32_t uTo)
{
    uint32_t uEnd = m_offsets[m_uPageCount];
    uint32_t uCount = uEnd - uFrom;
    if (uTo > uFrom) {
        m_pInner->SetSize(uEnd + (uTo - uFrom));
        m_pInner->Move(uTo, uFrom, uCount);
    } else {
        m_pInner->Move(uTo, uFrom, uCount);
        m_pInner->SetSize(uEnd - (uFrom - uTo));
    }
    // Unsigned wrap-around adds the signed difference.
    uint32_t uDelta = uTo - uFrom;
    for (uint32_t i = uFirst; i <= m_uPageCount; ++i)
        m_offsets[i] += uDelta;
    m_bHeaderDirty = true;
}

void CPageCompressBlock::StorePage(uint32_t uPage)
{
    uint32_t uRaw = RawLength(uPage);
    uint32_t uLength = uint32_t(m_stored.size());
    CompressPage(m_page.data(), uRaw, m_stored.data(), uLength);
    const uint8_t* pStored = m_stored.data();
    if (uLength >= uRaw) {
        pStored = m_page.data();
        uLength = uRaw;
    }
    uint32_t uNewEnd = m_offsets[uPage] + uLength;
    if (uNewEnd != m_offsets[uPage + 1])
        ShiftStored(uPage + 1, m_offsets[uPage + 1], uNewEnd);
    m_pInner->Write(m_offsets[uPage], pStored, uLength);
    m_bPageDirty = false;
}

void CPageCompressBlock::LoadPage(uint32_t uPage)
{
    uint32_t uStored = m_offsets[uPage + 1] - m_offsets[uPage];
    uint32_t uRaw = RawLength(uPage);
    if (uStored == 0) {
        std::fill_n(m_page.begin(), uRaw, uint8_t(0));
        return;
    }
    if (uStored > m_uPageSize)
        BAS_THROW(ExInvalidFormat);
    if (uStored >= uRaw) {
        m_pInner->Read(m_offsets[uPage], m_page.data(), uRaw);
        return;
    }
    m_pInner->Read(m_offsets[uPage], m_stored.data(), uStored);
    uint32_t uLength = uRaw;
    DecompressPage(m_stored.data(), uStored, m_page.data(), uLength);
    // A page that decodes short is damaged; its tail must not read as zeros.
    if (uLength != uRaw)
        BAS_THROW(ExInvalidFormat);
}

void CPageCompressBlock::WriteBack()
{
    if (!m_pInner)
        return;
    if (m_uCachedPage != kNoPage && m_bPageDirty)
        StorePage(m_uCachedPage);
    if (!m_bHeaderDirty)
        return;
    uint32_t uTableEnd = TableEnd();
    if (m_offsets[0] != uTableEnd)
        ShiftStored(0, m_offsets[0], uTableEnd);

    uint8_t header[kHeaderSize];
    StoreLE32(header, GetTag());
    StoreLE32(header + 4, m_uSize);
    StoreLE32(header + 8, m_uPageSize);
    m_pInner->Write(0, header, kHeaderSize);
    WriteCodecHeader(*m_pInner, kHeaderSize);
    uint32_t uEntries = (uTableEnd - TableStart()) / 4;
    std::vector<uint8_t> table(4 * size_t(uEntries));
    for (uint32_t i = 0; i < uEntries; ++i)
        StoreLE32(&table[4 * size_t(i)], m_offsets[i]);
    m_pInner->Write(TableStart(), table.data(), uint32_t(table.size()));
    m_bHeaderDirty = false;
}

void CPageCompressBlock::WriteBackInDestructor() noexcept
{
    try {
        WriteBack();
    } catch (...) {
    }
}

} // namespace BAS
