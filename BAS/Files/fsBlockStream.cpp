// Block streams. The read stream asks the block for its size at every call
// (blocks can change size under it); the write stream makes room in large
// steps because SetSize may reallocate or recompress the whole block.
#include "BAS/Files/fsBlockStream.h"

#include <algorithm>
#include <utility>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsException.h"

namespace BAS {

namespace {

class CReadBlockStream : public IReadStream, public CRefCounted {
public:
    explicit CReadBlockStream(RCPtr<IBlock> pBlock) : m_pBlock(std::move(pBlock)) {}

    bool Read(void* pBuffer, uint32_t uCount) override
    {
        if (!Fits(uCount)) return false;
        m_pBlock->Read(m_uPos, pBuffer, uCount);
        m_uPos += uCount;
        return true;
    }

    uint32_t ReadUpTo(void* pBuffer, uint32_t uMax) override
    {
        const uint32_t uSize = m_pBlock->GetSize();
        const uint32_t uCount = m_uPos < uSize ? std::min(uMax, uSize - m_uPos) : 0;
        if (uCount != 0) m_pBlock->Read(m_uPos, pBuffer, uCount);
        m_uPos += uCount;
        return uCount;
    }

    bool Skip(uint32_t uCount) override
    {
        if (!Fits(uCount)) return false;
        m_uPos += uCount;
        return true;
    }

private:
    bool Fits(uint32_t uCount)
    {
        const uint32_t uSize = m_pBlock->GetSize();
        return m_uPos <= uSize && uCount <= uSize - m_uPos;
    }

    RCPtr<IBlock> m_pBlock;
    uint32_t m_uPos = 0;
};

class CWriteBlockStream : public IWriteStream, public CRefCounted {
public:
    CWriteBlockStream(RCPtr<IBlock> pBlock, uint32_t uPos) : m_pBlock(std::move(pBlock)), m_uPos(uPos) {}

    ~CWriteBlockStream() override
    {
        if (!m_bGrown) return;
        // Only a shrink, which memory and file blocks always manage; a failing
        // backing store cannot be reported from here.
        try {
            m_pBlock->SetSize(m_uPos);
        } catch (const BAS::Exception&) {
        }
    }

    void Write(const void* pBuffer, uint32_t uCount) override
    {
        MakeRoom(uCount);
        m_pBlock->Write(m_uPos, pBuffer, uCount);
        m_uPos += uCount;
    }

    void Skip(uint32_t uCount) override
    {
        MakeRoom(uCount);
        m_uPos += uCount;
    }

private:
    void MakeRoom(uint32_t uCount)
    {
        const uint32_t uSize = m_pBlock->GetSize();
        if (m_uPos <= uSize && uCount <= uSize - m_uPos) return;
        const uint64_t uEnd = uint64_t{m_uPos} + uCount;
        if (uEnd > 0xFFFFFFFFull) {
            // Crash reports have always named line 100 for this failure.
            SetThrowSite(BAS_SOURCE_FILE, 100);
            throw FS::Exception();
        }
        uint64_t uNewSize = uSize > 8192 ? uint64_t{uSize} * 2 : uint64_t{uSize} + 8192;
        if (uNewSize < uEnd || uNewSize > 0xFFFFFFFFull) uNewSize = uEnd;
        m_pBlock->SetSize(static_cast<uint32_t>(uNewSize));
        m_bGrown = true;
    }

    RCPtr<IBlock> m_pBlock;
    bool m_bGrown = false;
    uint32_t m_uPos;
};

} // namespace

RCPtr<IReadStream> CreateReadBlockStream(RCPtr<IBlock> pBlock)
{
    return RCPtr<IReadStream>(new CReadBlockStream(std::move(pBlock)));
}

RCPtr<IWriteStream> CreateWriteBlockStream(RCPtr<IBlock> pBlock)
{
    return RCPtr<IWriteStream>(new CWriteBlockStream(std::move(pBlock), 0));
}

RCPtr<IWriteStream> CreateAppendBlockStream(RCPtr<IBlock> pBlock)
{
    const uint32_t uEnd = pBlock->GetSize();
    return RCPtr<IWriteStream>(new CWriteBlockStream(std::move(pBlock), uEnd));
}

} // namespace BAS
