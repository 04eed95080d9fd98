#pragma once
// The script table "nav": navigation mesh 0 of the current realm generated,
// restored, cut by obstacles and wings, rebuilt and queried, and the
// constants of the one agent class.
struct lua_State;

namespace TOK {

void RegisterNavLib(lua_State* L);

} // namespace TOK
