#pragma once
// The one spatial map. Slots are 1600 units square, row by row. The sets of
// detached and doomed objects are ordered by handle so that saves and
// PostFrame repeat from run to run; their keys are plain values, so a
// destroyed object's stale key is never followed.
//
// Callers store an object's new position after Move whatever Move did, so
// after a refused Move (outside the map, or a full slot) the position no
// longer tells where the object is filed. Such objects are listed in
// m_misfiled with the slot they really occupy (kDetachedSlot for the
// detached set) until their next successful Move or Detach.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TOK/World/geMap.h"
#include "TOK/World/geMapSlot.h"

namespace TOK {

inline constexpr int32_t kMapCellSize = 1600;

class CMap : public IMap {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("_map");

    static CMap* Create(const BAS::Point& size, int32_t iEntryReserve);
    // Empty, for loading.
    CMap();
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }

    void Init(const BAS::Point& size, int32_t iEntryReserve) override;
    BAS::Point GetSize() override { return m_size; }

    void Enum(const IMapArea* pArea, IMapEnum& e) override;
    void EnumLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, IMapEnum& e) override;
    void EnumCircle(const BAS::Point& centre, int32_t iRadius, IMapEnum& e) override;
    void EnumBox(const BAS::Box& box, IMapEnum& e) override;
    void EnumAll(IMapEnum& e) override;
    void EnumDetached(IMapEnum& e) override;
    void Collect(const IMapArea* pArea, MapObjectList& out, uint32_t uRequired, uint32_t uAny) override;
    void CollectLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, MapObjectList& out,
                     uint32_t uRequired, uint32_t uAny) override;
    void CollectCircle(const BAS::Point& centre, int32_t iRadius, MapObjectList& out, uint32_t uRequired,
                       uint32_t uAny) override;
    void CollectCircleEntries(const BAS::Point& centre, int32_t iRadius, MapEntryList& out, uint32_t uRequired,
                              uint32_t uAny) override;
    void CollectBox(const BAS::Box& box, MapObjectList& out, uint32_t uRequired, uint32_t uAny) override;
    void CollectEntries(const IMapArea* pArea, MapEntryList& out, uint32_t uRequired, uint32_t uAny) override;
    void CollectAll(MapObjectList& out, uint32_t uRequired, uint32_t uAny) override;
    void CollectDetached(MapObjectList& out, uint32_t uRequired, uint32_t uAny) override;

    void Move(GameObject& object, const BAS::Point& pt) override;
    void Detach(GameObject& object) override;
    void ForgetDetached(GameObject& object) override;
    void SetEnumFlags(GameObject& object, uint32_t uFlags) override;
    uint32_t GetEnumFlags(GameObject& object) override;
    void AssignEnumFlags(GameObject& object, uint32_t uFlags) override;
    void DestroyDeferred(GameObject& object) override;
    BAS::Point GetDeferredPos(GameObject& object) override;
    void PostFrame() override;
    void AddAlwaysRenderable(GameObject& object) override;
    const MapObjectList& GetAlwaysRenderable() override { return m_alwaysRenderable; }
    MapObjectList TakePendingRenderObjects() override { return std::exchange(m_pendingRender, {}); }
    bool TakeMinimapDirtyBox(BAS::Box& out) override;
    bool TakeBillboardDirtyBox(BAS::Box& out) override;
    void MarkBillboardDirty(const BAS::Point& pt) override;

    // For tests and tools: the grid as it stands.
    uint32_t GetColumns() const { return m_uColumns; }
    uint32_t GetRows() const { return m_uRows; }
    const std::vector<CMapSlot>& GetSlots() const { return m_slots; }
    bool IsDetached(const GameObject& object) const;
    // Every object held, whatever its flags: the slots' in grid order, then
    // the detached ones.
    void ListObjects(MapObjectList& out) const;

private:
    static constexpr int64_t kDetachedSlot = -1;

    struct ObjectKey {
        uint32_t uHandle;
        uintptr_t uAddress;
        auto operator<=>(const ObjectKey&) const = default;
    };
    struct DetachedRecord {
        GameObject* pObject;
        uint32_t uFlags;
    };
    struct DeferredRecord {
        GameObject* pObject;
        BAS::Point ptDrawn;
    };
    static ObjectKey KeyOf(const GameObject& object);

    // Destroys every object held and the slot array.
    void Clear();
    void BuildSlots(int32_t iEntryReserve);
    bool InMap(const BAS::Point& pt) const;
    int64_t SlotIndexAt(const BAS::Point& pt) const;
    // The slot the object is filed in, or kDetachedSlot.
    int64_t FiledSlot(const GameObject& object) const;
    MapEntry* FiledEntry(const GameObject& object, CMapSlot** ppSlot);
    void MarkPosition(const BAS::Point& pt, uint32_t uFlags);
    BAS::Box WholeMap() const;

    template <class Visit>
    void Walk(const IMapArea* pArea, uint32_t uRequired, uint32_t uAny, Visit visit);
    // take(entry) for every entry in the area that passes the masks.
    template <class Take>
    void TakeEntries(const IMapArea* pArea, uint32_t uRequired, uint32_t uAny, Take take);
    void PersistSlots(BAS::IPersistStream& stream);
    void PersistDetached(BAS::IPersistStream& stream);

    BAS::Point m_size;
    BAS::Point m_cell;
    uint32_t m_uColumns = 0;
    uint32_t m_uRows = 0;
    std::map<ObjectKey, DeferredRecord> m_deferred;
    std::map<ObjectKey, DetachedRecord> m_detached;
    std::vector<CMapSlot> m_slots;
    BAS::Box m_boxMinimapDirty;
    BAS::Box m_boxBillboardDirty;
    MapObjectList m_alwaysRenderable;
    MapObjectList m_pendingRender;
    std::unordered_map<const GameObject*, int64_t> m_misfiled;
};

} // namespace TOK
