#pragma once
// The object queries of the table "game": GetObjects, FilterObjects,
// CountObjects, FindMinObject and FindNearest, over the maps of the
// session's current realm.
struct lua_State;

namespace TOK {

void RegisterObjectQueryFunctions(lua_State* L);

} // namespace TOK
