#pragma once
// A first-fit range allocator over an abstract space of bytes (it owns no
// memory): items lie back to back, used or free, and an item's start is the
// sum of the sizes before it. Terrain, decal and billboard code place many
// small ranges in a few large buffers with it. Failures are logged in "Core"
// and change nothing.
#include <cstdint>

namespace GFX {

class BWList {
public:
    BWList() = default;
    // Logs the items still used, or free space missing, as a leak.
    ~BWList();
    BWList(const BWList&) = delete;
    BWList& operator=(const BWList&) = delete;

    // Adds free space at the end.
    void Grow(uint32_t uSize);
    // First fit from the start, or from a free last item big enough when
    // bPreferLast; uStart is 0xFFFFFFFF on failure.
    bool Allocate(uint32_t& uStart, uint32_t uSize, bool bPreferLast);
    void Release(uint32_t uStart);
    // Cuts free space at the end until the total is uMinTotal; a used item
    // is never cut, so the total may stay above it.
    void ShrinkFreeTail(uint32_t uMinTotal);
    void Clear();

    uint32_t GetTotalSize() const { return m_uTotal; }
    uint32_t GetFreeSize() const { return m_uFree; }
    uint32_t GetUsedCount() const { return m_uUsed; }

private:
    struct Item {
        uint32_t uSize;
        Item* pNext;
        bool bUsed;
    };

    Item* m_pFirst = nullptr;
    Item* m_pLast = nullptr;
    uint32_t m_uTotal = 0;
    uint32_t m_uFree = 0;
    uint32_t m_uUsed = 0;
};

} // namespace GFX
