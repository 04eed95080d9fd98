#pragma once
// The A* open list: an array heap of entries ordered by f, smallest first,
// unsigned. Ties are broken by the exact moves below, which routes depend on:
// a push never passes a parent of equal f, and a pop walks its hole down to a
// leaf, taking the right child unless the left one is smaller, before the
// last entry goes into the hole and rises. A search that lowers the f of an
// entry in place learns where each entry lands through the placement hook.
#include <cstdint>
#include <vector>

namespace TOK {

struct OpenEntry {
    int32_t x;
    int32_t y;
    uint32_t g;
    uint32_t f;
};

// Placement hook of a queue whose entries are never looked up.
struct NoPlacement {
    template <class Entry>
    void operator()(Entry&, size_t) const
    {
    }
};

template <class Entry, class Placed = NoPlacement>
class BasicOpenQueue {
public:
    void Reserve(size_t uCount) { m_entries.reserve(uCount); }
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    size_t Capacity() const { return m_entries.capacity(); }

    void Push(const Entry& entry)
    {
        m_entries.push_back(entry);
        Rise(m_entries.size() - 1, entry);
    }

    Entry Pop()
    {
        const Entry top = m_entries.front();
        const Entry last = m_entries.back();
        m_entries.pop_back();
        const size_t n = m_entries.size();
        if (n == 0) return top;
        Entry* a = m_entries.data();
        size_t i = 0;
        for (;;) {
            const size_t l = 2 * i + 1, r = l + 1;
            if (r < n) {
                const size_t c = a[r].f > a[l].f ? l : r;
                Place(i, a[c]);
                i = c;
            } else {
                if (l < n) {
                    Place(i, a[l]);
                    i = l;
                }
                break;
            }
        }
        Rise(i, last);
        return top;
    }

    Entry& At(size_t i) { return m_entries[i]; }
    // The entry at i got a smaller f: it moves up from where it is.
    void RiseAt(size_t i) { Rise(i, m_entries[i]); }

private:
    void Place(size_t i, const Entry& entry)
    {
        m_entries[i] = entry;
        Placed{}(m_entries[i], i);
    }

    void Rise(size_t i, const Entry& entry)
    {
        const Entry moving = entry;
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (m_entries[parent].f <= moving.f) break;
            Place(i, m_entries[parent]);
            i = parent;
        }
        Place(i, moving);
    }

    std::vector<Entry> m_entries;
};

using OpenQueue = BasicOpenQueue<OpenEntry>;

} // namespace TOK
