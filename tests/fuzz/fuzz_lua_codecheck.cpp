// Damages the compiled code of a valid script at the level of instructions
// (opcodes, operand fields, jump targets, constant kinds, whole words) and
// hands the result to both loaders: as a binary chunk and as a persisted
// closure. Refusing is fine; whatever loads runs on an instruction budget,
// and neither loader may let it reach outside the state. The damaged
// closure itself never runs: only what a loader gave back does.
//
// Input: one byte picks the script, then groups of five bytes each damage
// one place: function, instruction, kind of damage, and a 16-bit value.
#include <cstdint>
#include <string>
#include <vector>

#include "LuaFuzzState.h"
#include "TOK/Script/luaPersist.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"

namespace {

const char* const kScripts[] = {
    "local s = 0 for i = 1, 10 do s = s + i end for i = 10, 1, -3 do s = s - i end return s",
    "local t = {1, 2, 3, x = 4} local n = 0 for k, v in pairs(t) do n = n + v end "
    "for i, v in ipairs(t) do n = n + i * v end return n",
    "local a, b = 1, 2 local function f(x) a = a + x return function(y) b = b + y return a + b end end "
    "local g = f(3) return g(1), f(4)(2)",
    "local function f(...) local t = {...} return select('#', ...), ... end "
    "local function g(...) return f(...) end local t = {g(1, 2, 3)} return #t, g(f(4, 5))",
    "local function r() return 1, 2, 3 end local t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
    "17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, "
    "43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, r()} return #t",
    "local function h(s, n) if n == 0 then return s end return h(s .. n .. '.', n - 1) end "
    "local x = h('a', 5) local y = x < 'b' and #x or -1 return x .. y",
    "local o = {v = 1} function o:inc(d) self.v = self.v + d return self end local i = 0 "
    "while i < 5 do o:inc(i) i = i + 1 end repeat i = i - 1 until i <= 0 "
    "return o.v, not o, -o.v, o.v % 3, o.v / 2, o.v == 11, o.v <= 2",
    "local fs = {} for i = 1, 3 do local j = i * 2 fs[i] = function() j = j + 1 return i + j end end "
    "local s = 0 for _, f in ipairs(fs) do s = s + f() end x = s y = x + 1 return y",
};

void collectPrototypes(Proto* p, std::vector<Proto*>& out) {
  out.push_back(p);
  for (int i = 0; i < p->sizep; i++) collectPrototypes(p->p[i], out);
}

// One place damaged; constants only take kinds a chunk can hold, or a copy
// of another constant of the same function (no new object, so no barrier).
void damage(Proto* p, int at, int kind, unsigned value) {
  Instruction& i = p->code[at % p->sizecode];
  switch (kind % 9) {
    case 0: SET_OPCODE(i, value % 64); break;
    case 1: SETARG_A(i, value); break;
    case 2: SETARG_B(i, value); break;
    case 3: SETARG_C(i, value); break;
    case 4: SETARG_sBx(i, GETARG_sBx(i) + int8_t(value & 0xFF)); break;
    case 5: SETARG_Bx(i, value); break;
    case 6: i = p->code[value % p->sizecode]; break;
    case 7: p->maxstacksize = lu_byte(value); break;
    default: {
      if (p->sizek == 0) break;
      TValue* k = &p->k[value % p->sizek];
      switch ((value >> 8) % 4) {
        case 0: setnilvalue(k); break;
        case 1: setbvalue(k, value & 1); break;
        case 2: setnvalue(k, int8_t(value & 0xFF)); break;
        default: setobj(nullptr, k, &p->k[(value >> 10) % p->sizek]); break;
      }
    }
  }
}

// Runs the function on top on a fresh budget.
void runLoaded(lua_State* L) {
  LuaFuzz::g_instructions = 0;
  LuaFuzz::Arm(L, 0);
  LuaFuzz::Run(L);
}

// pluto.NAME({}, value at index), protected; true with the result on top.
bool callPluto(lua_State* L, const char* name, int index) {
  lua_getglobal(L, "pluto");
  lua_getfield(L, -1, name);
  lua_remove(L, -2);
  lua_newtable(L);
  lua_pushvalue(L, index);
  if (lua_pcall(L, 2, 1, 0) == 0) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  lua_State* L = LuaFuzz::Open(LuaFuzz::kCore);
  if (L == nullptr) return 0;
  lua_pushcfunction(L, luaopen_pluto);
  lua_call(L, 0, 0);
  const char* script = kScripts[data[0] % (sizeof(kScripts) / sizeof(kScripts[0]))];
  if (luaL_loadstring(L, script) != 0) __builtin_trap();
  std::vector<Proto*> protos;
  collectPrototypes(clvalue(L->top - 1)->l.p, protos);
  for (size_t at = 1; at + 5 <= size; at += 5)
    damage(protos[data[at] % protos.size()], data[at + 1], data[at + 2], data[at + 3] | unsigned(data[at + 4]) << 8);

  const std::string chunk = LuaFuzz::DumpTop(L);
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=damaged") == 0)
    runLoaded(L);
  lua_settop(L, 1);
  if (callPluto(L, "persist", 1) && callPluto(L, "unpersist", 2)) runLoaded(L);
  lua_close(L);
  return 0;
}
