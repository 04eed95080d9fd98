// The "_map" form: size, cell size, grid counts, every slot with its
// entries and box, then the detached set. Loading trusts nothing: the grid
// must match the size, each object is filed once, counts are read entry by
// entry so that no count allocates beyond the input, and each object's slot
// index is set from where its entry lands.
#include <unordered_set>

#include "BAS/Core/crException.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

// The widest realm there can be.
constexpr int32_t kMaxMapLength = (kMaxVerts - 1) * kTileSize;

void PersistPoint(BAS::IPersistStream& stream, BAS::Point& pt)
{
    stream.Persist(pt.x);
    stream.Persist(pt.y);
    stream.Persist(pt.z);
}

// The reason is for the reader of the code: a corrupted save says no more.
[[noreturn]] void Refuse(const char* /*szWhy*/) { BAS_THROW(BAS::Persist::Exception); }

GameObject* ReadObject(BAS::IPersistStream& stream, std::unordered_set<const GameObject*>& seen)
{
    GameObject* pObject = nullptr;
    BAS::PersistObjectAs(stream, pObject);
    if (!pObject) Refuse("an entry without an object");
    if (!seen.insert(pObject).second) Refuse("an object filed twice");
    return pObject;
}

const BAS::PersistRegistration s_mapClass(CMap::kPersistId, []() -> BAS::IPersistent* { return new CMap; });

} // namespace

void CMap::Persist(BAS::IPersistStream& stream)
{
    const bool bReading = !stream.IsWriting();
    if (bReading) Clear();
    PersistPoint(stream, m_size);
    PersistPoint(stream, m_cell);
    stream.Persist(m_uColumns);
    stream.Persist(m_uRows);
    if (bReading) {
        if (m_size.x < 1 || m_size.y < 1 || m_size.x > kMaxMapLength || m_size.y > kMaxMapLength)
            Refuse("a size outside the largest realm");
        if (m_cell.x < kMapCellSize || m_cell.y < kMapCellSize) Refuse("cells smaller than a slot");
        const auto expect = [](int32_t iLength, int32_t iCell) {
            return uint32_t(iLength) / uint32_t(iCell) + (uint32_t(iLength) % uint32_t(iCell) != 0 ? 1 : 0);
        };
        if (m_uColumns != expect(m_size.x, m_cell.x) || m_uRows != expect(m_size.y, m_cell.y))
            Refuse("a grid that does not fit the size");
        BuildSlots(0);
    }
    m_boxMinimapDirty = m_boxBillboardDirty = WholeMap();
    std::unordered_set<const GameObject*> seen;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        CMapSlot& slot = m_slots[i];
        stream.Tag("MapSlot");
        stream.Persist(slot.m_uUnionFlags);
        uint32_t uCount = static_cast<uint32_t>(slot.m_entries.size());
        stream.Persist(uCount);
        if (bReading) {
            if (uCount > kMaxSlotEntries) Refuse("a slot over its entry limit");
            for (uint32_t e = 0; e < uCount; ++e) {
                uint32_t uFlags = 0;
                stream.Persist(uFlags);
                GameObject* pObject = ReadObject(stream, seen);
                // Taken as it is filed: one another map or field owns is refused.
                stream.TakeObject(pObject);
                slot.m_entries.push_back({uFlags, pObject});
                pObject->m_idxMapSlot = static_cast<int16_t>(e);
                slot.m_uUnionFlags |= uFlags;
                if (FiledSlot(*pObject) != int64_t(i)) m_misfiled[pObject] = int64_t(i);
            }
        } else {
            for (MapEntry& entry : slot.m_entries) {
                stream.Persist(entry.uFlags);
                stream.PersistObject(entry.pObject);
            }
        }
        BAS::Box box = slot.m_box;
        PersistPoint(stream, box.min);
        PersistPoint(stream, box.max);
        if (bReading && !(box == slot.m_box)) Refuse("a slot box off its grid");
    }
    uint32_t uDetached = static_cast<uint32_t>(m_detached.size());
    stream.Persist(uDetached);
    if (bReading) {
        for (uint32_t i = 0; i < uDetached; ++i) {
            GameObject* pObject = ReadObject(stream, seen);
            uint32_t uFlags = 0;
            stream.Persist(uFlags);
            stream.TakeObject(pObject);
            m_detached.emplace(KeyOf(*pObject), DetachedRecord{pObject, uFlags});
            if (FiledSlot(*pObject) != kDetachedSlot) m_misfiled[pObject] = kDetachedSlot;
        }
    } else {
        for (auto& [key, record] : m_detached) {
            stream.PersistObject(record.pObject);
            stream.Persist(record.uFlags);
        }
    }
}

} // namespace TOK
