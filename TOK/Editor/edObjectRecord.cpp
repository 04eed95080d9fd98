/*
 * Turns live objects into records that outlast them and manages the script entry a record may own.
 * RecordObjects filters and sorts the objects, fills one record for each, and in a second pass
 * turns group neighbours into record indexes. A record with bHasScriptEntry set owns its entry:
 * copying asks the script for another, moving hands it over and destruction frees it, so no two
 * records free the same one.
 */
#include "TOK/Editor/edObjectRecord.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/Editor/edUndoEntryHooks.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"

namespace EDIT {

ObjectRecord::ObjectRecord(const ObjectRecord& other)
    : cls(other.cls), pos(other.pos), iState(other.iState), bSelected(other.bSelected), iIndex(other.iIndex),
      iGroupLink(other.iGroupLink), iScriptEntry(other.iScriptEntry), bHasScriptEntry(other.bHasScriptEntry)
{
    // Replaces the number taken over in the initializer list; with the shared number both
    // destructors would free one entry.
    if (bHasScriptEntry)
        iScriptEntry = CopyUndoEntry(other.iScriptEntry);
}

// Clearing the source's flag leaves its destructor nothing to free. Being noexcept lets a growing
// vector move its records instead of copying them, and their script entries with them.
ObjectRecord::ObjectRecord(ObjectRecord&& other) noexcept
    : cls(other.cls), pos(other.pos), iState(other.iState), bSelected(other.bSelected), iIndex(other.iIndex),
      iGroupLink(other.iGroupLink), iScriptEntry(other.iScriptEntry),
      bHasScriptEntry(std::exchange(other.bHasScriptEntry, false))
{
}

// The parameter is already a copy or a moved record, so swapping is enough: the old entry leaves
// with it and is freed at the end of the call. Assigning a record to itself works as well.
ObjectRecord& ObjectRecord::operator=(ObjectRecord other) noexcept
{
    std::swap(cls, other.cls);
    std::swap(pos, other.pos);
    std::swap(iState, other.iState);
    std::swap(bSelected, other.bSelected);
    std::swap(iIndex, other.iIndex);
    std::swap(iGroupLink, other.iGroupLink);
    std::swap(iScriptEntry, other.iScriptEntry);
    std::swap(bHasScriptEntry, other.bHasScriptEntry);
    return *this;
}

ObjectRecord::~ObjectRecord()
{
    if (bHasScriptEntry)
        FreeUndoEntry(iScriptEntry);
}

bool IsCameraClass(BAS::StringKey cls)
{
    static const BAS::StringKey kCamera("Camera"), kTarget("CameraTarget"), kPredefined("PredefinedCameraTarget");
    return cls == kCamera || cls == kTarget || cls == kPredefined;
}

void RecordObjects(TOK::ObjList& objects, ObjectRecords& records, BAS::Box& box, bool bScriptEntries)
{
    std::vector<TOK::GameObject*> live;
    for (TOK::ObjList::ValidIterator it(objects, 0); !it.AtEnd(); ++it) {
        TOK::GameObject* pObject = it.Get().GetObject();
        if (!IsCameraClass(pObject->GetClass()))
            live.push_back(pObject);
    }
    // The sort is stable, so objects with equal x keep their order in the list.
    std::stable_sort(live.begin(), live.end(),
                     [](const TOK::GameObject* a, const TOK::GameObject* b) { return a->m_ptPos.x < b->m_ptPos.x; });
    records.clear();
    records.reserve(live.size());
    std::unordered_map<const TOK::GameObject*, int32_t> indexOf;
    box = BAS::Box();
    for (TOK::GameObject* pObject : live) {
        ObjectRecord& record = records.emplace_back();
        record.cls = pObject->GetClass();
        record.pos = pObject->m_ptPos;
        record.iState = pObject->m_nState;
        record.bSelected = (pObject->m_gofFlags & TOK::gofEditorSelection) != 0;
        // Equals the object's position in live, which the second pass relies on.
        record.iIndex = static_cast<int32_t>(records.size() - 1);
        if (bScriptEntries) {
            record.iScriptEntry = CreateUndoEntry(*pObject);
            record.bHasScriptEntry = true;
        }
        indexOf[pObject] = record.iIndex;
        const BAS::Box around(BAS::Point(record.pos.x - 1, record.pos.y - 1), BAS::Point(record.pos.x + 1, record.pos.y + 1));
        box.AddBox(around);
    }
    // Without group tables the links keep their default of -1, which means no group.
    if (!g_pGroupTables)
        return;
    // Needs a pass of its own, as the next member may be recorded later than this one. A next
    // member that was not recorded, such as a camera, gives -1.
    for (ObjectRecord& record : records) {
        const TOK::GameObject* pNext = g_pGroupTables->GetNextGroupMember(*live[static_cast<size_t>(record.iIndex)]);
        const auto it = pNext ? indexOf.find(pNext) : indexOf.end();
        record.iGroupLink = it != indexOf.end() ? it->second : -1;
    }
}

} // namespace EDIT
