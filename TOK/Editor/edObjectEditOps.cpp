/*
 * Builds the edit operations on objects in two families. Selection, place and delete operations
 * take their records when they are built, and each Do or Undo then searches the map or creates
 * objects from them. Rotate, scale and gizmo operations pair the values given by the caller with
 * values read back from the objects, and write one of the two lists into the editor's selection.
 * In both families Do and Undo share one code path and differ only in the direction or the list
 * they pass to it.
 */
#include "TOK/Editor/edObjectEditOps.h"

#include <algorithm>
#include <utility>

#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edEnumObjs.h"
#include "TOK/Editor/edObjectRecord.h"
#include "TOK/Editor/edUndoEntryHooks.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectGroups.h"
#include "TOK/World/geRealm.h"

namespace EDIT {

namespace {

// The box encloses the recorded positions, so finding the objects again means searching this area
// and not the whole map.
struct RecordedObjects {
    ObjectRecords records;
    BAS::Box box;
};

RecordedObjects Record(TOK::ObjList& objects, bool bScriptEntries)
{
    RecordedObjects recorded;
    RecordObjects(objects, recorded.records, recorded.box, bScriptEntries);
    return recorded;
}

// Without a realm, a map or records nothing is enumerated, and the finder finishes without having
// been offered an object. The mode matters as well as the result: a selection change ignores the
// returned list and calls this only for what the finder does to the objects it matches.
std::vector<TOK::GameObject*> Find(TOK::Realm* pRealm, const RecordedObjects& recorded, CEnumObjs::Mode mode)
{
    CEnumObjs finder(recorded.records, mode);
    if (pRealm && pRealm->m_pMap && !recorded.records.empty())
        pRealm->m_pMap->EnumBox(recorded.box, finder);
    return finder.Finish();
}

// Find returns a finished list, so the map enumeration is over before the first object is
// scheduled for destruction.
void RemoveObjects(TOK::Realm* pRealm, const RecordedObjects& recorded)
{
    // Each object leaves through the map that files it now.
    for (TOK::GameObject* pObject : Find(pRealm, recorded, CEnumObjs::kDeselect))
        pObject->ScheduleDestroy();
}

// A recorded group comes back among the restored objects only; the ring
// starts at the first record reached so the members keep their order.
void RegroupRestored(const ObjectRecords& records, const std::vector<TOK::Handle>& restored)
{
    // Marks records already put into a group, so a ring is built once, from its lowest index, and
    // not again from its other members.
    std::vector<bool> visited(records.size(), false);
    for (size_t i = 0; i < records.size(); ++i) {
        if (visited[i] || records[i].iGroupLink == -1)
            continue;
        visited[i] = true;
        TOK::ObjList group;
        group.Append(restored[i]);
        // Follows the links by record index until one is -1 or leads to a visited record. With
        // links 0 to 2, 2 to 1 and 1 to 0, the walk from 0 collects 0, 2, 1 and stops on coming
        // back to 0. Without the visited test a full ring would never end.
        for (int32_t iLink = records[i].iGroupLink; iLink != -1 && !visited[static_cast<size_t>(iLink)];
             iLink = records[static_cast<size_t>(iLink)].iGroupLink) {
            visited[static_cast<size_t>(iLink)] = true;
            group.Append(restored[static_cast<size_t>(iLink)]);
        }
        TOK::Handle first = restored[i];
        if (first.GetObject())
            TOK::GroupObjectList(group);
    }
}

void RestoreObjects(const RecordedObjects& recorded)
{
    Editor* pEditor = GetEditor();
    // Sized up front and filled by iIndex, so a class that cannot be created leaves a default
    // handle in its slot and the group links still point at the right entries.
    std::vector<TOK::Handle> restored(recorded.records.size());
    for (const ObjectRecord& record : recorded.records) {
        TOK::GameObject* pObject = TOK::CreateGameObject(record.cls);
        if (!pObject)
            continue;
        pObject->SetState(record.iState);
        pObject->PlaceAt(record.pos);
        pObject->m_gofFlags |= TOK::gofPermanent;
        if (record.bHasScriptEntry)
            ApplyUndoEntry(*pObject, record.iScriptEntry);
        if (record.bSelected) {
            pObject->m_gofFlags |= TOK::gofEditorSelection;
            if (pEditor) {
                TOK::ObjList& selection = pEditor->GetSelection();
                const TOK::Handle handle = pObject->GetHandle();
                // Comparing handle values keeps an object from being listed twice in the
                // selection.
                if (std::none_of(selection.m_handles.begin(), selection.m_handles.end(),
                                 [&](TOK::Handle h) { return h.m_value == handle.m_value; }))
                    selection.Append(handle);
            }
        }
        restored[static_cast<size_t>(record.iIndex)] = pObject->GetHandle();
    }
    // Has to wait until the loop is done, since a link may lead to a record with a higher index
    // whose object is created later.
    RegroupRestored(recorded.records, restored);
}

// Membership of the list decides here, not the object's own flag: the old and the new list are
// recorded at the same moment, when objects of either may lack gofEditorSelection. Script entries
// are left out because a selection change never recreates an object.
RecordedObjects RecordSelected(TOK::ObjList& objects)
{
    RecordedObjects recorded = Record(objects, false);
    for (ObjectRecord& record : recorded.records)
        record.bSelected = true;
    return recorded;
}

class ChangeSelectionEditOp final : public IEditOp, public BAS::CRefCounted {
public:
    ChangeSelectionEditOp(TOK::ObjList& newSelection, TOK::ObjList& oldSelection)
        : m_new(RecordSelected(newSelection)), m_old(RecordSelected(oldSelection))
    {
    }
    void Do(TOK::Realm* pRealm) override { Swap(pRealm, m_old, m_new); }
    void Undo(TOK::Realm* pRealm) override { Swap(pRealm, m_new, m_old); }
    uint32_t DirtyFlags() const override { return 0; }

private:
    static void Swap(TOK::Realm* pRealm, const RecordedObjects& from, const RecordedObjects& to)
    {
        // Deselecting has to come first for objects in both lists. Going from A, B to B, C, the
        // first pass clears A and B and the second selects B and C; the other way round B would
        // end up deselected.
        Find(pRealm, from, CEnumObjs::kDeselect);
        Find(pRealm, to, CEnumObjs::kSelect);
    }

