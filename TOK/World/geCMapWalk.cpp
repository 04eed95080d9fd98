// The walk that every area query shares: only the slots under the area's
// bounding box, rows outer and columns inner; a slot is rejected by the
// area and by its union flags before any entry is read, and a slot wholly
// inside the area is taken without a position test.
#include <algorithm>

#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geMapEnum.h"

namespace TOK {

namespace {

// [first, last) of the cells under [lo, hi), clipped to the grid.
void CellRange(int32_t iLo, int32_t iHi, int32_t iCell, uint32_t uCount, uint32_t& uFirst, uint32_t& uLast)
{
    // Division truncates toward zero and the clamp takes care of what is still negative, so an
    // area that starts left of the grid begins at cell 0.
    const int64_t first = std::max<int64_t>(iLo / iCell, 0);
    // Rounding up keeps the far edge exclusive. With cells of 100, 150 to 300 gives first 1 and
    // last (300 + 99) / 100 = 3, so cells 1 and 2. The sum is made in 64 bits because iHi near the
    // 32-bit limit would overflow.
    const int64_t last = std::min<int64_t>((int64_t(iHi) + iCell - 1) / iCell, uCount);
    uFirst = static_cast<uint32_t>(first);
    // An area past the grid has first above the clipped last, such as 12 and 10. Raising last to
    // 12 makes the range empty.
    uLast = static_cast<uint32_t>(std::max(first, last));
}

} // namespace

// visit(slot, bTestPositions, uRequired, uAny) returns false to stop.
template <class Visit>
void CMap::Walk(const IMapArea* pArea, uint32_t uRequired, uint32_t uAny, Visit visit)
{
    // Leaves before m_cell is divided by and m_slots is indexed, neither of which a map without
    // slots can support.
    if (m_slots.empty()) return;
    const BAS::Box box = pArea ? pArea->GetBox() : WholeMap();
    uint32_t c0, c1, r0, r1;
    CellRange(box.min.x, box.max.x, m_cell.x, m_uColumns, c0, c1);
    CellRange(box.min.y, box.max.y, m_cell.y, m_uRows, r0, r1);
    for (uint32_t r = r0; r < r1; ++r) {
        // Slots are stored row by row: the cell in column c of row r is r * m_uColumns + c.
        CMapSlot* pRow = &m_slots[size_t(r) * m_uColumns];
        for (uint32_t c = c0; c < c1; ++c) {
            CMapSlot& slot = pRow[c];
            // 0 means outside and 1 wholly inside; other values ask the visitor to test positions.
            // Without an area it stays 1, which is why visitors may use pArea whenever their test
            // flag is set.
            int iHit = 1;
            if (pArea && (iHit = pArea->Intersects(slot.m_box)) == 0) continue;
            // The union mixes the flags of different entries, so passing here only means that some
            // entry may match. Visitors must put each entry through the masks again.
            if (!PassesEnumMasks(slot.m_uUnionFlags, uRequired, uAny)) continue;
            if (!visit(slot, iHit != 1)) return;
        }
    }
}

void CMap::Enum(const IMapArea* pArea, IMapEnum& e)
{
    // The enumerator may change the slot it is called from: it works
    // through the entries as they were when the slot's visit began.
    std::vector<MapEntry> entries;
    Walk(pArea, e.GetRequiredFlags(), e.GetAnyFlags(), [&](CMapSlot& slot, bool bTest) {
        // Read anew for each slot: an enumerator that changes its masks during the walk affects
        // the entries of later slots, while the rejection of whole slots keeps the masks the walk
        // began with.
        const uint32_t uRequired = e.GetRequiredFlags(), uAny = e.GetAnyFlags();
        // Copies flags and pointers, not objects, so each object must outlive the visit to its
        // slot. Positions are still read live: an object moved by an earlier callback is tested
        // where it stands now.
        entries.assign(slot.m_entries.begin(), slot.m_entries.end());
        for (const MapEntry& entry : entries) {
            if (!PassesEnumMasks(entry.uFlags, uRequired, uAny)) continue;
            if (bTest && !pArea->Contains(entry.pObject->m_ptPos)) continue;
            if (e.OnObject(*entry.pObject) == kEnumStop) return false;
        }
        return true;
    });
}

// Unlike Enum it runs over the live entries without a copy, so take must not add to or remove from
// the slot. The callers here only append to their own output list.
template <class Take>
void CMap::TakeEntries(const IMapArea* pArea, uint32_t uRequired, uint32_t uAny, Take take)
{
    Walk(pArea, uRequired, uAny, [&](CMapSlot& slot, bool bTest) {
        for (const MapEntry& entry : slot.m_entries) {
            if (!PassesEnumMasks(entry.uFlags, uRequired, uAny)) continue;
            if (bTest && !pArea->Contains(entry.pObject->m_ptPos)) continue;
            take(entry);
        }
        return true;
    });
}

// Appends without clearing, so several areas can be gathered into one list; an object under two of
// them then appears twice.
void CMap::Collect(const IMapArea* pArea, MapObjectList& out, uint32_t uRequired, uint32_t uAny)
{
    TakeEntries(pArea, uRequired, uAny, [&](const MapEntry& entry) { out.push_back(entry.pObject); });
}

void CMap::EnumLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, IMapEnum& e)
{
    const CMapAreaLine area(a, b, iWidth);
    Enum(&area, e);
}

