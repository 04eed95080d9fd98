// The block pool: its header, the allocation table and the issuing of ids.
// Everything read from the container is checked against the container before
// it is used, so a damaged or foreign file is refused at open and never makes
// the pool write.
#include "BAS/Files/fsBlockPool.h"

#include <algorithm>
#include <array>

#include "BAS/Files/blkLittleEndian.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsPoolFreeSpace.h"

namespace BAS {

namespace {

// An extent is stored as a 32 bit offset followed by a 32 bit length.
constexpr uint32_t kExtentSize = 8;
constexpr uint64_t kMaxFileSize = 0xFFFFFFFF;

std::vector<PoolExtent> DecodeRow(const uint8_t* pBytes, uint32_t uExtents)
{
    std::vector<PoolExtent> row(uExtents);
    for (uint32_t i = 0; i < uExtents; ++i) {
        row[i].uOffset = LoadU32LE(pBytes + i * kExtentSize);
        row[i].uLength = LoadU32LE(pBytes + i * kExtentSize + 4);
    }
    return row;
}

void EncodeRow(const std::vector<PoolExtent>& row, uint8_t* pBytes)
{
    for (size_t i = 0; i < row.size(); ++i) {
        StoreU32LE(pBytes + i * kExtentSize, row[i].uOffset);
        StoreU32LE(pBytes + i * kExtentSize + 4, row[i].uLength);
    }
}

// The mark of a freed id: exactly one zero field in the first extent.
bool IsFreedRow(const uint8_t* pBytes)
{
    // {0, 0} is a live block without data and {40, 16} one with data, while {7, 0} is freed. An id
    // can therefore be live before it has any bytes.
    return (LoadU32LE(pBytes) == 0) != (LoadU32LE(pBytes + 4) == 0);
}

// The id after a freed row on the chain: {next, 0} links on, anything else
// ends the chain.
uint32_t NextFreedId(const uint8_t* pRow)
{
    // {7, 0} leads on to id 7. For {0, n} the chain ends here.
    const uint32_t uNext = LoadU32LE(pRow);
    return (uNext != 0 && LoadU32LE(pRow + 4) == 0) ? uNext : CBlockPool::kEndOfChain;
}

// A live row: leading used extents inside the data area, then {0, 0} only.
void CheckLiveRow(const std::vector<PoolExtent>& row, uint32_t uDataStart, uint32_t uDataEnd)
{
    size_t uUsed = 0;
    uint64_t uTotal = 0;
    for (; uUsed < row.size() && row[uUsed].uLength != 0; ++uUsed) {
        const PoolExtent& extent = row[uUsed];
        // Summed in 64 bits, so the lengths of many extents cannot wrap around and pass as a small
        // block.
        uTotal += extent.uLength;
        if (extent.uOffset < uDataStart || extent.End() > uDataEnd || uTotal > kMaxFileSize)
            BAS_THROW(Exception);
    }
    // Other code stops at the first length of 0, so an extent behind a gap, as in {0, 0}, {40, 8},
    // would be overlooked there. Such a row is refused.
    for (size_t i = uUsed; i < row.size(); ++i)
        if (row[i].uOffset != 0 || row[i].uLength != 0)
            BAS_THROW(Exception);
}

void AppendUsed(const std::vector<PoolExtent>& row, std::vector<PoolExtent>& extents)
{
    for (const PoolExtent& extent : row) {
        if (extent.uLength == 0)
            break;
        extents.push_back(extent);
    }
}

// Whether any two of the ranges share a byte.
bool AnyOverlap(std::vector<PoolExtent> ranges)
{
    // Once sorted by offset, comparing neighbours is enough: if any two ranges overlap, some
    // neighbouring pair does too. Ranges that only touch, such as 10 to 20 and 20 to 30, do not
    // count.
    std::sort(ranges.begin(), ranges.end(),
              [](const PoolExtent& a, const PoolExtent& b) { return a.uOffset < b.uOffset; });
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].uOffset < ranges[i - 1].End())
            return true;
    return false;
}

