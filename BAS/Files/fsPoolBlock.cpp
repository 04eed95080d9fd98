// Input and output of one pool block, and its sizing. A block grows by at
// least 1 KB of slack so that appending writers rarely touch the table;
// growing tries, in order: extending the last extent in place, adding an
// extent, compacting a full row by moving a small extent next to a
// neighbour, and finally moving the last extent to a larger range.
#include <algorithm>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsPoolFreeSpace.h"

namespace BAS {

namespace {

// Sums of sizes are formed in 64 bits and pass CheckedLength before narrowing, so a result above
// 0xFFFFFFFF throws instead of wrapping to a small length.
constexpr uint64_t kMaxBlockSize = 0xFFFFFFFF;
constexpr uint32_t kGrowth = CBlockPool::Block::kGranularity;

uint32_t CheckedLength(uint64_t uLength)
{
    if (uLength > kMaxBlockSize)
        BAS_THROW(Exception);
    return uint32_t(uLength);
}

} // namespace

// The row ends at its first zero-length extent, and the size is the sum of the lengths before it.
// That holds for a stored row because Flush trims the slack first. A block with id 0 takes no
// reference on the pool, is not unlinked by Release and has no row stored by Flush.
CBlockPool::Block::Block(CBlockPool& pool, uint32_t uId, std::vector<PoolExtent> row)
    : m_pool(pool), m_pPoolRef(uId != 0 ? &pool : nullptr), m_uId(uId), m_row(std::move(row))
{
    while (m_uUsed < m_row.size() && m_row[m_uUsed].uLength != 0)
        m_uSize += m_row[m_uUsed++].uLength;
    m_uAllocated = m_uSize;
}

CBlockPool::Block::~Block()
{
    // Nothing can report from here; an explicit Flush is where failures show.
    try {
        Flush();
    } catch (...) {
    }
}

int32_t CBlockPool::Block::Release()
{
    ScopedLock lock(GetGlobalFSLock());
    // A count of 1 means this call drops the last reference. The block must leave the pool before
    // the base Release, which can destroy it, and the lock covers both steps.
    if (m_uId != 0 && GetRefCount() == 1)
        m_pool.Unlink(this);
    return CFSRefCounted::Release();
}

template <class Transfer>
void CBlockPool::Block::ForEachPiece(uint32_t uOffset, uint32_t uCount, Transfer transfer)
{
    // Written as a subtraction so that a large offset plus count cannot wrap. The limit is the
    // size, so slack is out of reach; a count of 0 at the very end passes and transfers nothing.
    if (uOffset > m_uSize || uCount > m_uSize - uOffset)
        BAS_THROW(FS::Exception);
    uint32_t uStart = 0;
    for (uint32_t i = 0; i < m_uUsed && uCount > 0; ++i) {
        const PoolExtent& extent = m_row[i];
        const uint32_t uEnd = uStart + extent.uLength;
        // With extents of 100 and 50 bytes, 30 bytes at offset 90 become 10 bytes at position 90
        // of the first extent, then 20 at the start of the second: uOffset has advanced to 100,
        // which equals uStart there.
        if (uEnd > uOffset) {
            const uint32_t uInside = uOffset - uStart;
            const uint32_t uPiece = std::min(extent.uLength - uInside, uCount);
            transfer(extent.uOffset + uInside, uPiece);
            uOffset += uPiece;
            uCount -= uPiece;
        }
        uStart = uEnd;
    }
}

void CBlockPool::Block::Read(uint32_t uOffset, void* pBuffer, uint32_t uCount)
{
    auto* p = static_cast<uint8_t*>(pBuffer);
    ForEachPiece(uOffset, uCount, [&](uint32_t uAt, uint32_t uPiece) {
        m_pool.m_pFile->Read(uAt, p, uPiece);
        p += uPiece;
    });
}

void CBlockPool::Block::Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount)
{
    // Writing never enlarges the block, so SetSize has to come first. The data goes straight to
    // the container and the row stays as it is, which is why m_bChanged is not set.
    if (uCount != 0)
        m_pool.PrepareChange();
    auto* p = static_cast<const uint8_t*>(pBuffer);
    ForEachPiece(uOffset, uCount, [&](uint32_t uAt, uint32_t uPiece) {
        m_pool.m_pFile->Write(uAt, p, uPiece);
        p += uPiece;
    });
}

