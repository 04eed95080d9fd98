#pragma once
// The objects behind IPool. The container starts with a 28-byte header
// (magic "BPUL", header size, extents per block n, head of the freed-id
// chain, offset and count of the stored free-space list, root id) followed
// by the n extents of the allocation table's own block. The table is the
// content of block 0: row k-1 holds the n extents {offset, length} of block
// k; a block's content is its leading extents of non-zero length in row
// order. A freed id's row is {next freed id, 0} and zeros, so no live row
// ever has exactly one zero field in its first extent.
//
// The pool lock guards only the list of open blocks; everything else relies
// on the callers to serialise (mounted packs run under the global file-system
// lock).
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Files/fsPool.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {

struct PoolExtent {
    uint32_t uOffset = 0;
    uint32_t uLength = 0;

    uint64_t End() const { return uint64_t(uOffset) + uLength; }
};

class CBlockPool : public IPool, public CRefCounted {
public:
    class Block;
    class FAT;
    class FreeSpace;

    static constexpr uint32_t kMagic = 0x4C555042;
    static constexpr uint32_t kFixedHeaderSize = 28;
    static constexpr uint32_t kEndOfChain = 0xFFFFFFFF;

    CBlockPool();
    ~CBlockPool() override;
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    virtual void Create(const RCPtr<IBlock>& pFile, uint32_t uExtents);
    virtual void Open(const RCPtr<IBlock>& pFile);

    uint32_t GetRootId() override { return m_header.uRootId; }
    void SetRootId(uint32_t uId) override;
    uint32_t AllocateBlock() override;
    void FreeBlock(uint32_t uId) override;
    bool IsLiveBlock(uint32_t uId) override;
    RCPtr<IBlock> OpenBlock(uint32_t uId) override;
    uint32_t GetBlockId(const RCPtr<IBlock>& pBlock) override;
    void Flush() override;

private:
    friend class Block;
    friend class FAT;

    struct Header {
        uint32_t uMagic = 0;
        uint32_t uHeaderSize = 0;
        uint32_t uExtents = 0;
        uint32_t uFreeHead = 0;
        uint32_t uListOffset = 0;
        uint32_t uListCount = 0;
        uint32_t uRootId = 0;
    };

    void ReadHeader();
    void CheckHeader(uint32_t uFileSize) const;
    // Loads the free space and, before the first change, refuses a container
    // in which ranges of the table, the blocks, the holes or the stored list
    // overlap: writing one file there would change another.
    void PrepareChange();
    void Unlink(Block* pBlock);

    RCPtr<IBlock> m_pFile;
    bool m_bOpened = false;
    Header m_header;
    bool m_bHeaderChanged = false;
    bool m_bLayoutChecked = false;
    std::unique_ptr<FreeSpace> m_pFreeSpace;
    std::unique_ptr<FAT> m_pFAT;
    Block* m_pOpenBlocks = nullptr;
    CriticalSection m_lock;
};

// One block's content spread over at most n extents of the container. The
// last used extent may hold growth slack beyond the size; Flush trims it.
class CBlockPool::Block : public IBlock, public CFSRefCounted {
public:
    static constexpr uint32_t kGranularity = 1024;

    // The row is n extents as stored; the caller has checked it.
    Block(CBlockPool& pool, uint32_t uId, std::vector<PoolExtent> row);
    ~Block() override;

    // The last release leaves the pool's open list before the block dies.
    int32_t Release() override;

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override;
    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override;
    uint32_t GetSize() override { return m_uSize; }
    void SetSize(uint32_t uSize) override;
    void Flush() override;

    uint32_t GetId() const { return m_uId; }
    CBlockPool& GetPool() const { return m_pool; }

protected:
    void TrimSlack();
    const std::vector<PoolExtent>& GetRow() const { return m_row; }

private:
    friend class CBlockPool;

    template <class Transfer>
    void ForEachPiece(uint32_t uOffset, uint32_t uCount, Transfer transfer);

    PoolExtent& Last() { return m_row[m_uUsed - 1]; }
    uint32_t UsedLengthOfLast() { return Last().uLength - (m_uAllocated - m_uSize); }
    void RemoveExtent(uint32_t uIndex);

    void Shrink(uint32_t uNewSize);
    bool GrowInPlace(uint32_t uNewSize);
    bool AddExtent(uint32_t uNewSize);
    void RelocateLast(uint32_t uNewSize);
    bool Compact(uint64_t uLimit);
    bool MergeWithPrevious(uint32_t uIndex);
    bool MergeWithNext(uint32_t uIndex);
    void MergeTwo(uint32_t uIndex);

    CBlockPool& m_pool;
    // Ordinary blocks keep their pool alive; the table block belongs to it.
    RCPtr<CBlockPool> m_pPoolRef;
    uint32_t m_uId;
    Block* m_pNextOpen = nullptr;
    std::vector<PoolExtent> m_row;
    uint32_t m_uUsed = 0;
    uint32_t m_uSize = 0;
    uint32_t m_uAllocated = 0;
    bool m_bChanged = false;
};

// Block 0: the allocation table, kept whole in memory and written back on
// Flush, so issuing and freeing ids costs no container write.
class CBlockPool::FAT : public Block {
public:
    FAT(CBlockPool& pool, std::vector<PoolExtent> row, uint32_t uFreeHead);

    // Reads the table and checks every row and the freed-id chain.
    void Load(uint32_t uDataEnd);
    void Flush() override;

    // Id 0, ids never issued and freed ids are not live.
    bool IsLive(uint32_t uId) const;
    // The checked row of a live id; refuses the others.
    std::vector<PoolExtent> LiveRow(uint32_t uId) const;
    void StoreRow(uint32_t uId, const std::vector<PoolExtent>& row);
    // The used extents of the table itself and of every live block.
    void AppendUsedExtents(std::vector<PoolExtent>& extents) const;
    uint32_t AllocateId();
    void FreeId(uint32_t uId);

private:
    uint32_t RowSize() const { return uint32_t(GetRow().size()) * 8; }
    uint32_t RowCount() const { return uint32_t(m_table.size() / RowSize()); }
    uint8_t* RowBytes(uint32_t uId) { return m_table.data() + size_t(uId - 1) * RowSize(); }
    const uint8_t* RowBytes(uint32_t uId) const { return m_table.data() + size_t(uId - 1) * RowSize(); }
    void CheckChain() const;

    uint32_t m_uFreeHead;
    std::vector<uint8_t> m_table;
    bool m_bTableChanged = false;
};

} // namespace BAS
