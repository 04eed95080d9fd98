// Memory blocks. A CMemBlock's capacity is always a multiple of its
// granularity, and shrinking keeps the array, so a block that is cut and
// regrown (a stream rewinding, a text rebuilt) reallocates only when it
// outgrows its largest size so far.
#include "BAS/Files/blkMemBlock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "BAS/Core/memAlloc.h"

namespace BAS {

namespace {

constexpr uint32_t kStaticGranularity = 256;

uint32_t PowerOfTwoAtLeast(uint32_t uValue)
{
    return std::bit_ceil(std::clamp<uint32_t>(uValue, 1, 0x80000000u));
}

bool InsideBlock(uint32_t uOffset, uint32_t uCount, uint32_t uSize)
{
    return uOffset <= uSize && uCount <= uSize - uOffset;
}

} // namespace

CMemBlock::CMemBlock(uint32_t uGranularity) : m_uGranularity(PowerOfTwoAtLeast(uGranularity)) {}

CMemBlock::CMemBlock(void* pData, uint32_t uSize)
    : m_pData(static_cast<uint8_t*>(pData)), m_uSize(uSize), m_uGranularity(kStaticGranularity)
{
}

CMemBlock::~CMemBlock()
{
    if (m_uCapacity != 0)
        GlobalAllocator().Free(m_pData);
}

void CMemBlock::Read(uint32_t uOffset, void* pBuffer, uint32_t uCount)
{
    if (!InsideBlock(uOffset, uCount, m_uSize))
        BAS_THROW(Exception);
    if (uCount != 0)
        std::memcpy(pBuffer, m_pData + uOffset, uCount);
}

void CMemBlock::Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount)
{
    if (!InsideBlock(uOffset, uCount, m_uSize))
        BAS_THROW(Exception);
    if (uCount != 0)
        std::memcpy(m_pData + uOffset, pBuffer, uCount);
}

void CMemBlock::SetSize(uint32_t uSize)
{
    if (uSize == 0) {
        GlobalAllocator().Free(m_pData);
        m_pData = nullptr;
        m_uSize = m_uCapacity = 0;
        return;
    }
    if (uSize <= m_uCapacity) {
        m_uSize = uSize;
        return;
    }
    // The smallest multiple of the granularity that holds the size; near the
    // top of the 32-bit range the capacity stops at the largest value.
    const uint64_t uRounded = uint64_t((uSize - 1) & ~(m_uGranularity - 1)) + m_uGranularity;
    const uint32_t uCapacity = uint32_t(std::min<uint64_t>(uRounded, std::numeric_limits<uint32_t>::max()));
    auto* pData = static_cast<uint8_t*>(AllocateOrThrow(GlobalAllocator(), uCapacity));
    if (m_uSize != 0)
        std::memcpy(pData, m_pData, m_uSize);
    GlobalAllocator().Free(m_pData);
    m_pData = pData;
    m_uSize = uSize;
    m_uCapacity = uCapacity;
}

void CStaticMemBlock::SetSize(uint32_t)
{
    BAS_THROW(ExMemBlockNotSizable);
}

RCPtr<IBlock> CreateMemBlock(uint32_t uGranularity)
{
    return RCPtr<IBlock>(new CMemBlock(uGranularity));
}

RCPtr<IBlock> CreateStaticMemBlock(void* pData, uint32_t uSize)
{
    return RCPtr<IBlock>(new CStaticMemBlock(pData, uSize));
}

} // namespace BAS
