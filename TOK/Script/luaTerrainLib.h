#pragma once
// The script table "terrain": 62 functions over the current realm's terrain
// grids, grass and files, and the renderer's terrain files.
struct lua_State;

namespace TOK {

void RegisterTerrainLib(lua_State* L);

} // namespace TOK