bool IsAllZero(const uint8_t* pBytes, uint32_t uCount)
{
    for (uint32_t i = 0; i < uCount; ++i)
        if (pBytes[i] != 0)
            return false;
    return true;
}

} // namespace

// ---- allocation table

CBlockPool::FAT::FAT(CBlockPool& pool, std::vector<PoolExtent> row, uint32_t uFreeHead)
    : Block(pool, 0, std::move(row)), m_uFreeHead(uFreeHead)
{
}

// The table is itself a block, with id 0 and its row in the file header, so its bytes are read
// through the normal block Read. Each row is checked before the freed chain is followed.
void CBlockPool::FAT::Load(uint32_t uDataEnd)
{
    const uint32_t uSize = GetSize();
    // A partial row at the end would belong to no id.
    if (uSize % RowSize() != 0)
        BAS_THROW(Exception);
    m_table.resize(uSize);
    if (uSize != 0)
        Read(0, m_table.data(), uSize);

    const uint32_t uDataStart = GetPool().m_header.uHeaderSize;
    const uint32_t uExtents = uint32_t(GetRow().size());
    for (uint32_t uId = 1; uId <= RowCount(); ++uId) {
        const uint8_t* pRow = RowBytes(uId);
        if (IsFreedRow(pRow)) {
            // AllocateId clears only the first extent of a reused row, so the others have to be
            // zero already.
            if (!IsAllZero(pRow + kExtentSize, RowSize() - kExtentSize))
                BAS_THROW(Exception);
        } else {
            CheckLiveRow(DecodeRow(pRow, uExtents), uDataStart, uDataEnd);
        }
    }
    CheckChain();
}

// Every id on the freed chain must be a freed row, and the chain must end:
// a cycle or a live row on it would issue one id twice.
void CBlockPool::FAT::CheckChain() const
{
    uint32_t uSteps = 0;
    for (uint32_t uId = m_uFreeHead; uId != kEndOfChain; ++uSteps) {
        // A chain without repeats has at most one step per row. With 3 rows, a chain that has not
        // ended after 3 steps must be a cycle.
        if (uId == 0 || uId > RowCount() || uSteps == RowCount())
            BAS_THROW(Exception);
        const uint8_t* pRow = RowBytes(uId);
        if (!IsFreedRow(pRow))
            BAS_THROW(Exception);
        uId = NextFreedId(pRow);
    }
}

bool CBlockPool::FAT::IsLive(uint32_t uId) const
{
    // Ids count from 1. Id 0 is the table itself and is never live for callers.
    return uId != 0 && uId <= RowCount() && !IsFreedRow(RowBytes(uId));
}

std::vector<PoolExtent> CBlockPool::FAT::LiveRow(uint32_t uId) const
{
    if (!IsLive(uId))
        BAS_THROW(Exception);
    return DecodeRow(RowBytes(uId), uint32_t(GetRow().size()));
}

void CBlockPool::FAT::AppendUsedExtents(std::vector<PoolExtent>& extents) const
{
    // The table's own extents occupy the file too, so they are included in the overlap check.
    AppendUsed(GetRow(), extents);
    const uint32_t uExtents = uint32_t(GetRow().size());
    for (uint32_t uId = 1; uId <= RowCount(); ++uId)
        if (IsLive(uId))
            AppendUsed(DecodeRow(RowBytes(uId), uExtents), extents);
}

void CBlockPool::FAT::StoreRow(uint32_t uId, const std::vector<PoolExtent>& row)
{
    // Changes only the table in memory; the file gets it with the next Flush.
    EncodeRow(row, RowBytes(uId));
    m_bTableChanged = true;
}

