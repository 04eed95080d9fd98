#pragma once
// The registry's ids by kind and name: an open-addressed table of hash tags
// and ids, the names themselves compared where the caller keeps them. A
// known name costs one hash of its text and one short run of 8-byte slots,
// with no key built and no node visited.
#include <cstdint>
#include <string_view>
#include <vector>

namespace GFX {

class TextureNameIndex {
public:
    // The id under the kind (0 to 3) and name, -1 when none; nameOf(id)
    // gives the name an id was inserted with.
    template <class NameOf>
    int32_t Find(uint32_t uKind, std::string_view name, NameOf&& nameOf) const
    {
        if (m_slots.empty()) return -1;
        const uint32_t uTag = TagOf(uKind, name);
        for (size_t i = SlotOf(uTag);; i = (i + 1) & m_uMask) {
            const Slot& slot = m_slots[i];
            if (slot.iId < 0) return -1;
            if (slot.uTag == uTag && std::string_view(nameOf(slot.iId)) == name) return slot.iId;
        }
    }
    // The name must not be under the kind already.
    void Insert(uint32_t uKind, std::string_view name, int32_t iId);

private:
    struct Slot {
        uint32_t uTag = 0;
        int32_t iId = -1;
    };

    // The kind in the low bits, so equal tags mean equal kinds.
    static uint32_t TagOf(uint32_t uKind, std::string_view name);
    // The tag's home slot, from its high bits after a multiplicative spread.
    size_t SlotOf(uint32_t uTag) const { return (uTag * 0x9E3779B1u) >> m_uShift; }
    // Into the first free slot from the tag's home.
    void Place(const Slot& slot);
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_uMask = 0;
    uint32_t m_uShift = 32;
    size_t m_uCount = 0;
};

} // namespace GFX
