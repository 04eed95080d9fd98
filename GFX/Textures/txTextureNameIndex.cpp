/*
 * Stores ids in an open-addressed table by a tag of kind and name hash: Insert makes room first,
 * then Place probes from the tag's home slot to the next gap.
 */
#include "GFX/Textures/txTextureNameIndex.h"

#include <bit>
#include <functional>

namespace GFX {

uint32_t TextureNameIndex::TagOf(uint32_t uKind, std::string_view name)
{
    return (static_cast<uint32_t>(std::hash<std::string_view>{}(name)) & ~3u) | uKind;
}

void TextureNameIndex::Insert(uint32_t uKind, std::string_view name, int32_t iId)
{
    // At most half full, so misses end soon.
    if (2 * (m_uCount + 1) > m_slots.size()) Grow();
    Place({TagOf(uKind, name), iId});
    ++m_uCount;
}

void TextureNameIndex::Place(const Slot& slot)
{
    size_t i = SlotOf(slot.uTag);
    // Ends because Insert keeps at least half the slots free.
    while (m_slots[i].iId >= 0)
        i = (i + 1) & m_uMask;
    m_slots[i] = slot;
}

void TextureNameIndex::Grow()
{
    const std::vector<Slot> old = std::move(m_slots);
    const size_t uSize = old.empty() ? 64 : 2 * old.size();
    m_slots.assign(uSize, Slot{});
    m_uMask = uSize - 1;
    // Keeps as many high bits as index the table: 64 slots shift by 26.
    m_uShift = 32 - uint32_t(std::countr_zero(uSize));
    for (const Slot& slot : old)
        if (slot.iId >= 0) Place(slot);
}

} // namespace GFX
