#pragma once
// The construction geometry of the table "game": footprint intersections,
// edge snapping, placement height limits and the state surface check. The
// application opens them into "game" before the engine's libraries.
struct lua_State;
struct luaL_Reg;

// IsIntersect, GetIntersections, GetPlaceZMinMax, GetCompositeIntersections,
// GetSnapPositions, GetCompositeSurfaceIntersections, ArePoliesIntersect,
// AreHullsIntersect, CheckStateSurfaces; the list ends with a null entry.
extern const luaL_Reg g_ConstructionLuaFunctions[];

// Opens the list into the global table "game", creating it when missing.
void OpenConstructionFunctions(lua_State* L);
