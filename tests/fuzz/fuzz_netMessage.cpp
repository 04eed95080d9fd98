// Bytes as a network message: Unserialize reads what values it can; those
// values written again and read back come out as many and as long, and
// their plain fields equal. Handles resolve through the test's own tables.
#include <cstddef>
#include <cstdint>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appNetworkLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

namespace {

constexpr const char* kCheck = R"(
game = {g_Classes = {Unit = {}}, SyncHandles = {[7] = 'seven'}}
local players = {[2] = {Handles = {[0] = 'zero'}}}
function Network.PlayerResolve(a) return players[a] end
local function same(a, b, depth)
  if type(a) ~= type(b) then return false end
  if type(a) ~= 'table' then return a == b end
  if depth > 250 then return true end
  for k, v in pairs(a) do
    if type(k) ~= 'table' and type(k) ~= 'userdata' and not same(v, b[k], depth + 1) then return false end
  end
  return true
end
function Check(bytes)
  local first = {Network.Unserialize(bytes)}
  local written = Network.Serialize(unpack(first))
  local second = {Network.Unserialize(written)}
  if #first ~= #second or #Network.Serialize(unpack(second)) ~= #written then return false end
  for i = 1, #first do if not same(first[i], second[i], 0) then return false end end
  return true
end
)";

lua_State* Prepare()
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 32);
    lua_State* L = g_LuaState = OpenLua();
    OpenPointLib(L);
    OpenNetworkLib(L);
    return luaL_dostring(L, kCheck) == 0 ? L : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static lua_State* const L = Prepare();
    if (!L) return 0;
    lua_getglobal(L, "Check");
    lua_pushlstring(L, reinterpret_cast<const char*>(pData), uSize);
    // A nil key in a table, or a table nested past the writer's limit on the
    // way back, is a script error: refused, not a fault.
    if (lua_pcall(L, 1, 1, 0) == 0 && !lua_toboolean(L, -1)) __builtin_trap();
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
