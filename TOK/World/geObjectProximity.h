#pragma once
// The two proximity functions of the table "game": the nearest object of a
// list to a point, and whether a point lies in the upright cylinder an
// object carries.
#include <vector>

#include "BAS/Core/crPoint.h"

struct lua_State;

namespace TOK {

class GameObject;

// By stored position, 3-D where both have z; the first of equally near
// ones. Null for an empty list, or when all are farther than 2e9.
GameObject* FindNearestObject(const std::vector<GameObject*>& objects, const BAS::Point& pt);
// Below the object's "radius" member around its axis, and from its drawn
// height up to 20 m above it. False without a numeric radius or an axis.
bool IsObjInsideCylinder(GameObject& object, const BAS::Point& pt);

namespace ProximityFunctions {

int FindNearestObject(lua_State* L);
int IsObjInsideCylinder(lua_State* L);

} // namespace ProximityFunctions

} // namespace TOK
