/*
 * Files objects either in the grid slot under their position or in the detached set, and moves
 * them between the two. The slot is not stored per object but worked out from m_ptPos, with
 * m_misfiled overriding it, so Move and Detach have to run while the object still has its old
 * position. Deletion goes in two stages: DestroyDeferred records and detaches the object, and
 * PostFrame deletes it later. Position changes also widen the dirty boxes, which readers take and
 * reset.
 */
#include "TOK/World/geCMap.h"

#include <algorithm>

#include "BAS/Core/crException.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"

namespace TOK {

namespace {

const BAS::Box kEmptyBox{BAS::Point(0, 0), BAS::Point(0, 0)};

uint32_t CellCount(int32_t iLength, int32_t iCell)
{
    // Rounds up, so a partial cell at the edge gets its own slot: 4000 / 1600 is 2 with 800 left
    // over, which makes 3.
    const auto u = static_cast<uint32_t>(iLength);
    return u / static_cast<uint32_t>(iCell) + (u % static_cast<uint32_t>(iCell) != 0 ? 1 : 0);
}

} // namespace

CMap* CMap::Create(const BAS::Point& size, int32_t iEntryReserve)
{
    auto* pMap = new CMap;
    pMap->Init(size, iEntryReserve);
    return pMap;
}

CMap::CMap() = default;

CMap::~CMap() { Clear(); }

CMap::ObjectKey CMap::KeyOf(const GameObject& object)
{
    // The handle comes first and decides the order; the address only parts equal handles. A handle
    // must not change while its object is in a keyed set, or the lookup misses it.
    return {object.m_handle.m_value, reinterpret_cast<uintptr_t>(&object)};
}

BAS::Box CMap::WholeMap() const { return {BAS::Point(0, 0), BAS::Point(m_size.x, m_size.y, m_size.z)}; }

void CMap::Clear()
{
    // Children go with their parents, so only the roots are deleted. They
    // are all taken out first: a parent's children may lie anywhere in the
    // map, and destructors may reach back into it.
    std::vector<GameObject*> roots;
    for (const auto& [key, record] : m_detached)
        if (!record.pObject->GetParent()) roots.push_back(record.pObject);
    for (CMapSlot& slot : m_slots) {
        for (auto it = slot.m_entries.rbegin(); it != slot.m_entries.rend(); ++it)
            if (!it->pObject->GetParent()) roots.push_back(it->pObject);
        slot.m_entries.clear();
    }
    m_detached.clear();
    m_misfiled.clear();
    for (GameObject* pObject : roots) delete pObject;
    // The slot array stays in place, though empty, until the roots are gone, so a destructor that
    // calls back still gets valid indices; whatever it adds to the two sets is dropped just below.
    m_slots.clear();
    m_detached.clear();
    m_misfiled.clear();
}

void CMap::Init(const BAS::Point& size, int32_t iEntryReserve)
{
    Clear();
    m_size = size;
    // The whole map starts dirty, so the first reader takes all of it. m_size has to be set by
    // then.
    m_boxMinimapDirty = m_boxBillboardDirty = WholeMap();
    m_cell = BAS::Point(kMapCellSize, kMapCellSize, 0);
    m_uColumns = CellCount(size.x, m_cell.x);
    m_uRows = CellCount(size.y, m_cell.y);
    BuildSlots(iEntryReserve);
}

void CMap::BuildSlots(int32_t iEntryReserve)
{
    m_slots.assign(static_cast<size_t>(m_uColumns) * m_uRows, CMapSlot());
    for (uint32_t r = 0; r < m_uRows; ++r)
        for (uint32_t c = 0; c < m_uColumns; ++c) {
            CMapSlot& slot = m_slots[size_t(r) * m_uColumns + c];
            const auto x = static_cast<int32_t>(c * uint32_t(m_cell.x));
            const auto y = static_cast<int32_t>(r * uint32_t(m_cell.y));
            // The last column or row may reach past the map: with a width of 4000 its box runs
            // from 3200 to 4800.
            slot.m_box = {BAS::Point(x, y), BAS::Point(x + m_cell.x, y + m_cell.y)};
            if (iEntryReserve > 0) slot.m_entries.reserve(static_cast<size_t>(iEntryReserve));
        }
}

// The upper edge is outside; together with the test for negatives this keeps SlotIndexAt within
// m_slots.
bool CMap::InMap(const BAS::Point& pt) const { return pt.x >= 0 && pt.y >= 0 && pt.x < m_size.x && pt.y < m_size.y; }

int64_t CMap::SlotIndexAt(const BAS::Point& pt) const
{
    // Needs a point that passed InMap. With 3 columns, (3300, 1700) is row 1, column 2, so slot 5.
    return int64_t(pt.y / m_cell.y) * m_uColumns + pt.x / m_cell.x;
}

int64_t CMap::FiledSlot(const GameObject& object) const
{
    if (!m_misfiled.empty())
        if (const auto it = m_misfiled.find(&object); it != m_misfiled.end()) return it->second;
    if (object.m_ptPos == kInvalidPos || !InMap(object.m_ptPos)) return kDetachedSlot;
    return SlotIndexAt(object.m_ptPos);
}

MapEntry* CMap::FiledEntry(const GameObject& object, CMapSlot** ppSlot)
{
    const int64_t iSlot = FiledSlot(object);
    if (iSlot == kDetachedSlot || size_t(iSlot) >= m_slots.size()) return nullptr;
    CMapSlot& slot = m_slots[size_t(iSlot)];
    if (ppSlot) *ppSlot = &slot;
    // The entry pointer holds until the slot's entries change.
    return slot.Find(object);
}

bool CMap::IsDetached(const GameObject& object) const { return m_detached.count(KeyOf(object)) != 0; }

void CMap::ListObjects(MapObjectList& out) const
{
    for (const CMapSlot& slot : m_slots)
        for (const MapEntry& entry : slot.m_entries) out.push_back(entry.pObject);
    for (const auto& [key, record] : m_detached) out.push_back(record.pObject);
}

void CMap::MarkPosition(const BAS::Point& pt, uint32_t uFlags)
{
    if (uFlags & efVisibleOnMinimap) m_boxMinimapDirty.AddPoint(pt);
    if (uFlags & efHasBillboard) MarkBillboardDirty(pt);
}

void CMap::Move(GameObject& object, const BAS::Point& pt)
{
    const int64_t iOld = FiledSlot(object);
    // InMap is tested first, since SlotIndexAt has no valid index for a point outside. A move
    // within the same slot goes through even when that slot is full.
    if (!InMap(pt) || (SlotIndexAt(pt) != iOld && m_slots[size_t(SlotIndexAt(pt))].IsFull())) {
        m_misfiled[&object] = iOld;
        return;
    }
    // Read before the detached record is erased below; afterwards the flags would come back as 0.
    const uint32_t uFlags = GetEnumFlags(object);
    CMapSlot* pOldSlot = nullptr;
    MapEntry* pOldEntry = nullptr;
    if (iOld != kDetachedSlot) {
        MarkPosition(object.m_ptPos, uFlags);
        pOldEntry = FiledEntry(object, &pOldSlot);
    } else {
        const auto it = m_detached.find(KeyOf(object));
        if (it == m_detached.end()) BAS_THROW(BAS::ExCritical, "an unplaced object moved that its map never held");
        m_detached.erase(it);
    }
    // Has to wait until FiledEntry has used it to find the old slot.
    m_misfiled.erase(&object);
    MarkPosition(pt, uFlags);
    const int64_t iNew = SlotIndexAt(pt);
    if (iNew == iOld) return;
    if (pOldEntry) pOldSlot->Remove(static_cast<uint32_t>(pOldEntry - pOldSlot->m_entries.data()));
    m_slots[size_t(iNew)].Add(object, uFlags);
}

void CMap::Detach(GameObject& object)
{
    uint32_t uFlags = 0;
    CMapSlot* pSlot = nullptr;
    if (MapEntry* pEntry = FiledEntry(object, &pSlot)) {
        uFlags = pEntry->uFlags;
        MarkPosition(object.m_ptPos, uFlags);
        pSlot->Remove(static_cast<uint32_t>(pEntry - pSlot->m_entries.data()));
    }
    m_misfiled.erase(&object);
    // Keeps the flags for the next Move. An object already detached keeps its old record, as
    // try_emplace does not overwrite it with uFlags = 0.
    m_detached.try_emplace(KeyOf(object), DetachedRecord{&object, uFlags});
}

void CMap::ForgetDetached(GameObject& object)
{
    m_detached.erase(KeyOf(object));
    m_misfiled.erase(&object);
    // AddAlwaysRenderable may list an object more than once; std::erase drops each copy.
    std::erase(m_alwaysRenderable, &object);
    std::erase(m_pendingRender, &object);
}

uint32_t CMap::GetEnumFlags(GameObject& object)
{
    if (const MapEntry* pEntry = FiledEntry(object, nullptr)) return pEntry->uFlags;
    const auto it = m_detached.find(KeyOf(object));
    return it != m_detached.end() ? it->second.uFlags : 0;
}

void CMap::SetEnumFlags(GameObject& object, uint32_t uFlags)
{
    CMapSlot* pSlot = nullptr;
    if (MapEntry* pEntry = FiledEntry(object, &pSlot)) {
        // Bits are only added here: changing an entry from 3 to 1 leaves 2 in the union, while
        // AssignEnumFlags rebuilds it.
        pSlot->m_uUnionFlags |= uFlags;
        pEntry->uFlags = uFlags;
    } else if (const auto it = m_detached.find(KeyOf(object)); it != m_detached.end()) {
        it->second.uFlags = uFlags;
    }
}

void CMap::AssignEnumFlags(GameObject& object, uint32_t uFlags)
{
    CMapSlot* pSlot = nullptr;
    if (MapEntry* pEntry = FiledEntry(object, &pSlot)) {
        pEntry->uFlags = uFlags;
        pSlot->RecomputeUnion();
    } else if (const auto it = m_detached.find(KeyOf(object)); it != m_detached.end()) {
        it->second.uFlags = uFlags;
    }
}

void CMap::DestroyDeferred(GameObject& object)
{
    if (object.m_gofFlags & gofOwned) return;
    // Where it is drawn now, at its own clock: a render object kept for
    // drawing stays there, not at the end of a move.
    m_deferred.insert_or_assign(KeyOf(object), DeferredRecord{&object, object.GetVisualPos(object.GetTime())});
    object.m_gofFlags |= gofWaitingGC;
    object.DetachFromMap();
}

BAS::Point CMap::GetDeferredPos(GameObject& object)
{
    // Asking must not doom an object that nobody deferred.
    const auto it = m_deferred.find(KeyOf(object));
    return it != m_deferred.end() ? it->second.ptDrawn : BAS::Point(0, 0);
}

void CMap::PostFrame()
{
    std::vector<ObjectKey> walked;
    std::vector<GameObject*> doomed;
    walked.reserve(m_deferred.size());
    for (const auto& [key, record] : m_deferred) {
        walked.push_back(key);
        bool bParentDoomed = false;
        // A doomed ancestor takes its children along, so deleting both would free the child twice.
        // The choice is finished before the first delete, while the parent pointers can still be
        // followed.
        for (const GameObject* p = record.pObject->GetParent(); p && !bParentDoomed; p = p->GetParent())
            bParentDoomed = (p->m_gofFlags & gofWaitingGC) != 0;
        if (!bParentDoomed) doomed.push_back(record.pObject);
    }
    for (GameObject* pObject : doomed) delete pObject;
    // Requests made by the destructors wait for the next frame.
    for (const ObjectKey& key : walked) m_deferred.erase(key);
}

void CMap::AddAlwaysRenderable(GameObject& object)
{
    m_alwaysRenderable.push_back(&object);
    if (std::find(m_pendingRender.begin(), m_pendingRender.end(), &object) == m_pendingRender.end())
        m_pendingRender.push_back(&object);
}

namespace {

bool TakeBox(BAS::Box& box, BAS::Box& out)
{
    // An empty box leaves out as it was, so the caller must look at the result first.
    if (box.IsEmpty()) return false;
    out = box;
    box = kEmptyBox;
    return true;
}

} // namespace

bool CMap::TakeMinimapDirtyBox(BAS::Box& out) { return TakeBox(m_boxMinimapDirty, out); }

bool CMap::TakeBillboardDirtyBox(BAS::Box& out) { return TakeBox(m_boxBillboardDirty, out); }

void CMap::MarkBillboardDirty(const BAS::Point& pt)
{
    if (InMap(pt)) m_boxBillboardDirty.AddPoint(pt);
}

} // namespace TOK
