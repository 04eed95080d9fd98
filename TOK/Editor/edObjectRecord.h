#pragma once
// What the editor keeps of an object it takes away or puts back: no handle,
// since a restored object is a new one, but what finds it again in the map
// (class and position) and what rebuilds it (state, selection, its place in
// a recorded group, the script's own undo entry).
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"

namespace TOK {
class GameObject;
class ObjList;
}

namespace EDIT {

struct ObjectRecord {
    ObjectRecord() = default;
    // The script copies the entry; a moved-from record keeps none.
    ObjectRecord(const ObjectRecord& other);
    ObjectRecord(ObjectRecord&& other) noexcept;
    ObjectRecord& operator=(ObjectRecord other) noexcept;
    ~ObjectRecord();

    BAS::StringKey cls;
    BAS::Point pos;
    int32_t iState = 0;
    bool bSelected = false;
    int32_t iIndex = 0;
    int32_t iGroupLink = -1;
    int32_t iScriptEntry = 0;
    bool bHasScriptEntry = false;
};

using ObjectRecords = std::vector<ObjectRecord>;

// Never recorded, removed or restored by the editor.
bool IsCameraClass(BAS::StringKey cls);

// Records the list's live objects sorted by x, links each to the record of
// its next group member when that was recorded too, and sets the box to the
// union of a 2 x 2 box around every position (empty for no record).
void RecordObjects(TOK::ObjList& objects, ObjectRecords& records, BAS::Box& box, bool bScriptEntries);

} // namespace EDIT
