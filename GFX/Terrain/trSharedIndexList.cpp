/*
 * Stores index lists in ranges of one buffer, writing the CPU copy first and the GPU buffer only
 * while its size matches the capacity. After a growth without upload the new content waits in the
 * CPU copy until Upload is called.
 */
#include "GFX/Terrain/trSharedIndexList.h"

#include <algorithm>
#include <cstring>

namespace GFX {

bool SharedIndexList::Grow(uint32_t uCount, Policy policy)
{
    uint32_t uGrowth = std::max(uCount, kIndexListGrowth);
    // With reuse, a full list of 20480 asks for 20480 more, otherwise for 10240.
    if (policy.bReuse) uGrowth = std::max(uGrowth, Capacity());
    if (uint64_t(Capacity()) + uGrowth > 0xFFFFFFFFu) return false;
    m_list.Grow(uGrowth);
    m_cpu.resize(Capacity(), 0);
    if (policy.bUploadOnGrowth) Upload();
    return true;
}

bool SharedIndexList::Store(IndexRange& range, const uint16_t* pIndices, uint32_t uCount, Policy policy)
{
    // Freed first, so the new list may take the old place. The indices must not point into the CPU
    // copy, which a growth can move.
    Free(range);
    if (uCount == 0) return true;
    uint32_t uStart = 0;
    if (!m_list.Allocate(uStart, uCount, policy.bReuse) &&
        !(Grow(uCount, policy) && m_list.Allocate(uStart, uCount, policy.bReuse)))
        return false;
    std::memcpy(m_cpu.data() + uStart, pIndices, size_t(uCount) * sizeof(uint16_t));
    if (m_gpu.m_pBuffer && m_gpu.m_uCount == Capacity()) {
        if (void* p = m_gpu.Lock(0, uStart, uCount)) {
            std::memcpy(p, pIndices, size_t(uCount) * sizeof(uint16_t));
            m_gpu.Unlock();
        }
    }
    range.uStart = uStart;
    range.uCount = uCount;
    return true;
}

void SharedIndexList::Free(IndexRange& range)
{
    if (range.uCount != 0) m_list.Release(range.uStart);
    range.uStart = 0;
    range.uCount = 0;
}

void SharedIndexList::TrimFreeTail(uint32_t uCapacity)
{
    m_list.ShrinkFreeTail(uCapacity);
    m_cpu.resize(Capacity());
}

void SharedIndexList::Upload()
{
    m_cpu.resize(Capacity(), 0);
    // At equal size Store has already written each change.
    if (m_gpu.m_pBuffer && m_gpu.m_uCount == Capacity()) return;
    m_gpu.Free();
    if (Capacity() == 0 || !CreateIndexBuffer16(m_gpu, Capacity())) return;
    if (void* p = m_gpu.Lock(0, 0, Capacity())) {
        std::memcpy(p, m_cpu.data(), m_cpu.size() * sizeof(uint16_t));
        m_gpu.Unlock();
    }
}

// Ranges that callers still hold are not reset here.
void SharedIndexList::Clear()
{
    m_gpu.Free();
    m_list.Clear();
    m_cpu.clear();
    m_cpu.shrink_to_fit();
}

} // namespace GFX
