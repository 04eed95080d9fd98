/*
 * Pairs the objects of a map enumeration with recorded ones and updates the editor's selection as
 * it goes. OnObject claims one record per object and changes the selection list at once; the flags
 * on the objects wait until Finish, which must therefore follow the enumeration.
 */
#include "TOK/Editor/edEnumObjs.h"

#include <algorithm>

#include "TOK/Editor/edEditorObject.h"
#include "TOK/World/geGameObject.h"

namespace EDIT {

namespace {

void AddToSelection(TOK::ObjList& selection, TOK::Handle handle)
{
    if (std::find_if(selection.m_handles.begin(), selection.m_handles.end(),
                     [&](TOK::Handle h) { return h.m_value == handle.m_value; }) == selection.m_handles.end())
        selection.Append(handle);
}

void RemoveFromSelection(TOK::ObjList& selection, TOK::Handle handle)
{
    std::erase_if(selection.m_handles, [&](TOK::Handle h) { return h.m_value == handle.m_value; });
}

} // namespace

// The records are held by reference and must outlive this object unchanged, since m_matched runs
// parallel to them by index.
CEnumObjs::CEnumObjs(const ObjectRecords& records, Mode mode)
    : m_records(records), m_mode(mode), m_matched(records.size(), false)
{
}

int CEnumObjs::OnObject(TOK::GameObject& object)
{
    const BAS::Point pos = object.m_ptPos;
    const BAS::StringKey cls = object.GetClass();
    // With records at x 100, 200, 200, 300 and an object at x 200, the search lands on index 1 and
    // the loop tests 1 and 2, then stops at 300.
    auto it = std::lower_bound(m_records.begin(), m_records.end(), pos.x,
                               [](const ObjectRecord& r, int32_t x) { return r.pos.x < x; });
    for (; it != m_records.end() && it->pos.x == pos.x; ++it) {
        const size_t i = static_cast<size_t>(it - m_records.begin());
        if (m_matched[i] || it->pos.y != pos.y || !(it->cls == cls))
            continue;
        m_matched[i] = true;
        m_objects.push_back(&object);
        if (Editor* pEditor = GetEditor(); pEditor && it->bSelected) {
            if (m_mode == kSelect)
                AddToSelection(pEditor->GetSelection(), object.GetHandle());
            else
                RemoveFromSelection(pEditor->GetSelection(), object.GetHandle());
        }
        break;
    }
    return 0;
}

std::vector<TOK::GameObject*> CEnumObjs::Finish()
{
    // This covers every matched object, also those whose record has bSelected false and so left
    // the selection list alone.
    for (TOK::GameObject* pObject : m_objects) {
        if (m_mode == kSelect)
            pObject->m_gofFlags |= TOK::gofEditorSelection;
        else
            pObject->m_gofFlags &= ~TOK::gofEditorSelection;
    }
    return std::exchange(m_objects, {});
}

} // namespace EDIT
