#pragma once
// The real position container: a 12-byte full userdata of three floats that
// keeps a mover's exact position between its integer steps. A value is one
// exactly when its metatable is the registry's "TOK.realpos", which only
// NewLuaRealPos gives; any other userdata is no container.
#include "TOK/Path/pfNavPoint.h"

struct lua_State;

namespace TOK {

inline constexpr const char* kLuaRealPosMetatable = "TOK.realpos";

// Pushes a new container holding (0, 0, 0) and answers its payload.
NavPoint* NewLuaRealPos(lua_State* L);
// The payload of the container at the index, or null.
NavPoint* ToLuaRealPos(lua_State* L, int iIndex);

} // namespace TOK
