// Free space of a block pool. Allocation is first fit in address order;
// freeing and claiming find their place by bisection. A hole that reaches
// the data end is given back to the file system by shrinking the container.
#include "BAS/Files/fsPoolFreeSpace.h"

#include <algorithm>

#include "BAS/Files/blkLittleEndian.h"
#include "BAS/Core/crException.h"

namespace BAS {

namespace {

// A stored entry is two little-endian 32-bit values, the offset and then the length.
constexpr uint32_t kEntrySize = 8;
constexpr uint64_t kMaxFileSize = 0xFFFFFFFF;

} // namespace

CBlockPool::FreeSpace::FreeSpace(IBlock& file, uint32_t uFileSize, uint32_t uListOffset,
                                 uint32_t uListCount, uint32_t uDataStart)
    : m_file(file), m_uListOffset(uListOffset), m_uListCount(uListCount), m_uDataStart(uDataStart)
{
    // Only the position of the list is checked here; its contents wait for Load. With a count of 0
    // the offset is ignored.
    if (uListCount != 0 &&
        (uListOffset < uDataStart || uListOffset + uint64_t(uListCount) * kEntrySize > uFileSize))
        BAS_THROW(Exception);
}

uint32_t CBlockPool::FreeSpace::DataEnd(uint32_t uFileSize, uint32_t uListOffset,
                                        uint32_t uListCount)
{
    const uint64_t uListBytes = uint64_t(uListCount) * kEntrySize;
    // In a file of 10000 bytes, five entries at 9960 take 40 bytes and end the file, so block
    // space ends at 9960. A list ending earlier lies within the data area, and the whole file
    // counts.
    if (uListCount != 0 && uListOffset + uListBytes == uFileSize)
        return uint32_t(uFileSize - uListBytes);
    return uFileSize;
}

void CBlockPool::FreeSpace::Load()
{
    if (m_bLoaded)
        return;
    const uint32_t uFileSize = m_file.GetSize();
    const uint64_t uListBytes = uint64_t(m_uListCount) * kEntrySize;
    const uint32_t uDataEnd = DataEnd(uFileSize, m_uListOffset, m_uListCount);

    std::vector<uint8_t> bytes(uListBytes);
    if (!bytes.empty())
        m_file.Read(m_uListOffset, bytes.data(), uint32_t(uListBytes));
    // The holes are built in a local vector and the members set only after every entry has passed,
    // so a refused list leaves the object unloaded. After a hole from 100 to 150, the next may
    // start at 151 but not at 150.
    std::vector<Hole> holes(m_uListCount);
    uint64_t uPreviousEnd = 0;
    for (uint32_t i = 0; i < m_uListCount; ++i) {
        Hole& hole = holes[i];
        hole.uOffset = LoadU32LE(&bytes[i * kEntrySize]);
        hole.uLength = LoadU32LE(&bytes[i * kEntrySize + 4]);
        // Sorted, disjoint, not touching, inside the data area: the rules
        // every other operation relies on.
        if (hole.uLength == 0 || hole.uOffset < m_uDataStart || hole.End() > uDataEnd ||
            (i != 0 && hole.uOffset <= uPreviousEnd))
            BAS_THROW(Exception);
        uPreviousEnd = hole.End();
    }
    m_holes = std::move(holes);
    m_uFileSize = uFileSize;
    m_uDataEnd = uDataEnd;
    m_bLoaded = true;
}

std::vector<CBlockPool::FreeSpace::Hole>::iterator CBlockPool::FreeSpace::FirstAtOrAfter(
    uint32_t uPosition)
{
    return std::lower_bound(m_holes.begin(), m_holes.end(), uPosition,
                            [](const Hole& hole, uint32_t u) { return hole.uOffset < u; });
}

void CBlockPool::FreeSpace::TakeFront(std::vector<Hole>::iterator it, uint32_t uLength)
{
    // An exact fit removes the hole, since one of length 0 would be refused by Load. Otherwise the
    // start moves up within the hole, which keeps the order. Erasing invalidates the iterator, so
    // callers read the offset beforehand.
    if (it->uLength == uLength) {
        m_holes.erase(it);
    } else {
        it->uOffset += uLength;
        it->uLength -= uLength;
    }
    m_bChanged = true;
}

bool CBlockPool::FreeSpace::OverlapsStoredList(uint64_t uBegin, uint64_t uEnd) const
{
    const uint64_t uListEnd = m_uListOffset + uint64_t(m_uListCount) * kEntrySize;
    return m_uListCount != 0 && uBegin < uListEnd && uEnd > m_uListOffset;
}

void CBlockPool::FreeSpace::CutFileTo(uint32_t uEnd)
{
    // The members follow only after the file has really been cut. An appended list is cut off too,
    // leaving data end and file size equal.
    m_file.SetSize(uEnd);
    m_uDataEnd = m_uFileSize = uEnd;
}

uint32_t CBlockPool::FreeSpace::Grow(uint32_t uLength)
{
    Load();
    const uint32_t uOld = m_uDataEnd;
    const uint64_t uNewEnd = uint64_t(uOld) + uLength;
    // Bytes of a list appended after the data end are used up before the file is enlarged. With
    // the data end at 9960 and a file of 10000, taking 40 bytes keeps the file size, while taking
    // 100 enlarges it to 10060.
    if (uLength > m_uFileSize - m_uDataEnd) {
        if (uNewEnd > kMaxFileSize)
            BAS_THROW(Exception);
        m_file.SetSize(uint32_t(uNewEnd));
        m_uFileSize = uint32_t(uNewEnd);
    }
    m_uDataEnd = uint32_t(uNewEnd);
    // Blocks now use bytes where the list was stored: it must be stored anew.
    if (!m_bChanged && OverlapsStoredList(uOld, uNewEnd))
        m_bChanged = true;
    return uOld;
}

uint32_t CBlockPool::FreeSpace::Allocate(uint32_t uLength)
{
    if (uLength == 0)
        BAS_THROW(Exception);
    Load();
    auto it = std::find_if(m_holes.begin(), m_holes.end(),
                           [uLength](const Hole& hole) { return hole.uLength >= uLength; });
    // Failing to find a hole is not an error: the range is then taken at the data end, and only
    // passing the 32-bit file size limit throws.
    if (it == m_holes.end())
        return Grow(uLength);
    const uint32_t uOffset = it->uOffset;
    TakeFront(it, uLength);
    return uOffset;
}

void CBlockPool::FreeSpace::Free(uint32_t uOffset, uint32_t uLength)
{
    Load();
    const uint64_t uEnd = uint64_t(uOffset) + uLength;
    if (uEnd > m_uDataEnd)
        BAS_THROW(Exception);
    auto itNext = FirstAtOrAfter(uOffset);
    const bool bHasPrevious = itNext != m_holes.begin();
    // Only the two neighbours in address order can overlap the range, so checking them is enough
    // to refuse freeing a range that is already free, before anything has changed.
    if ((bHasPrevious && std::prev(itNext)->End() > uOffset) ||
        (itNext != m_holes.end() && itNext->uOffset < uEnd))
        BAS_THROW(Exception);
    m_bChanged = true;

    // With holes at 100 to 200 and 300 to 400, freeing 200 to 300 joins all three into one hole
    // from 100 to 400. Merging on both sides is what keeps holes from touching.
    if (bHasPrevious && std::prev(itNext)->End() == uOffset) {
        Hole& previous = *std::prev(itNext);
        previous.uLength += uLength;
        if (itNext != m_holes.end() && itNext->uOffset == previous.End()) {
            previous.uLength += itNext->uLength;
            m_holes.erase(itNext);
        }
    } else if (itNext != m_holes.end() && itNext->uOffset == uEnd) {
        itNext->uOffset = uOffset;
        itNext->uLength += uLength;
    } else {
        m_holes.insert(itNext, Hole{uOffset, uLength});
    }

    // If 8000 to 9000 is free and 9000 to 10000 is freed at the end, the merged hole goes and the
    // file is cut to 8000. One pass is enough because no other hole touches this one. The hole is
    // dropped after the cut, so it stays listed if the cut throws.
    if (!m_holes.empty() && m_holes.back().End() == m_uDataEnd) {
        const uint32_t uStart = m_holes.back().uOffset;
        CutFileTo(uStart);
        m_holes.pop_back();
    }
}

bool CBlockPool::FreeSpace::Claim(uint32_t uPosition, uint32_t uLength)
{
    Load();
    if (uLength == 0 || uPosition > m_uDataEnd)
        BAS_THROW(Exception);
    if (uPosition == m_uDataEnd) {
        Grow(uLength);
        return true;
    }
    auto it = FirstAtOrAfter(uPosition);
    // A false answer changes nothing, which lets the block code try one place after another. A
    // position inside a hole but not at its start counts as not available.
    if (it == m_holes.end() || it->uOffset != uPosition || it->uLength < uLength)
        return false;
    TakeFront(it, uLength);
    return true;
}

std::optional<uint32_t> CBlockPool::FreeSpace::SpaceAt(uint32_t uPosition)
{
    Load();
    if (uPosition > m_uDataEnd)
        BAS_THROW(Exception);
    if (uPosition == m_uDataEnd)
        return std::nullopt;
    auto it = FirstAtOrAfter(uPosition);
    // An answer of 0 means no hole starts here, which differs from no value at the data end, so
    // callers must test for a value before using the number.
    if (it == m_holes.end() || it->uOffset != uPosition)
        return 0;
    return it->uLength;
}

void CBlockPool::FreeSpace::AppendHoles(std::vector<PoolExtent>& extents) const
{
    for (const Hole& hole : m_holes)
        extents.push_back(PoolExtent{hole.uOffset, hole.uLength});
}

PoolExtent CBlockPool::FreeSpace::StoredList() const
{
    // The constructor saw the list inside the file, so its length fits.
    return PoolExtent{m_uListOffset, m_uListCount * kEntrySize};
}

void CBlockPool::FreeSpace::WriteList(uint32_t& uOffset, uint32_t& uCount)
{
    // An unchanged list keeps its place and nothing is written; this path also works when the list
    // was never loaded.
    if (!m_bChanged) {
        uOffset = m_uListOffset;
        uCount = m_uListCount;
        return;
    }
    const uint32_t uHoles = uint32_t(m_holes.size());
    if (uHoles == 0) {
        // An older list appended after the data would stay behind as bytes
        // that no block and no hole accounts for.
        if (m_uFileSize > m_uDataEnd)
            CutFileTo(m_uDataEnd);
        m_uListOffset = m_uListCount = 0;
    } else {
        const uint64_t uBytes = uint64_t(uHoles) * kEntrySize;
        std::vector<uint8_t> bytes(uBytes);
        for (uint32_t i = 0; i < uHoles; ++i) {
            StoreU32LE(&bytes[i * kEntrySize], m_holes[i].uOffset);
            StoreU32LE(&bytes[i * kEntrySize + 4], m_holes[i].uLength);
        }
        // Ten holes need 80 bytes, so the first hole of at least 80 holds the list. That hole is
        // not reduced: a later allocation may overwrite the list, but TakeFront then marks it
        // changed and it is written again.
        auto it = std::find_if(m_holes.begin(), m_holes.end(),
                               [uBytes](const Hole& hole) { return hole.uLength >= uBytes; });
        uint32_t uAt;
        if (it != m_holes.end()) {
            // The list sits in free space that stays listed as free.
            uAt = it->uOffset;
            if (m_uFileSize > m_uDataEnd)
                CutFileTo(m_uDataEnd);
        } else {
            if (m_uDataEnd + uBytes > kMaxFileSize)
                BAS_THROW(Exception);
            uAt = m_uDataEnd;
            // Setting the exact size both makes room for the list and cuts off the rest of a
            // longer one appended earlier. The data end does not move, so Grow can reuse these
            // bytes.
            m_file.SetSize(uint32_t(m_uDataEnd + uBytes));
            m_uFileSize = uint32_t(m_uDataEnd + uBytes);
        }
        m_file.Write(uAt, bytes.data(), uint32_t(uBytes));
        m_uListOffset = uAt;
        m_uListCount = uHoles;
    }
    // Reached only when the list has been stored, so a failed write leaves the change pending for
    // the next call.
    m_bChanged = false;
    uOffset = m_uListOffset;
    uCount = m_uListCount;
}

} // namespace BAS
