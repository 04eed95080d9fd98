// A block is a header, the caller's bytes and a back guard. The header keeps
// the fields of the 32-bit layout (links, size, allocating site, serial,
// front guard) with pointers at their full width, and is padded to 64 bytes
// so the caller's bytes keep the inner allocator's 16-byte alignment; the
// front guard is its last word, right before the caller's bytes.
#include "BAS/Core/memDbgAlloc.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "BAS/Core/crDebug.h"

namespace BAS {
namespace {

// Log category shared by the leak and statistics reports below.
DebugCategory g_catMemDbgAlloc("memDbgAlloc");

constexpr uint32_t kBackGuardSize = 4;

} // namespace

struct CDbgAllocator::Header {
    Header* pNext; // older
    Header* pPrev; // newer; null for the list head
    const char* szFile;
    const char* szFunction;
    uint64_t uSerial;
    uint32_t uSize;
    int32_t iLine;
    uint8_t abPadding[12];
    uint32_t uFrontGuard;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    uint32_t RawSize() const { return uSize + sizeof(Header) + kBackGuardSize; }
};

// Steps back one header from the caller's pointer without looking it up in the list, so p must be
// a live pointer that Alloc returned.
CDbgAllocator::Header* CDbgAllocator::HeaderOf(const void* p)
{
    return reinterpret_cast<Header*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p))) - 1;
}

CDbgAllocator::~CDbgAllocator()
{
    // Release moves m_pHead on to the next block, which is what ends this loop.
    while (m_pHead)
        Release(m_pHead);
}

void* CDbgAllocator::Alloc(uint32_t uSize)
{
    static_assert(sizeof(Header) == 64);
    // The inner allocator takes a 32-bit size, so a request above UINT32_MAX - 68 would wrap round
    // to a tiny block once header and guard are added.
    if (uSize > UINT32_MAX - sizeof(Header) - kBackGuardSize)
        return nullptr;
    auto* pHeader = static_cast<Header*>(m_inner.Alloc(uSize + sizeof(Header) + kBackGuardSize));
    if (!pHeader)
        return nullptr;
    // The block becomes the new list head. The books change only from here on, after the inner
    // allocation has succeeded, so a failed one uses up no serial.
    pHeader->pNext = m_pHead;
    pHeader->pPrev = nullptr;
    if (m_pHead)
        m_pHead->pPrev = pHeader;
    m_pHead = pHeader;
    // The interface carries no site, so leak lines use the form without one.
    pHeader->szFile = nullptr;
    pHeader->szFunction = nullptr;
    pHeader->iLine = 0;
    pHeader->uSize = uSize;
    pHeader->uSerial = m_uSerial++;
    std::memset(pHeader->abPadding, 0, sizeof pHeader->abPadding);
    pHeader->uFrontGuard = kGuard;
    // The fill makes reads of memory the caller never set recognisable; it differs from both the
    // guard byte and the freed byte.
    std::memset(pHeader->Bytes(), kFreshByte, uSize);
    // Copied bytewise because the guard follows the caller's last byte directly: after a 5-byte
    // block it sits at an odd address.
    std::memcpy(pHeader->Bytes() + uSize, &kGuard, kBackGuardSize);
    ++m_uCurrentBlocks;
    m_uCurrentBytes += uSize;
    if (m_uCurrentBlocks > m_uPeakBlocks)
        m_uPeakBlocks = m_uCurrentBlocks;
    if (m_uCurrentBytes > m_uPeakBytes)
        m_uPeakBytes = m_uCurrentBytes;
    if (uSize > m_uLargestBlock)
        m_uLargestBlock = uSize;
    return pHeader->Bytes();
}

void CDbgAllocator::Free(void* p)
{
    if (p)
        Release(HeaderOf(p));
}

// Takes the block out of the list while leaving its own links as they are. A null pPrev marks the
// head, so m_pHead moves on in that case.
void CDbgAllocator::Unlink(Header* pHeader)
{
    if (pHeader->pPrev)
        pHeader->pPrev->pNext = pHeader->pNext;
    else
        m_pHead = pHeader->pNext;
    if (pHeader->pNext)
        pHeader->pNext->pPrev = pHeader->pPrev;
}

// Unlinking and the byte count both read the header, so they must come before the fill that wipes
// it. The fill covers header, caller's bytes and back guard, 78 bytes for a 10-byte block.
void CDbgAllocator::Release(Header* pHeader)
{
    Unlink(pHeader);
    --m_uCurrentBlocks;
    m_uCurrentBytes -= pHeader->uSize;
    std::memset(pHeader, kFreedByte, pHeader->RawSize());
    m_inner.Free(pHeader);
}

