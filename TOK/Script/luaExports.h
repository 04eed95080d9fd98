#pragma once
// The start-up registration of the engine's global script functions: the
// table "Utf8", the folder-state globals, the one ordered table of globals
// (worlds, saving, sounds, the desktop, downloads and geometry) and last the
// sky sprites' blend constants.
#include <vector>

#include "lauxlib.h"

struct lua_State;

void RegisterLuaExports(lua_State* L);

// The globals in their registration order, closed by a null entry. The
// order fixes the globals table's layout, which saves and replays repeat.
const std::vector<luaL_Reg>& GetLuaExportTable();
