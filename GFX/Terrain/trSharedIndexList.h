#pragma once
// Many patches' triangle lists in one 16-bit index buffer: a BWList hands out
// the ranges, a CPU copy holds the whole content, and the GPU buffer has the
// list's capacity except while a growth waits for Upload.
#include <cstdint>
#include <vector>

#include "GFX/Device/reBWList.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Terrain/trIndexRange.h"

namespace GFX {

inline constexpr uint32_t kIndexListGrowth = 10240;

class SharedIndexList {
public:
    struct Policy {
        // First try the range freed last, and grow by at least the capacity.
        bool bReuse = false;
        // Recreate and fill the GPU buffer as soon as the list grows.
        bool bUploadOnGrowth = false;
    };

    // Replaces the range's list by count indices; false when no range could
    // be had, the range then holding nothing.
    bool Store(IndexRange& range, const uint16_t* pIndices, uint32_t uCount, Policy policy);
    // Gives the range back; it holds nothing afterwards.
    void Free(IndexRange& range);
    // Recreates the GPU buffer when its size differs from the capacity and
    // fills it from the CPU copy.
    void Upload();
    // Gives up free space at the end down to the capacity, never a used
    // range; the GPU buffer follows at the next Upload.
    void TrimFreeTail(uint32_t uCapacity);
    // Drops every range, both copies and the GPU buffer.
    void Clear();

    uint32_t Capacity() const { return m_list.GetTotalSize(); }
    uint32_t FreeIndices() const { return m_list.GetFreeSize(); }
    BWList& List() { return m_list; }
    IndexBuffer& Buffer() { return m_gpu; }
    const std::vector<uint16_t>& CpuCopy() const { return m_cpu; }

private:
    bool Grow(uint32_t uCount, Policy policy);

    BWList m_list;
    std::vector<uint16_t> m_cpu;
    IndexBuffer m_gpu;
};

} // namespace GFX
