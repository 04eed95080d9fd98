#pragma once
// One square of the map's grid and the objects filed in it. Each object
// remembers its entry's index (GameObject::m_idxMapSlot), so removal swaps in
// the last entry and needs no search; the index is 16 bits signed, which caps
// a slot at kMaxSlotEntries.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace BAS {
class IPersistStream;
}

namespace TOK {

class GameObject;

inline constexpr uint32_t kMaxSlotEntries = 32767;

struct MapEntry {
    uint32_t uFlags;
    GameObject* pObject;
};

class CMapSlot {
public:
    bool IsFull() const { return m_entries.size() >= kMaxSlotEntries; }
    void Add(GameObject& object, uint32_t uFlags);
    void Remove(uint32_t uIndex);
    // The entry of the object, or null when its stored index does not lead
    // back to it.
    MapEntry* Find(const GameObject& object);
    void RecomputeUnion();

    BAS::Box m_box;
    uint32_t m_uUnionFlags = 0;
    std::vector<MapEntry> m_entries;
};

} // namespace TOK