void CBlockPool::Block::Flush()
{
    if (!m_bChanged)
        return;
    TrimSlack();
    if (m_uId != 0)
        m_pool.m_pFAT->StoreRow(m_uId, m_row);
    // Cleared last, so that if trimming or storing throws, the next Flush tries again.
    m_bChanged = false;
}

void CBlockPool::Block::RemoveExtent(uint32_t uIndex)
{
    std::copy(m_row.begin() + uIndex + 1, m_row.begin() + m_uUsed, m_row.begin() + uIndex);
    // The vacated slot is zeroed because a zero length marks the end of the row when the block is
    // opened again.
    m_row[--m_uUsed] = PoolExtent{};
}

void CBlockPool::Block::TrimSlack()
{
    // Slack exists only at the tail of the last extent and is shorter than that extent, so
    // trimming never leaves an empty one. With 3000 bytes allocated and a size of 2500, the last
    // 500 bytes go back.
    if (m_uAllocated <= m_uSize)
        return;
    const uint32_t uSlack = m_uAllocated - m_uSize;
    PoolExtent& last = Last();
    m_pool.m_pFreeSpace->Free(uint32_t(last.End() - uSlack), uSlack);
    last.uLength -= uSlack;
    m_uAllocated = m_uSize;
}

void CBlockPool::Block::SetSize(uint32_t uNewSize)
{
    if (uNewSize == m_uSize)
        return;
    // A damaged layout is refused here, before the row changes.
    m_pool.PrepareChange();
    m_bChanged = true;
    // This also covers growth into slack: at size 5000 with 6024 allocated, a new size of 5500
    // only moves m_uSize.
    if (uNewSize <= m_uAllocated) {
        Shrink(uNewSize);
        return;
    }
    if (GrowInPlace(uNewSize) || AddExtent(uNewSize))
        return;
    // The limit is the number of bytes RelocateLast would copy, so compacting is chosen only when
    // it moves no more than that. Success leaves a free row entry, which lets AddExtent work if
    // growing in place still fails.
    if (Compact(UsedLengthOfLast()) && (GrowInPlace(uNewSize) || AddExtent(uNewSize)))
        return;
    RelocateLast(uNewSize);
}

void CBlockPool::Block::Shrink(uint32_t uNewSize)
{
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    // Extents lying wholly beyond the new size are freed from the back. What remains above the
    // size is then shorter than the last extent, which the trimming below relies on.
    while (m_uUsed > 0 && Last().uLength <= m_uAllocated - uNewSize) {
        const PoolExtent last = Last();
        freeSpace.Free(last.uOffset, last.uLength);
        m_row[--m_uUsed] = PoolExtent{};
        m_uAllocated -= last.uLength;
    }
    // Keep at most 2 KB of slack, trimmed to 1 KB.
    if (m_uAllocated - uNewSize > 2 * kGrowth) {
        const uint32_t uTrim = m_uAllocated - kGrowth - uNewSize;
        PoolExtent& last = Last();
        freeSpace.Free(uint32_t(last.End() - uTrim), uTrim);
        last.uLength -= uTrim;
        m_uAllocated -= uTrim;
    }
    m_uSize = uNewSize;
}