    RecordedObjects m_new;
    RecordedObjects m_old;
};

// Place and delete are one operation seen from either side.
class ObjectsEditOp final : public IEditOp, public BAS::CRefCounted {
public:
    // The records are taken here, so a delete operation has to be built while its objects are
    // still alive. After that the objects may come and go: each restore makes new ones, and a
    // later removal finds them through the same records.
    ObjectsEditOp(TOK::ObjList& objects, bool bPlace) : m_objects(Record(objects, true)), m_bPlace(bPlace) {}
    void Do(TOK::Realm* pRealm) override { Apply(pRealm, m_bPlace); }
    void Undo(TOK::Realm* pRealm) override { Apply(pRealm, !m_bPlace); }

private:
    void Apply(TOK::Realm* pRealm, bool bRestore)
    {
        // For a place operation Do restores and Undo removes; for a delete operation bRestore
        // arrives the other way round.
        if (bRestore)
            RestoreObjects(m_objects);
        else
            RemoveObjects(pRealm, m_objects);
    }

    RecordedObjects m_objects;
    bool m_bPlace;
};

// What one transform writes into one object.
template <class Value>
using ApplyValue = void (*)(TOK::GameObject& object, const Value& value);

// Each selection position takes the next value, also a stale one.
template <class Value>
void ApplyToSelection(const std::vector<Value>& values, ApplyValue<Value> pfnApply)
{
    Editor* pEditor = GetEditor();
    if (!pEditor)
        return;
    TOK::ObjList& selection = pEditor->GetSelection();
    // The shorter list sets the count, so a selection whose size has changed is never read past
    // its end.
    const size_t uCount = std::min(values.size(), selection.Size());
    // A handle that went stale since the values were read still uses up its value: A, stale, C
    // with 10, 20, 30 gives A 10 and C 30. Skipping the value too would give C 20.
    for (size_t i = 0; i < uCount; ++i)
        if (TOK::GameObject* pObject = selection[i].GetObject()) pfnApply(*pObject, values[i]);
}

template <class Value>
std::vector<Value> ReadLive(TOK::ObjList& objects, Value (*pfnRead)(const TOK::GameObject&))
{
    std::vector<Value> values;
    for (TOK::ObjList::ValidIterator it(objects, 0); !it.AtEnd(); ++it)
        values.push_back(pfnRead(*it.Get().GetObject()));
    return values;
}

// The function pointer is all that tells one transform from another, so a new kind needs only a
// value type, a reader and a writer. The realm is ignored, since the targets come from the
// editor's selection.
template <class Value>
class TransformEditOp final : public IEditOp, public BAS::CRefCounted {
public:
    TransformEditOp(std::vector<Value> after, std::vector<Value> before, ApplyValue<Value> pfnApply)
        : m_after(std::move(after)), m_before(std::move(before)), m_pfnApply(pfnApply)
    {
    }
    void Do(TOK::Realm*) override { ApplyToSelection(m_after, m_pfnApply); }
    void Undo(TOK::Realm*) override { ApplyToSelection(m_before, m_pfnApply); }

private:
    std::vector<Value> m_after;
    std::vector<Value> m_before;
    ApplyValue<Value> m_pfnApply;
};

template <class Value>
EditOpPtr MakeTransform(TOK::ObjList& objects, const std::vector<Value>& before,
                        Value (*pfnRead)(const TOK::GameObject&), ApplyValue<Value> pfnApply)
{
    // The values to redo are read from the objects at this point, so a call made before the change
    // would store the old values in both lists.
    return EditOpPtr(new TransformEditOp<Value>(ReadLive(objects, pfnRead), before, pfnApply));
}

// Angles are stored in sixtieths of a degree, while the lists hold whole degrees. 5400 reads as 90
// and is written back as 5400; the division drops a remainder, so 5430 reads as 90 too.
int32_t ReadDegrees(const TOK::GameObject& object) { return object.GetAngle() / 60; }
void ApplyDegrees(TOK::GameObject& object, const int32_t& iDegrees)
{
    object.SetAngle(iDegrees * 60, object.GetTime(), 0);
}

int32_t ReadScale(const TOK::GameObject& object) { return object.m_nScale; }
void ApplyScale(TOK::GameObject& object, const int32_t& iScale) { object.SetScale(iScale); }

BAS::Point ReadPos(const TOK::GameObject& object) { return object.m_ptPos; }
void ApplyPos(TOK::GameObject& object, const BAS::Point& pos) { object.SetPos(pos, object.GetTime(), 0); }

// Turning several objects with the gizmo can move them as well, so position, axis and angle are
// kept and put back together.
struct Placement {
    BAS::Point pos;
    BAS::Point axis;
    int32_t iDegrees = 0;
};

Placement ReadPlacement(const TOK::GameObject& object)
{
    return {object.m_ptPos, object.GetAxis(), ReadDegrees(object)};
}

void ApplyPlacement(TOK::GameObject& object, const Placement& placement)
{
    // Read once, so the three setters below get the same time.
    const int32_t t = object.GetTime();
    object.SetPos(placement.pos, t, 0);
    object.SetAxis(placement.axis, t, 0);
    object.SetAngle(placement.iDegrees * 60, t, 0);
}

} // namespace

EditOpPtr CreateChangeSelectionEditOp(TOK::ObjList& newSelection, TOK::ObjList& oldSelection)
{
    return EditOpPtr(new ChangeSelectionEditOp(newSelection, oldSelection));
}

EditOpPtr CreatePlaceObjectsEditOp(TOK::ObjList& objects) { return EditOpPtr(new ObjectsEditOp(objects, true)); }

EditOpPtr CreateDeleteObjectsEditOp(TOK::ObjList& objects) { return EditOpPtr(new ObjectsEditOp(objects, false)); }

EditOpPtr CreateRotateObjectsEditOp(TOK::ObjList& objects, const std::vector<int32_t>& angles)
{
    return MakeTransform(objects, angles, ReadDegrees, ApplyDegrees);
}

EditOpPtr CreateScaleObjectsEditOp(TOK::ObjList& objects, const std::vector<int32_t>& scales)
{
    return MakeTransform(objects, scales, ReadScale, ApplyScale);
}

EditOpPtr CreateGizmoMoveObjectsEditOp(TOK::ObjList& objects, const std::vector<BAS::Point>& positions)
{
    return MakeTransform(objects, positions, ReadPos, ApplyPos);
}

EditOpPtr CreateGizmoRotateObjectsEditOp(TOK::ObjList& objects, const std::vector<BAS::Point>& positions,
                                         const std::vector<BAS::Point>& axes, const std::vector<int32_t>& angles)
{
    std::vector<Placement> before;
    // Stops at the shortest of the three lists: 3 positions, 3 axes and 2 angles make 2
    // placements, and an undo then writes to no more than the first two selected objects.
    for (size_t i = 0; i < positions.size() && i < axes.size() && i < angles.size(); ++i)
        before.push_back({positions[i], axes[i], angles[i]});
    return MakeTransform(objects, before, ReadPlacement, ApplyPlacement);
}

} // namespace EDIT
