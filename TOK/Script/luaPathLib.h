#pragma once
// The script table "pf": objects given paths through the realm's finders and
// stepped along them, paths computed for nobody, reachable points, crowding
// between units and formations; and the path states in "const".
struct lua_State;

namespace TOK {

void RegisterPathScriptFunctions(lua_State* L);

} // namespace TOK
