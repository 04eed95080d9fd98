#pragma once
// Sequential streams over blocks. A read stream never reads past the end of
// its block: it answers false and changes nothing, leaving to the caller
// whether running out is an error. A write stream grows its block as it goes
// (by 8 KB, then by doubling) and trims the excess when it is destroyed, so
// the block has its final size only once the stream is gone.
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

class IReadStream : public virtual IRefCounted {
public:
    virtual bool Read(void* pBuffer, uint32_t uCount) = 0;
    // As many bytes as the block still holds, at most uMax; answers how
    // many (0 at the end).
    virtual uint32_t ReadUpTo(void* pBuffer, uint32_t uMax) = 0;
    virtual bool Skip(uint32_t uCount) = 0;
};

class IWriteStream : public virtual IRefCounted {
public:
    virtual void Write(const void* pBuffer, uint32_t uCount) = 0;
    // The skipped bytes keep whatever the block holds there.
    virtual void Skip(uint32_t uCount) = 0;
};

RCPtr<IReadStream> CreateReadBlockStream(RCPtr<IBlock> pBlock);
RCPtr<IWriteStream> CreateWriteBlockStream(RCPtr<IBlock> pBlock);
// Positioned at the block's current end.
RCPtr<IWriteStream> CreateAppendBlockStream(RCPtr<IBlock> pBlock);

} // namespace BAS
