#pragma once
// Class lists written as text by scripts and data, and their expansion.
#include <string>

#include "TOK/Script/luaClassManager.h"

namespace TOK {

// Cuts the text at commas and blanks (a run of them is one cut); known
// classes go to the list, unknown names to the error text joined by ", ".
void SplitKnownClassNames(const char* szText, ClassList& out, std::string& strError);
ClassList ParseClassNameList(const char* szText);

// Each class's descendants, then the class itself, in input order; classes
// without descendants whose record names no entity are dropped.
ClassList ExpandClassListWithDescendants(const ClassList& classes);

} // namespace TOK
