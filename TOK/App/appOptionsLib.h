#pragma once
// The script table "options": volumes, display modes, detail presets and
// the stored options of the options screen.
struct lua_State;

namespace TOK {

void RegisterOptionsLib(lua_State* L);

} // namespace TOK
