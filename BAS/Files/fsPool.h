#pragma once
// A block pool: one container block (a disk file, a compressed block or
// memory) holding many independently sized blocks, each named by a 32-bit
// id and handed out as a block of its own. Packs and save games keep their
// folder trees in one. The pool writes only on Flush or destruction, and
// only what changed, so a pool that is merely read leaves its container as
// it was.
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

class IPool : public virtual IRefCounted {
public:
    // The id the client marks as its root block; 0 when unset.
    virtual uint32_t GetRootId() = 0;
    virtual void SetRootId(uint32_t uId) = 0;
    // A new, empty block; freed ids are issued again, last freed first.
    virtual uint32_t AllocateBlock() = 0;
    // Refused while the block is open.
    virtual void FreeBlock(uint32_t uId) = 0;
    // True for an id issued and not freed since; false for id 0.
    virtual bool IsLiveBlock(uint32_t uId) = 0;
    // The same object for as long as the block stays open.
    virtual RCPtr<IBlock> OpenBlock(uint32_t uId) = 0;
    // The id of a block opened from this pool.
    virtual uint32_t GetBlockId(const RCPtr<IBlock>& pBlock) = 0;
    // Writes the allocation table, the free-space list and the header. Open
    // blocks reach the table when they are flushed or closed, so clients
    // flush those first.
    virtual void Flush() = 0;
};

// Opens the pool stored in the container. A container that cannot be a pool
// (wrong magic, a header, table, extent or free-space list that does not fit
// the container) is refused with BAS::Exception before anything is written.
RCPtr<IPool> OpenBlockPool(const RCPtr<IBlock>& pFile);

// Makes the container an empty pool with the given extents per block
// (every creator passes 8) and opens it.
RCPtr<IPool> CreateBlockPool(const RCPtr<IBlock>& pFile, uint32_t uExtents);

} // namespace BAS
