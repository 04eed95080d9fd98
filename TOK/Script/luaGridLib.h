#pragma once
// "TOK.grid": the script face of the float grids, with the globals grid,
// gridscale, GetHeightGrid, GetTerrainGrid and GetWaterMaskGrid. A script
// number v crosses as the element value v / 1024; grid functions raise
// script errors for bad arguments.
struct lua_State;

namespace TOK {

void RegisterGridLibrary(lua_State* L);
// Restarts the count of created grids that forces a full collection every 16.
void ResetGridCollectionCounterForTests();

} // namespace TOK
