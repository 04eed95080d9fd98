#pragma once
// The A* open list: an array heap of entries ordered by f, smallest first,
// unsigned. Ties are broken by the exact moves below, which routes depend on:
// a push never passes a parent of equal f, and a pop walks its hole down to a
// leaf, taking the right child unless the left one is smaller, before the
// last entry goes into the hole and rises.
#include <cstdint>
#include <vector>

namespace TOK {

struct OpenEntry {
    int32_t x;
    int32_t y;
    uint32_t g;
    uint32_t f;
};

class OpenQueue {
public:
    void Reserve(size_t uCount) { m_entries.reserve(uCount); }
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    size_t Capacity() const { return m_entries.capacity(); }

    void Push(const OpenEntry& entry)
    {
        m_entries.push_back(entry);
        Rise(m_entries.size() - 1, entry);
    }

    OpenEntry Pop()
    {
        const OpenEntry top = m_entries.front();
        const OpenEntry last = m_entries.back();
        m_entries.pop_back();
        const size_t n = m_entries.size();
        if (n == 0) return top;
        OpenEntry* a = m_entries.data();
        size_t i = 0;
        for (;;) {
            const size_t l = 2 * i + 1, r = l + 1;
            if (r < n) {
                const size_t c = a[r].f > a[l].f ? l : r;
                a[i] = a[c];
                i = c;
            } else {
                if (l < n) {
                    a[i] = a[l];
                    i = l;
                }
                break;
            }
        }
        Rise(i, last);
        return top;
    }

private:
    void Rise(size_t i, const OpenEntry& entry)
    {
        OpenEntry* a = m_entries.data();
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (a[parent].f <= entry.f) break;
            a[i] = a[parent];
            i = parent;
        }
        a[i] = entry;
    }

    std::vector<OpenEntry> m_entries;
};

} // namespace TOK
