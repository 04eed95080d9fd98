#pragma once
// The leading arguments of the movement collision functions: a position, a
// radius and a move, then either a boolean (collide with "Unit" objects or
// none) or the id of the class whose objects are obstacles. Counts are the
// caller's to check.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/Script/luaArgumentReader.h"

namespace TOK {

struct CollideArguments {
    BAS::Point* pPos = nullptr;
    int iRadius = 0;
    BAS::Point* pDelta = nullptr;
    // The boolean form: units of "Unit" or no units.
    bool bUseUnitClass = false;
    // The string form's class; empty in the boolean form.
    BAS::StringKey unitClass;
    // Collide only: whether to slide along what is hit.
    bool bSlide = false;
};

// Arguments 1 to 4 of GetTeleportPoint, 1 to 5 of Collide. When neither form
// fits, the error is the string form's.
LuaReadResult ReadTeleportArguments(lua_State* L, CollideArguments& args);
LuaReadResult ReadCollideArguments(lua_State* L, CollideArguments& args);

} // namespace TOK
