/*
 * Hands out memory from one block given by the caller, or from the heap while there is none. The
 * block is a chain of headers, each followed by its bytes, so a header's size leads to the next
 * header and the last one ends exactly at m_pEnd. Allocate splits and merges the blocks; Free only
 * sets a flag and leaves merging to a later search.
 */
#include "Platform/FSound/SoundPool.h"

#include <new>

void SoundPool::Reset(void* pMemory, size_t uSize)
{
    m_pBegin = m_pEnd = nullptr;
    if (!pMemory)
        return;
    const uintptr_t uStart = (reinterpret_cast<uintptr_t>(pMemory) + kAlign - 1) & ~(kAlign - 1);
    const uintptr_t uStop = (reinterpret_cast<uintptr_t>(pMemory) + uSize) & ~(kAlign - 1);
    if (uStop < uStart + 2 * sizeof(Header))
        return;
    m_pBegin = reinterpret_cast<uint8_t*>(uStart);
    m_pEnd = reinterpret_cast<uint8_t*>(uStop);
    Header* pAll = reinterpret_cast<Header*>(m_pBegin);
    pAll->uSize = static_cast<size_t>(m_pEnd - m_pBegin) - sizeof(Header);
    pAll->uFree = 1;
}

void* SoundPool::Allocate(size_t uSize)
{
    if (!m_pBegin)
        return ::operator new(uSize, std::nothrow);
    const size_t uNeed = (uSize + kAlign - 1) & ~(kAlign - 1);
    for (Header* p = reinterpret_cast<Header*>(m_pBegin); reinterpret_cast<uint8_t*>(p) < m_pEnd; p = Next(p)) {
        if (!p->uFree)
            continue;
        for (Header* pNext = Next(p); reinterpret_cast<uint8_t*>(pNext) < m_pEnd && pNext->uFree; pNext = Next(p))
            p->uSize += sizeof(Header) + pNext->uSize;
        if (p->uSize < uNeed)
            continue;
        // A smaller remainder stays with the block, so a split never leaves an empty one.
        if (p->uSize >= uNeed + sizeof(Header) + kAlign) {
            Header* pRest = reinterpret_cast<Header*>(reinterpret_cast<uint8_t*>(p + 1) + uNeed);
            pRest->uSize = p->uSize - uNeed - sizeof(Header);
            pRest->uFree = 1;
            p->uSize = uNeed;
        }
        p->uFree = 0;
        return p + 1;
    }
    return nullptr;
}

void SoundPool::Free(void* p)
{
    if (!p)
        return;
    if (!m_pBegin) {
        ::operator delete(p);
        return;
    }
    // The header lies directly before the bytes, so only a pointer from Allocate fits here.
    static_cast<Header*>(p)[-1].uFree = 1;
}
