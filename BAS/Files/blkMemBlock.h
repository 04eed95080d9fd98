#pragma once
// Blocks in memory: CMemBlock grows in multiples of its granularity and keeps
// its capacity when shrinking; CStaticMemBlock shows memory it does not own
// as a block of fixed size. Both count references unlocked: one thread at a
// time uses a memory block.
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crException.h"

namespace BAS {

class ExMemBlockNotSizable : public Exception {};

class CMemBlock : public IBlock, public CRefCounted {
public:
    // The granularity is a power of two (others are rounded up to one).
    explicit CMemBlock(uint32_t uGranularity);
    ~CMemBlock() override;
    CMemBlock(const CMemBlock&) = delete;
    CMemBlock& operator=(const CMemBlock&) = delete;

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override;
    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override;
    uint32_t GetSize() override { return m_uSize; }
    void SetSize(uint32_t uSize) override;
    void Flush() override {}

    uint32_t GetCapacity() const { return m_uCapacity; }
    // The bytes themselves, for callers that build or parse in place.
    uint8_t* GetData() const { return m_pData; }

protected:
    // Over memory owned elsewhere: no capacity, so it is never freed.
    CMemBlock(void* pData, uint32_t uSize);

private:
    uint8_t* m_pData = nullptr;
    uint32_t m_uSize = 0;
    uint32_t m_uCapacity = 0;
    uint32_t m_uGranularity;
};

class CStaticMemBlock : public CMemBlock {
public:
    CStaticMemBlock(void* pData, uint32_t uSize) : CMemBlock(pData, uSize) {}
    // Always throws ExMemBlockNotSizable, even for the current size.
    void SetSize(uint32_t uSize) override;
};

// Callers pass 256 for small results, 64 KB for save games, 1 MB for caches.
RCPtr<IBlock> CreateMemBlock(uint32_t uGranularity);
// The memory must outlive the block.
RCPtr<IBlock> CreateStaticMemBlock(void* pData, uint32_t uSize);

} // namespace BAS
