#pragma once
// The save text of the permanent objects of classes without script object:
// a class line c="Name" before each class's objects, then one call of l per
// object whose trailing default arguments are left out.
#include <string>

namespace TOK {

class GameObject;

// Appends the object's line, ending in a line feed.
void FormatObjectPlacementLine(GameObject& object, std::string& strOut);
// Classes by name, each class's objects by handle; empty without a realm.
std::string DumpObjPropsForSave();

} // namespace TOK