bool CBlockPool::Block::GrowInPlace(uint32_t uNewSize)
{
    if (m_uUsed == 0)
        return false;
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    PoolExtent& last = Last();
    const uint32_t uEnd = uint32_t(last.End());
    const std::optional<uint32_t> avail = freeSpace.SpaceAt(uEnd);
    // No value means the extent ends at the data end, where the file can grow. Otherwise the hole
    // must cover the request, though not the full slack: from 6000 allocated to a size of 7000,
    // 2024 bytes are wanted, but a hole of 1500 is accepted and leaves 500 of slack.
    if (avail && uint64_t(m_uAllocated) + *avail < uNewSize)
        return false;
    uint64_t uTake = uint64_t(uNewSize) - m_uAllocated + kGrowth;
    if (avail)
        uTake = std::min<uint64_t>(uTake, *avail);
    const uint32_t uClaim = CheckedLength(uTake);
    if (!freeSpace.Claim(uEnd, uClaim))
        return false;
    last.uLength += uClaim;
    m_uAllocated += uClaim;
    m_uSize = uNewSize;
    return true;
}

bool CBlockPool::Block::AddExtent(uint32_t uNewSize)
{
    if (m_uUsed == m_row.size())
        return false;
    // Counted from the size, not the allocation, because the old slack is given back first.
    // Growing from 2500 to 5000 takes 3524 bytes, for 6024 allocated in total. Both checks run
    // before TrimSlack, so a refusal leaves the row untouched.
    const uint32_t uLength = CheckedLength(uint64_t(kGrowth) + uNewSize - m_uSize);
    CheckedLength(uint64_t(kGrowth) + uNewSize);
    // Every extent but the last is read as full of data, so slack left in the middle of the row
    // would shift all later bytes.
    TrimSlack();
    const uint32_t uOffset = m_pool.m_pFreeSpace->Allocate(uLength);
    m_row[m_uUsed++] = PoolExtent{uOffset, uLength};
    m_uSize = uNewSize;
    m_uAllocated = kGrowth + uNewSize;
    return true;
}

void CBlockPool::Block::RelocateLast(uint32_t uNewSize)
{
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    const uint32_t uUsedLength = UsedLengthOfLast();
    const uint32_t uNeed = CheckedLength(uint64_t(uUsedLength) + (uNewSize - m_uSize) + kGrowth);
    CheckedLength(uint64_t(kGrowth) + uNewSize);
    // The new range is taken while the old one is still held, so the two cannot overlap and a
    // failed move leaves the row and its data valid. The old range is freed only once the row no
    // longer names it.
    const uint32_t uOffset = freeSpace.Allocate(uNeed);
    try {
        m_pool.m_pFile->Move(uOffset, Last().uOffset, uUsedLength);
    } catch (...) {
        freeSpace.Free(uOffset, uNeed);
        throw;
    }
    const PoolExtent old = Last();
    Last() = PoolExtent{uOffset, uNeed};
    m_uAllocated = kGrowth + uNewSize;
    m_uSize = uNewSize;
    freeSpace.Free(old.uOffset, old.uLength);
}

// Frees one entry of a full row by moving data, preferring the smallest
// move: a single extent beside a neighbour, else two small neighbours
// copied together into one new range.
bool CBlockPool::Block::Compact(uint64_t uLimit)
{
    const uint32_t uCount = m_uUsed;
    if (uCount < 2)
        return false;

    // The cheapest adjacent pair that leaves the last extent alone.
    uint32_t uBestPair = uCount;
    // Take lengths 400, 300, 900 and a last extent using 2000, with a limit of 2000. The pair 400
    // + 300 lowers the limit to 700, so only the 300 and 400 extents are tried as single moves,
    // shortest first; if neither fits beside a neighbour, the pair is copied.
    for (uint32_t i = 0; i + 1 <= uCount - 2; ++i) {
        const uint64_t uSum = uint64_t(m_row[i].uLength) + m_row[i + 1].uLength;
        if (uSum < uLimit) {
            uLimit = uSum;
            uBestPair = i;
        }
    }

    struct Candidate {
        uint64_t uLength;
        uint32_t uIndex;
    };
    std::vector<Candidate> candidates;
    for (uint32_t i = 0; i + 1 < uCount; ++i)
        if (m_row[i].uLength <= uLimit)
            candidates.push_back({m_row[i].uLength, i});
    if (UsedLengthOfLast() <= uLimit)
        candidates.push_back({UsedLengthOfLast(), uCount - 1});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.uLength < b.uLength; });

    for (const Candidate& candidate : candidates)
        if (MergeWithPrevious(candidate.uIndex) || MergeWithNext(candidate.uIndex))
            return true;
    if (uBestPair == uCount)
        return false;
    MergeTwo(uBestPair);
    return true;
}