void CMap::EnumCircle(const BAS::Point& centre, int32_t iRadius, IMapEnum& e)
{
    const CMapAreaCircle area(centre, iRadius);
    Enum(&area, e);
}

void CMap::EnumBox(const BAS::Box& box, IMapEnum& e)
{
    const CMapAreaBox area(box);
    Enum(&area, e);
}

void CMap::EnumAll(IMapEnum& e) { Enum(nullptr, e); }

void CMap::CollectLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, MapObjectList& out,
                       uint32_t uRequired, uint32_t uAny)
{
    const CMapAreaLine area(a, b, iWidth);
    Collect(&area, out, uRequired, uAny);
}

void CMap::CollectCircle(const BAS::Point& centre, int32_t iRadius, MapObjectList& out, uint32_t uRequired,
                         uint32_t uAny)
{
    const CMapAreaCircle area(centre, iRadius);
    Collect(&area, out, uRequired, uAny);
}

void CMap::CollectCircleEntries(const BAS::Point& centre, int32_t iRadius, MapEntryList& out, uint32_t uRequired,
                                uint32_t uAny)
{
    const CMapAreaCircle area(centre, iRadius);
    CMap::CollectEntries(&area, out, uRequired, uAny);
}

void CMap::CollectBox(const BAS::Box& box, MapObjectList& out, uint32_t uRequired, uint32_t uAny)
{
    const CMapAreaBox area(box);
    Collect(&area, out, uRequired, uAny);
}

// Copies whole entries, so the caller gets the flags each object was filed with at this moment.
void CMap::CollectEntries(const IMapArea* pArea, MapEntryList& out, uint32_t uRequired, uint32_t uAny)
{
    TakeEntries(pArea, uRequired, uAny, [&](const MapEntry& entry) { out.push_back(entry); });
}

void CMap::CollectAll(MapObjectList& out, uint32_t uRequired, uint32_t uAny) { Collect(nullptr, out, uRequired, uAny); }

// Detached objects are in no slot, so neither area nor position plays a part. The records are
// copied first because a callback that changes m_detached could invalidate the iteration.
void CMap::EnumDetached(IMapEnum& e)
{
    const uint32_t uRequired = e.GetRequiredFlags(), uAny = e.GetAnyFlags();
    std::vector<DetachedRecord> records;
    records.reserve(m_detached.size());
    for (const auto& [key, record] : m_detached) records.push_back(record);
    for (const DetachedRecord& record : records) {
        // The waiting flag is read when the record's turn comes, so an object marked by an earlier
        // callback is skipped.
        if (!PassesEnumMasks(record.uFlags, uRequired, uAny) || (record.pObject->m_gofFlags & gofWaitingGC)) continue;
        if (e.OnObject(*record.pObject) == kEnumStop) return;
    }
}

void CMap::CollectDetached(MapObjectList& out, uint32_t uRequired, uint32_t uAny)
{
    for (const auto& [key, record] : m_detached)
        if (PassesEnumMasks(record.uFlags, uRequired, uAny) && !(record.pObject->m_gofFlags & gofWaitingGC))
            out.push_back(record.pObject);
}

} // namespace TOK