uint32_t CBlockPool::FAT::AllocateId()
{
    if (m_uFreeHead != kEndOfChain) {
        const uint32_t uId = m_uFreeHead;
        uint8_t* pRow = RowBytes(uId);
        // The link must be read before the row is cleared, because it is stored in the row itself.
        // The cleared row {0, 0} is then a live block without data.
        m_uFreeHead = NextFreedId(pRow);
        StoreU32LE(pRow, 0);
        StoreU32LE(pRow + 4, 0);
        m_bTableChanged = true;
        return uId;
    }
    // Without a freed id the table grows by one row. Zero bytes already mean live and empty, so
    // the new row needs no further setup.
    const uint32_t uId = RowCount() + 1;
    if (uId == kEndOfChain || m_table.size() + RowSize() > kMaxFileSize)
        BAS_THROW(Exception);
    m_table.resize(m_table.size() + RowSize(), 0);
    m_bTableChanged = true;
    return uId;
}

void CBlockPool::FAT::FreeId(uint32_t uId)
{
    // LiveRow throws for an id that is already freed, so freeing twice is refused before anything
    // changes.
    const std::vector<PoolExtent> row = LiveRow(uId);
    // Makes sure the holes are loaded and no two blocks share bytes; otherwise freeing one block
    // would give away space that another still uses.
    GetPool().PrepareChange();
    FreeSpace& freeSpace = *GetPool().m_pFreeSpace;
    for (const PoolExtent& extent : row) {
        if (extent.uOffset == 0 || extent.uLength == 0)
            break;
        freeSpace.Free(extent.uOffset, extent.uLength);
    }
    uint8_t* pRow = RowBytes(uId);
    // The freed id becomes the new head. With head 7, freeing 3 makes row 3 {7, 0}, and the next
    // two allocations answer 3 and then 7.
    std::fill(pRow, pRow + RowSize(), uint8_t(0));
    StoreU32LE(pRow, m_uFreeHead);
    m_uFreeHead = uId;
    m_bTableChanged = true;
}

void CBlockPool::FAT::Flush()
{
    if (!m_bTableChanged)
        return;
    CBlockPool& pool = GetPool();
    // A damaged layout is refused before anything is written.
    pool.PrepareChange();
    const uint32_t uSize = uint32_t(m_table.size());
    SetSize(uSize);
    Write(0, m_table.data(), uSize);
    Block::Flush();

    std::vector<uint8_t> rowBytes(RowSize());
    // Encoded only after the table was resized and written, so the row in the header names the
    // extents the table lies in now.
    EncodeRow(GetRow(), rowBytes.data());
    pool.m_pFile->Write(kFixedHeaderSize, rowBytes.data(), RowSize());
    if (pool.m_header.uFreeHead != m_uFreeHead) {
        pool.m_header.uFreeHead = m_uFreeHead;
        // The head is only noted here; CBlockPool::Flush writes it along with the rest of the
        // header.
        pool.m_bHeaderChanged = true;
    }
    m_bTableChanged = false;
}

// ---- pool

CBlockPool::CBlockPool() = default;

CBlockPool::~CBlockPool()
{
    // A destructor cannot report; a failure here loses only what was not
    // flushed explicitly.
    try {
        // A pool whose Open threw is not flushed, so a refused file is not written to.
        if (m_bOpened)
            Flush();
    } catch (...) {
    }
    m_pFAT.reset();
    m_pFreeSpace.reset();
}

void CBlockPool::Create(const RCPtr<IBlock>& pFile, uint32_t uExtents)
{
    // Computed in 64 bits, so a huge extent count is caught by the size test and does not wrap
    // around.
    const uint64_t uHeaderSize = kFixedHeaderSize + uint64_t(uExtents) * kExtentSize;
    if (uExtents == 0 || uHeaderSize > kMaxFileSize)
        BAS_THROW(Exception);
    // Fields left at zero describe an empty pool: no freed ids, no stored hole list, no root and a
    // table without extents.
    std::vector<uint8_t> header(uHeaderSize, 0);
    StoreU32LE(&header[0], kMagic);
    StoreU32LE(&header[4], uint32_t(uHeaderSize));
    StoreU32LE(&header[8], uExtents);
    pFile->SetSize(uint32_t(uHeaderSize));
    pFile->Write(0, header.data(), uint32_t(uHeaderSize));
    // The new file goes through the same checks as an existing one.
    Open(pFile);
}

