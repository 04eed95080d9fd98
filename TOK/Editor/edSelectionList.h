#pragma once
// The editor's selection keeps one rule: an object is listed if and only if
// it carries gofEditorSelection, and no handle is listed twice. These are
// the only ways in and out.
#include <vector>

namespace TOK {
class GameObject;
class ObjList;
}

namespace EDIT {

bool IsListed(TOK::ObjList& list, const TOK::GameObject& object);
// Flags the object and appends it unless it is listed.
void AddToSelection(TOK::ObjList& selection, TOK::GameObject& object);
void RemoveFromSelection(TOK::ObjList& selection, TOK::GameObject& object);
// Unflags every live object and empties the list.
void EmptySelection(TOK::ObjList& selection);
// The top of the object's attachment tree.
TOK::GameObject& RootOf(TOK::GameObject& object);
// The other members of the object's group, none when it has no group.
std::vector<TOK::GameObject*> GroupMembers(const TOK::GameObject& object);

} // namespace EDIT
