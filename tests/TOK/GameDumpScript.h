#pragma once
#include <string>

#include "lua.h"

// A script function DumpGameText() that walks the script values of game
// with keys in sorted order, functions left out, objects by class and
// whether their engine object is there: what a round trip compares, since a
// table rebuilt by loading may traverse in another order.
inline constexpr const char* kGameDumpScript = R"(
local function dump(v, out, seen)
  local t = type(v)
  if t == 'table' then
    if seen[v] then out[#out + 1] = 'seen' return end
    seen[v] = true
    local meta = getmetatable(v)
    if meta and meta.class then out[#out + 1] = meta.class end
    if rawget(v, '__cobject') then out[#out + 1] = 'valid=' .. tostring(game.IsValid(v)) end
    local keys = {}
    for k, x in pairs(v) do if type(x) ~= 'function' and k ~= '__cobject' then keys[#keys + 1] = k end end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    out[#out + 1] = '{'
    for _, k in ipairs(keys) do out[#out + 1] = tostring(k) .. '=' dump(v[k], out, seen) end
    out[#out + 1] = '}'
  elseif t == 'thread' then out[#out + 1] = 'thread:' .. coroutine.status(v)
  else out[#out + 1] = t .. ':' .. tostring(v) end
end
function DumpGameText() local out = {} dump(game, out, {[game.g_Classes] = true}) return table.concat(out, ' ') end
)";

// What DumpGameText() answers in a state that has run kGameDumpScript.
inline std::string GameDumpText(lua_State* L)
{
    lua_getglobal(L, "DumpGameText");
    lua_call(L, 0, 1);
    std::string strText = lua_tostring(L, -1);
    lua_pop(L, 1);
    return strText;
}
