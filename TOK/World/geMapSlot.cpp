/*
 * Keeps each entry's index in its object in step with the vector, and the union in step with the
 * flags.
 */
#include "TOK/World/geMapSlot.h"

#include "TOK/World/geGameObject.h"

namespace TOK {

void CMapSlot::Add(GameObject& object, uint32_t uFlags)
{
    m_entries.push_back({uFlags, &object});
    object.m_idxMapSlot = static_cast<int16_t>(m_entries.size() - 1);
    m_uUnionFlags |= uFlags;
}

// Needs a valid index. The removed object keeps its old one, which Find rejects by comparing
// pointers.
void CMapSlot::Remove(uint32_t uIndex)
{
    m_entries[uIndex] = m_entries.back();
    m_entries[uIndex].pObject->m_idxMapSlot = static_cast<int16_t>(uIndex);
    m_entries.pop_back();
    RecomputeUnion();
}

MapEntry* CMapSlot::Find(const GameObject& object)
{
    // Unsigned, a negative index becomes at least 32768, beyond any full slot.
    const auto uIndex = static_cast<uint16_t>(object.m_idxMapSlot);
    if (uIndex >= m_entries.size() || m_entries[uIndex].pObject != &object) return nullptr;
    return &m_entries[uIndex];
}

void CMapSlot::RecomputeUnion()
{
    uint32_t u = 0;
    for (const MapEntry& e : m_entries) u |= e.uFlags;
    m_uUnionFlags = u;
}

} // namespace TOK
