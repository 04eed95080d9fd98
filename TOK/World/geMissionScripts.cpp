/*
 * Hands two fixed relative paths to LuaDoFile, both with the same state, table name and last
 * argument.
 */
#include "TOK/World/geMissionScripts.h"

#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"

namespace TOK {

void RunMissionAutorun() { LuaDoFile(g_LuaState, "data/TOK/mission_autorun.lua", "game", true); }

void RunMissionAutodone() { LuaDoFile(g_LuaState, "data/TOK/mission_autodone.lua", "game", true); }

} // namespace TOK
