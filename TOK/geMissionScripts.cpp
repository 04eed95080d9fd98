/*
 * Runs two fixed script files, both through LuaDoFile in the one shared state g_LuaState.
 */
#include "TOK/geMissionScripts.h"

#include "TOK/luaRunScript.h"
#include "TOK/luaState.h"

namespace TOK {

void RunMissionAutorun() { LuaDoFile(g_LuaState, "data/TOK/mission_autorun.lua", "game", true); }

void RunMissionAutodone() { LuaDoFile(g_LuaState, "data/TOK/mission_autodone.lua", "game", true); }

} // namespace TOK
