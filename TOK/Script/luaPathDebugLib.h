#pragma once
// The debug view's five functions in the script table "pf", which the
// opener makes when it is absent: the mode flags, the debug vertices, the
// chosen navigation mesh and the path query parameters.
struct lua_State;

namespace TOK {

// Clears every mode flag; the other debug values keep what they held.
void OpenPathfindDebugLib(lua_State* L);

} // namespace TOK