// The back guard is found through the size stored in the header, so the check relies on that field
// as well as on the two guard words.
bool CDbgAllocator::IsIntact(const Header* pHeader)
{
    uint32_t uBack;
    std::memcpy(&uBack, pHeader->Bytes() + pHeader->uSize, kBackGuardSize);
    return pHeader->uFrontGuard == kGuard && uBack == kGuard;
}

bool CDbgAllocator::CheckBlock(const void* p)
{
    return IsIntact(HeaderOf(p));
}

bool CDbgAllocator::CheckAll()
{
    // Stops at the first damaged block, at a cost that grows with the number of live blocks.
    for (const Header* pHeader = m_pHead; pHeader; pHeader = pHeader->pNext) {
        if (!IsIntact(pHeader))
            return false;
    }
    return true;
}

// Records the serial the next allocation will get. It also reopens the end, so a window closed
// earlier starts over.
void CDbgAllocator::MarkLeakWindowStart()
{
    m_uWindowStart = m_uSerial;
    m_uWindowEnd = UINT64_MAX;
}

void CDbgAllocator::MarkLeakWindowEnd()
{
    m_uWindowEnd = m_uSerial;
}

void CDbgAllocator::ReportStats()
{
    if (m_bQuiet)
        return;
    BAS_LOG(g_catMemDbgAlloc, "\r\n\tCurrent memory: %u", m_uCurrentBytes);
    BAS_LOG(g_catMemDbgAlloc, "\r\n\tMaxNumBlocks allocated : %u, MaxMem used : %u, MaxMemBlock allocated : %u\r\n",
            m_uPeakBlocks, m_uPeakBytes, m_uLargestBlock);
}

void CDbgAllocator::ReportLeak(const Header* pHeader)
{
    // A 64-bit number has at most 20 digits, so 24 bytes hold it with its terminator.
    char szSerial[24];
    std::snprintf(szSerial, sizeof szSerial, "%" PRIu64, pHeader->uSerial);
    if (!pHeader->szFile) {
        BAS_LOG_ERROR(g_catMemDbgAlloc, "<unknown>: allocation leak, size %d bytes, serial allocation %s",
                      pHeader->uSize, szSerial);
    } else {
        BAS_LOG_ERROR(g_catMemDbgAlloc, "%s(%d): %s allocation leak, size %d bytes, serial allocation %s",
                      pHeader->szFile, pHeader->iLine, pHeader->szFunction ? pHeader->szFunction : "Unknown function",
                      pHeader->uSize, szSerial);
    }
    if (!IsIntact(pHeader))
        BAS_LOG_ERROR(g_catMemDbgAlloc, "      (block damaged)\n");
    // Dumps at most the first 32 bytes, and the second row only for blocks above 16 bytes. A
    // 20-byte block gives a second row of four characters and twelve dots.
    for (uint32_t uRow = 0; uRow < 2 && (uRow == 0 || pHeader->uSize > 16); ++uRow) {
        const uint8_t* pRow = pHeader->Bytes() + 16 * uRow;
        // Sixteen characters, the gap after the eighth and the terminator.
        char szText[18];
        char* pOut = szText;
        for (uint32_t i = 0; i < 16; ++i) {
            // The position is compared with the block size before the byte is read, so places past
            // the end print as dots without being touched.
            uint32_t uAt = 16 * uRow + i;
            *pOut++ = uAt < pHeader->uSize && pRow[i] >= 32 ? static_cast<char>(pRow[i]) : '.';
            if (i == 7)
                *pOut++ = ' ';
        }
        *pOut = '\0';
        // The address as text: the log's own %p would also dump 16 bytes
        // from it, past the end of a short block.
        char szAddress[24];
        std::snprintf(szAddress, sizeof szAddress, "%p", static_cast<const void*>(pRow));
        BAS_LOG(g_catMemDbgAlloc, "%s: %s\n", szAddress, szText);
    }
}

void CDbgAllocator::ReportLeaks()
{
    if (m_bQuiet)
        return;
    uint32_t uLeaks = 0;
    for (const Header* pHeader = m_pHead; pHeader; pHeader = pHeader->pNext) {
        // The window is half open: with a start of 5 and an end of 9, serials 5 to 8 count as
        // leaks.
        if (pHeader->uSerial < m_uWindowStart || pHeader->uSerial >= m_uWindowEnd)
            continue;
        ++uLeaks;
        ReportLeak(pHeader);
    }
    char szAll[24];
    // Counts all allocations ever made, including those outside the window or already freed.
    std::snprintf(szAll, sizeof szAll, "%" PRIu64, m_uSerial - 1);
    BAS_LOG(g_catMemDbgAlloc,
            "\r\n\tMaxNumBlocks allocated : %u, MaxMem used : %u, MaxMemBlock allocated : %u\r\n\tAll allocations : "
            "%s, Allocation leaks : %u\r\n",
            m_uPeakBlocks, m_uPeakBytes, m_uLargestBlock, szAll, uLeaks);
}

} // namespace BAS