void CBlockPool::ReadHeader()
{
    std::array<uint8_t, kFixedHeaderSize> bytes;
    m_pFile->Read(0, bytes.data(), kFixedHeaderSize);
    m_header.uMagic = LoadU32LE(&bytes[0]);
    m_header.uHeaderSize = LoadU32LE(&bytes[4]);
    m_header.uExtents = LoadU32LE(&bytes[8]);
    m_header.uFreeHead = LoadU32LE(&bytes[12]);
    m_header.uListOffset = LoadU32LE(&bytes[16]);
    m_header.uListCount = LoadU32LE(&bytes[20]);
    m_header.uRootId = LoadU32LE(&bytes[24]);
}

void CBlockPool::CheckHeader(uint32_t uFileSize) const
{
    // The header size follows from the extent count, so the stored size must agree with it. 4
    // extents take 32 bytes after the fixed part.
    const uint64_t uHeaderSize = kFixedHeaderSize + uint64_t(m_header.uExtents) * kExtentSize;
    if (m_header.uMagic != kMagic || m_header.uExtents == 0 ||
        m_header.uHeaderSize != uHeaderSize || uHeaderSize > uFileSize)
        BAS_THROW(Exception);
}

// Each step relies on the one before: the fixed header is checked before its counts and offsets
// are used, and the table's row before the table is read through it.
void CBlockPool::Open(const RCPtr<IBlock>& pFile)
{
    m_pFile = pFile;
    const uint32_t uFileSize = m_pFile->GetSize();
    if (uFileSize < kFixedHeaderSize)
        BAS_THROW(Exception);
    ReadHeader();
    CheckHeader(uFileSize);
    const Header& h = m_header;
    m_pFreeSpace =
        std::make_unique<FreeSpace>(*m_pFile, uFileSize, h.uListOffset, h.uListCount, h.uHeaderSize);

    std::vector<uint8_t> rowBytes(size_t(h.uExtents) * kExtentSize);
    m_pFile->Read(kFixedHeaderSize, rowBytes.data(), uint32_t(rowBytes.size()));
    std::vector<PoolExtent> row = DecodeRow(rowBytes.data(), h.uExtents);
    const uint32_t uDataEnd = FreeSpace::DataEnd(uFileSize, h.uListOffset, h.uListCount);
    CheckLiveRow(row, h.uHeaderSize, uDataEnd);
    // A new file has 0 here, which is turned into the end mark the chain functions test for.
    const uint32_t uFreeHead = h.uFreeHead == 0 ? kEndOfChain : h.uFreeHead;
    m_pFAT = std::make_unique<FAT>(*this, std::move(row), uFreeHead);
    m_pFAT->Load(uDataEnd);
    // Set last, since Flush and the destructor take it as the sign of a completely checked pool.
    m_bOpened = true;
}

// Must run before space is given out or taken back. Overlaps are looked for only once, at the
// first change, so a pool that is just read does not pay for it.
void CBlockPool::PrepareChange()
{
    m_pFreeSpace->Load();
    if (m_bLayoutChecked)
        return;
    std::vector<PoolExtent> used;
    m_pFAT->AppendUsedExtents(used);
    // Two sets are tested, blocks with holes and blocks with the stored list. One set of all three
    // would report a list that lies in a hole.
    std::vector<PoolExtent> all = used;
    m_pFreeSpace->AppendHoles(all);
    // The stored list may lie in a hole, but never in a block.
    if (const PoolExtent list = m_pFreeSpace->StoredList(); list.uLength != 0)
        used.push_back(list);
    if (AnyOverlap(std::move(all)) || AnyOverlap(std::move(used)))
        BAS_THROW(Exception);
    m_bLayoutChecked = true;
}

void CBlockPool::SetRootId(uint32_t uId)
{
    if (m_header.uRootId == uId)
        return;
    // Only noted in memory; the next Flush writes it.
    m_header.uRootId = uId;
    m_bHeaderChanged = true;
}

uint32_t CBlockPool::AllocateBlock()
{
    return m_pFAT->AllocateId();
}