bool CBlockPool::Block::MergeWithPrevious(uint32_t uIndex)
{
    if (uIndex < 1)
        return false;
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    const bool bLast = uIndex == m_uUsed - 1;
    const PoolExtent old = m_row[uIndex];
    const uint32_t uLength = bLast ? UsedLengthOfLast() : old.uLength;
    const uint32_t uTarget = uint32_t(m_row[uIndex - 1].End());
    // Moving down onto its own range needs only the gap in front of it.
    uint32_t uClaim = uLength;
    // If the previous extent ends at 1000 and this one covers 1400 to 2400, only the 400 bytes
    // from 1000 are claimed. After the move the data covers 1000 to 2000; uShift is 600, so 2000
    // to 2400 is freed.
    if (uTarget < old.uOffset && uint64_t(uTarget) + uLength > old.uOffset)
        uClaim = old.uOffset - uTarget;
    if (!freeSpace.Claim(uTarget, uClaim))
        return false;
    try {
        m_pool.m_pFile->Move(uTarget, old.uOffset, uLength);
    } catch (...) {
        freeSpace.Free(uTarget, uClaim);
        throw;
    }
    const uint32_t uShift = uLength - uClaim;
    // Only the used part of a last extent was moved; its slack is freed with the old range, so
    // none remains.
    if (bLast)
        m_uAllocated = m_uSize;
    m_row[uIndex - 1].uLength += uLength;
    RemoveExtent(uIndex);
    freeSpace.Free(old.uOffset + uShift, old.uLength - uShift);
    return true;
}

bool CBlockPool::Block::MergeWithNext(uint32_t uIndex)
{
    if (uIndex + 2 > m_uUsed)
        return false;
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    const PoolExtent old = m_row[uIndex];
    const PoolExtent next = m_row[uIndex + 1];
    if (old.uLength > next.uOffset)
        return false;
    // Claim takes space only from the start of a hole, so the gap before the next extent must
    // match this length exactly: 300 bytes fit before an extent at 2000 only if the hole starts at
    // 1700.
    const uint32_t uTarget = next.uOffset - old.uLength;
    if (!freeSpace.Claim(uTarget, old.uLength))
        return false;
    try {
        m_pool.m_pFile->Move(uTarget, old.uOffset, old.uLength);
    } catch (...) {
        freeSpace.Free(uTarget, old.uLength);
        throw;
    }
    m_row[uIndex] = PoolExtent{uTarget, old.uLength + next.uLength};
    RemoveExtent(uIndex + 1);
    freeSpace.Free(old.uOffset, old.uLength);
    return true;
}

void CBlockPool::Block::MergeTwo(uint32_t uIndex)
{
    FreeSpace& freeSpace = *m_pool.m_pFreeSpace;
    const PoolExtent first = m_row[uIndex];
    const PoolExtent second = m_row[uIndex + 1];
    const uint32_t uTotal = CheckedLength(uint64_t(first.uLength) + second.uLength);
    // Both sources stay allocated until both copies are done and the row names the new range, so a
    // failure in either move only has to give back the new range.
    const uint32_t uOffset = freeSpace.Allocate(uTotal);
    try {
        m_pool.m_pFile->Move(uOffset, first.uOffset, first.uLength);
        m_pool.m_pFile->Move(uOffset + first.uLength, second.uOffset, second.uLength);
    } catch (...) {
        freeSpace.Free(uOffset, uTotal);
        throw;
    }
    m_row[uIndex] = PoolExtent{uOffset, uTotal};
    RemoveExtent(uIndex + 1);
    freeSpace.Free(first.uOffset, first.uLength);
    freeSpace.Free(second.uOffset, second.uLength);
}

} // namespace BAS
