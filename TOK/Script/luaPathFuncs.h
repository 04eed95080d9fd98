#pragma once
// The functions of "pf" by group, for its registration, and what the groups
// share: the current realm's bit grids and the drawn position of an object.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "lua.h"

namespace TOK {

class GameObject;
class Terrain;
struct PathBitGrid;

// The tiles of the rectangle reachable from the start; the rectangle is cut
// to the terrain's tiles first (tiles off them are impassable anyway), so
// far points ask for no more than the terrain holds.
void MarkReachableInTiles(const Terrain& terrain, const BAS::Point& start, int64_t iMinX, int64_t iMinY,
                          int64_t iWidth, int64_t iHeight, PathBitGrid& grid);
bool IsReachableTile(const PathBitGrid& grid, const BAS::Point& pt);

namespace PathScript {

// Crowds and formations (luaPathCrowd.cpp).
int FilterReachable(lua_State* L);
int CheckCollision(lua_State* L);
int RespondCollision(lua_State* L);
int PlaceSample(lua_State* L);

} // namespace PathScript

} // namespace TOK