void CBlockPool::FreeBlock(uint32_t uId)
{
    ScopedLock lock(&m_lock);
    // An open block keeps its own copy of its row, so its id and extents must not be handed to
    // another block meanwhile.
    for (Block* p = m_pOpenBlocks; p; p = p->m_pNextOpen)
        if (p->m_uId == uId)
            BAS_THROW(Exception);
    m_pFAT->FreeId(uId);
}

bool CBlockPool::IsLiveBlock(uint32_t uId)
{
    return m_pFAT->IsLive(uId);
}

RCPtr<IBlock> CBlockPool::OpenBlock(uint32_t uId)
{
    ScopedLock lock(&m_lock);
    // An id that is open already gets the same object, so all users work on one row and one size.
    for (Block* p = m_pOpenBlocks; p; p = p->m_pNextOpen)
        if (p->m_uId == uId)
            return RCPtr<IBlock>(p);
    auto* pBlock = new Block(*this, uId, m_pFAT->LiveRow(uId));
    // The list does not count references; Unlink takes a block out again.
    pBlock->m_pNextOpen = m_pOpenBlocks;
    m_pOpenBlocks = pBlock;
    return RCPtr<IBlock>(pBlock);
}

void CBlockPool::Unlink(Block* pBlock)
{
    ScopedLock lock(&m_lock);
    // Walks over the links and not the blocks, so removing the first one needs no special case. A
    // block that is not listed throws.
    for (Block** pp = &m_pOpenBlocks; *pp; pp = &(*pp)->m_pNextOpen) {
        if (*pp == pBlock) {
            *pp = pBlock->m_pNextOpen;
            return;
        }
    }
    BAS_THROW(Exception);
}

uint32_t CBlockPool::GetBlockId(const RCPtr<IBlock>& pBlock)
{
    auto* p = dynamic_cast<Block*>(pBlock.Get());
    // Refuses blocks of other kinds, blocks of another pool and the table itself, which has id 0.
    if (!p || &p->m_pool != this || p->m_uId == 0)
        BAS_THROW(Exception);
    return p->m_uId;
}

void CBlockPool::Flush()
{
    if (!m_bOpened)
        return;
    // The table goes first, because writing it can take or free space. The hole list then reflects
    // that, and the header, which points to the list, comes last.
    m_pFAT->Flush();
    uint32_t uListOffset = 0;
    uint32_t uListCount = 0;
    m_pFreeSpace->WriteList(uListOffset, uListCount);
    if (uListOffset != m_header.uListOffset || uListCount != m_header.uListCount) {
        m_header.uListOffset = uListOffset;
        m_header.uListCount = uListCount;
        m_bHeaderChanged = true;
    }
    if (!m_bHeaderChanged)
        return;
    // The layout is checked even when only the root id has changed, so the header of a damaged
    // pool is not rewritten.
    PrepareChange();
    std::array<uint8_t, kFixedHeaderSize> bytes;
    const uint32_t fields[] = {m_header.uMagic,      m_header.uHeaderSize, m_header.uExtents,
                               m_header.uFreeHead,   m_header.uListOffset, m_header.uListCount,
                               m_header.uRootId};
    // Field i goes to byte i * 4, which puts uRootId at 24. The order must match the offsets in
    // ReadHeader.
    for (size_t i = 0; i < std::size(fields); ++i)
        StoreU32LE(&bytes[i * 4], fields[i]);
    m_pFile->Write(0, bytes.data(), kFixedHeaderSize);
    m_bHeaderChanged = false;
}

RCPtr<IPool> OpenBlockPool(const RCPtr<IBlock>& pFile)
{
    RCPtr<CBlockPool> pPool(new CBlockPool);
    pPool->Open(pFile);
    return pPool;
}

RCPtr<IPool> CreateBlockPool(const RCPtr<IBlock>& pFile, uint32_t uExtents)
{
    RCPtr<CBlockPool> pPool(new CBlockPool);
    pPool->Create(pFile, uExtents);
    return pPool;
}

} // namespace BAS
