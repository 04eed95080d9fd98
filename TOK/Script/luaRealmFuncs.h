#pragma once
// The realm functions of the table "game": the current world and realm,
// the realm's folder, suspended surface stamping, path lengths over the
// realm's grid, places where a walker may stop and path traces.
struct lua_State;

namespace TOK {

void RegisterRealmFunctions(lua_State* L);

} // namespace TOK
