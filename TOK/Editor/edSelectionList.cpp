/*
 * Keeps the flag on the selected objects in step with the list of their handles, and finds the
 * root and the group of an object. Adding, removing and emptying each change both the flag and the
 * list.
 */
#include "TOK/Editor/edSelectionList.h"

#include <algorithm>

#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectFlags.h"

namespace EDIT {

bool IsListed(TOK::ObjList& list, const TOK::GameObject& object)
{
    const TOK::Handle handle = object.GetHandle();
    // A linear search, so adding many objects one by one costs time in the square of their number.
    return std::find(list.m_handles.begin(), list.m_handles.end(), handle) != list.m_handles.end();
}

void AddToSelection(TOK::ObjList& selection, TOK::GameObject& object)
{
    object.m_gofFlags |= TOK::gofEditorSelection;
    if (!IsListed(selection, object))
        selection.Append(object.GetHandle());
}

void RemoveFromSelection(TOK::ObjList& selection, TOK::GameObject& object)
{
    object.m_gofFlags &= ~TOK::gofEditorSelection;
    std::erase(selection.m_handles, object.GetHandle());
}

void EmptySelection(TOK::ObjList& selection)
{
    // Runs before the clear, as the handles are the way to the flagged objects; dead ones are
    // skipped.
    for (TOK::ObjList::ValidIterator it(selection, 0); !it.AtEnd(); ++it)
        it.Get().GetObject()->m_gofFlags &= ~TOK::gofEditorSelection;
    selection.m_handles.clear();
}

TOK::GameObject& RootOf(TOK::GameObject& object)
{
    TOK::GameObject* pRoot = &object;
    while (TOK::GameObject* pParent = pRoot->GetParent()) pRoot = pParent;
    return *pRoot;
}

std::vector<TOK::GameObject*> GroupMembers(const TOK::GameObject& object)
{
    std::vector<TOK::GameObject*> members;
    if (!object.IsGrouped())
        return members;
    // The enumeration can return the object itself, which is left out along with null entries.
    if (BAS::RCPtr<TOK::GameObject::IGroupEnum> pEnum = object.EnumGroup())
        while (pEnum->Next())
            if (TOK::GameObject* pMember = pEnum->Current(); pMember && pMember != &object) members.push_back(pMember);
    return members;
}

} // namespace EDIT
