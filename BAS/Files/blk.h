#pragma once
// A block: a file's content as a random-access array of bytes with a 32-bit
// size. Reads and writes must lie inside the block; a write never extends it,
// so a writer raises the size first. A range outside the block throws and
// changes nothing. A read or write of no bytes inside the block is nothing:
// the buffer may be null.
#include <cstdint>

#include "BAS/Core/crRefCount.h"

namespace BAS {

class IBlock : public virtual IRefCounted {
public:
    virtual void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) = 0;
    virtual void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) = 0;
    virtual uint32_t GetSize() = 0;
    // Bytes added by growing have no defined content until written.
    virtual void SetSize(uint32_t uSize) = 0;
    virtual void Flush() = 0;
    // Copies inside the block as if the source were first set aside; both
    // ranges must lie inside. The default works on any block through Read
    // and Write, in pieces of at most 64 KB.
    virtual void Move(uint32_t uDest, uint32_t uSource, uint32_t uCount);
};

// Makes the destination an exact copy of the source, in pieces of 1 MB.
void CopyBlock(const RCPtr<IBlock>& pSource, const RCPtr<IBlock>& pDest);

} // namespace BAS
