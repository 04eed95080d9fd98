#pragma once
// The spatial map of a realm's objects. The realm rectangle is cut into
// square slots; each placed object is filed in one slot together with its
// enum flags, an unplaced one sits in the detached set. The map also runs
// deferred destruction after each frame, keeps the always-renderable list
// with the set of its objects still waiting for a render object, and the
// minimap and billboard dirty boxes. It owns what it holds.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geMapSlot.h"

namespace TOK {

class GameObject;
class IMapArea;
class IMapEnum;

using MapObjectList = std::vector<GameObject*>;
using MapEntryList = std::vector<MapEntry>;

class IMap : public BAS::IPersistent {
public:
    // Destroys every object held, then builds an empty slot grid.
    virtual void Init(const BAS::Point& size, int32_t iEntryReserve) = 0;
    virtual BAS::Point GetSize() = 0;

    // Without an area: every slot, no position test.
    virtual void Enum(const IMapArea* pArea, IMapEnum& e) = 0;
    virtual void EnumLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, IMapEnum& e) = 0;
    virtual void EnumCircle(const BAS::Point& centre, int32_t iRadius, IMapEnum& e) = 0;
    virtual void EnumBox(const BAS::Box& box, IMapEnum& e) = 0;
    virtual void EnumAll(IMapEnum& e) = 0;
    virtual void EnumDetached(IMapEnum& e) = 0;
    // Appends; the list is never cleared.
    virtual void Collect(const IMapArea* pArea, MapObjectList& out, uint32_t uRequired, uint32_t uAny) = 0;
    virtual void CollectLine(const BAS::Point& a, const BAS::Point& b, int32_t iWidth, MapObjectList& out,
                             uint32_t uRequired, uint32_t uAny) = 0;
    virtual void CollectCircle(const BAS::Point& centre, int32_t iRadius, MapObjectList& out, uint32_t uRequired,
                               uint32_t uAny) = 0;
    // The same objects in the same order, each with the enum flags it is
    // filed with, so that callers need not ask for them one by one.
    virtual void CollectCircleEntries(const BAS::Point& centre, int32_t iRadius, MapEntryList& out,
                                      uint32_t uRequired, uint32_t uAny) = 0;
    virtual void CollectBox(const BAS::Box& box, MapObjectList& out, uint32_t uRequired, uint32_t uAny) = 0;
    // The objects Collect lists, in its order, each with the enum flags
    // GetEnumFlags answers for it.
    virtual void CollectEntries(const IMapArea* pArea, MapEntryList& out, uint32_t uRequired, uint32_t uAny) = 0;
    virtual void CollectAll(MapObjectList& out, uint32_t uRequired, uint32_t uAny) = 0;
    virtual void CollectDetached(MapObjectList& out, uint32_t uRequired, uint32_t uAny) = 0;

    // Files the object under the point before the object stores it.
    virtual void Move(GameObject& object, const BAS::Point& pt) = 0;
    // Out of its slot into the detached set, flags kept.
    virtual void Detach(GameObject& object) = 0;
    virtual void ForgetDetached(GameObject& object) = 0;
    // Ors the flags into the slot's union; AssignEnumFlags recomputes it.
    virtual void SetEnumFlags(GameObject& object, uint32_t uFlags) = 0;
    virtual uint32_t GetEnumFlags(GameObject& object) = 0;
    virtual void AssignEnumFlags(GameObject& object, uint32_t uFlags) = 0;
    // Destroys the object after the frame, unless it is gofOwned.
    virtual void DestroyDeferred(GameObject& object) = 0;
    virtual BAS::Point GetDeferredPos(GameObject& object) = 0;
    virtual void PostFrame() = 0;
    // Appends to the always-renderable list and to the pending set.
    virtual void AddAlwaysRenderable(GameObject& object) = 0;
    virtual const MapObjectList& GetAlwaysRenderable() = 0;
    // Hands the pending set over and leaves it empty; the renderer gives each
    // object in it a render object. A destroyed object leaves both lists.
    virtual MapObjectList TakePendingRenderObjects() = 0;
    // False, and the output untouched, when the box is empty.
    virtual bool TakeMinimapDirtyBox(BAS::Box& out) = 0;
    virtual bool TakeBillboardDirtyBox(BAS::Box& out) = 0;
    virtual void MarkBillboardDirty(const BAS::Point& pt) = 0;
};

} // namespace TOK
