/*
** Base library and coroutine library. Numbers are 32-bit integers, so every
** conversion here reads and writes whole numbers; tonumber with a base
** reads the unsigned 32-bit value and takes its bits as the signed number.
*/
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lualib.h"

namespace {

/*
** print writes through the C runtime's standard output; the global tostring
** is looked up on each call so scripts can replace it.
*/
int luaB_print(lua_State *L) {
  int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, -1); /* tostring */
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    const char *s = lua_tostring(L, -1);
    if (s == NULL)
      return luaL_error(L, "'tostring' must return a string to 'print'");
    if (i > 1)
      fputs("\t", stdout);
    fputs(s, stdout);
    lua_pop(L, 1);
  }
  fputs("\n", stdout);
  return 0;
}

int digitValue(int c) {
  if (isdigit(c))
    return c - '0';
  if (isalpha(c))
    return tolower(c) - 'a' + 10;
  return 99;
}

/*
** The C runtime's unsigned long conversion as a 32-bit platform does it:
** white space, a sign, "0x" in base 16, saturation at 0xFFFFFFFF, a minus
** negating modulo 2^32. Answers false when no digit was read.
*/
bool readUnsigned32(const char *s, int base, uint32_t *result, const char **end) {
  while (isspace(static_cast<unsigned char>(*s)))
    s++;
  bool negative = false;
  if (*s == '-' || *s == '+')
    negative = (*s++ == '-');
  if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
      digitValue(static_cast<unsigned char>(s[2])) < 16)
    s += 2;
  const char *digits = s;
  uint64_t value = 0;
  bool overflow = false;
  for (int d; (d = digitValue(static_cast<unsigned char>(*s))) < base; s++) {
    value = value * base + d;
    if (value > UINT32_MAX) {
      overflow = true;
      value = 0;
    }
  }
  if (s == digits)
    return false;
  uint32_t v = static_cast<uint32_t>(value);
  *result = overflow ? UINT32_MAX : (negative ? 0u - v : v);
  *end = s;
  return true;
}

int luaB_tonumber(lua_State *L) {
  int base = luaL_optint(L, 2, 10);
  if (base == 10) { /* the language's own conversion */
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    const char *s1 = luaL_checkstring(L, 1);
    const char *s2;
    uint32_t n;
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    if (readUnsigned32(s1, base, &n, &s2)) {
      while (isspace(static_cast<unsigned char>(*s2)))
        s2++;
      if (*s2 == '\0') { /* nothing but blanks after the digits */
        lua_pushnumber(L, static_cast<lua_Number>(n));
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

int luaB_error(lua_State *L) {
  int level = luaL_optint(L, 2, 1);
  lua_settop(L, 1);
  if (lua_isstring(L, 1) && level > 0) { /* add the position */
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int luaB_getmetatable(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  luaL_getmetafield(L, 1, "__metatable");
  return 1; /* the __metatable field when there is one, else the metatable */
}

int luaB_setmetatable(lua_State *L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable"))
    luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

/* pushes the function that getfenv and setfenv work on */
void pushEnvironmentOwner(lua_State *L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  lua_Debug ar;
  int level = luaL_optint(L, 1, 1);
  luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
  if (lua_getstack(L, level, &ar) == 0)
    luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  if (lua_isnil(L, -1))
    luaL_error(L, "no function environment for tail call at level %d", level);
}

int luaB_getfenv(lua_State *L) {
  pushEnvironmentOwner(L);
  if (lua_iscfunction(L, -1))
    lua_pushvalue(L, LUA_GLOBALSINDEX); /* C functions see the thread's globals */
  else
    lua_getfenv(L, -1);
  return 1;
}

int luaB_setfenv(lua_State *L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  pushEnvironmentOwner(L);
  lua_pushvalue(L, 2);
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) { /* the running thread's globals */
    lua_pushthread(L);
    lua_insert(L, -2);
    lua_setfenv(L, -2);
    return 0;
  }
  if (lua_iscfunction(L, -2) || lua_setfenv(L, -2) == 0)
    luaL_error(L, "'setfenv' cannot change environment of given object");
  return 1;
}

int luaB_rawequal(lua_State *L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

int luaB_rawget(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_rawget(L, 1);
  return 1;
}

int luaB_rawset(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 1;
}

int luaB_gcinfo(lua_State *L) {
  lua_pushinteger(L, lua_getgccount(L));
  return 1;
}

int luaB_collectgarbage(lua_State *L) {
  static const char *const opts[] = {"stop", "restart", "collect", "count", "step", "setpause", "setstepmul", NULL};
  static const int optsnum[] = {LUA_GCSTOP,  LUA_GCRESTART,  LUA_GCCOLLECT,   LUA_GCCOUNT,
                                LUA_GCSTEP, LUA_GCSETPAUSE, LUA_GCSETSTEPMUL};
  int o = luaL_checkoption(L, 1, "collect", opts);
  int ex = luaL_optint(L, 2, 0);
  int res = lua_gc(L, optsnum[o], ex);
  switch (optsnum[o]) {
  case LUA_GCCOUNT:
    lua_pushnumber(L, res + lua_gc(L, LUA_GCCOUNTB, 0) / 1024); /* whole kilobytes */
    return 1;
  case LUA_GCSTEP:
    lua_pushboolean(L, res);
    return 1;
  default:
    lua_pushnumber(L, res);
    return 1;
  }
}

int luaB_type(lua_State *L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, luaL_typename(L, 1));
  return 1;
}

int luaB_next(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 2); /* a missing key starts the traversal */
  if (lua_next(L, 1))
    return 2;
  lua_pushnil(L);
  return 1;
}

int luaB_pairs(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushvalue(L, lua_upvalueindex(1)); /* next */
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int ipairsaux(lua_State *L) {
  int i = luaL_checkint(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  i = static_cast<int>(static_cast<uint32_t>(i) + 1u);
  lua_pushinteger(L, i);
  lua_rawgeti(L, 1, i);
  return lua_isnil(L, -1) ? 0 : 2;
}

int luaB_ipairs(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushvalue(L, lua_upvalueindex(1)); /* ipairsaux */
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 0);
  return 3;
}

int loadResult(lua_State *L, int status) {
  if (status == 0)
    return 1; /* the function is on the stack */
  lua_pushnil(L);
  lua_insert(L, -2); /* nil, message */
  return 2;
}

int luaB_loadstring(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  const char *chunkname = luaL_optstring(L, 2, s);
  return loadResult(L, luaL_loadbuffer(L, s, l, chunkname));
}

int luaB_loadfile(lua_State *L) {
  const char *fname = luaL_optstring(L, 1, NULL);
  return loadResult(L, luaL_loadfile(L, fname));
}

/*
** The reader of load: asks the script function for each piece and keeps
** the last piece in slot 3, so it stays alive while the parser reads it.
*/
const char *readPiece(lua_State *L, void *, size_t *size) {
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    *size = 0;
    return NULL;
  }
  if (lua_isstring(L, -1)) {
    lua_replace(L, 3);
    return lua_tolstring(L, 3, size);
  }
  luaL_error(L, "reader function must return a string");
  return NULL;
}

int luaB_load(lua_State *L) {
  const char *cname = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3); /* slot 3 holds the piece being read */
  return loadResult(L, lua_load(L, readPiece, NULL, cname));
}

int luaB_dofile(lua_State *L) {
  const char *fname = luaL_optstring(L, 1, NULL);
  int n = lua_gettop(L);
  if (luaL_loadfile(L, fname) != 0)
    lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

int luaB_assert(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1))
    return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  return lua_gettop(L);
}

int luaB_unpack(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int i = luaL_optint(L, 2, 1);
  int e = luaL_opt(L, luaL_checkint, 3, static_cast<int>(lua_objlen(L, 1)));
  if (i > e)
    return 0;
  int64_t n = int64_t{e} - i + 1; /* the range's size may pass the int range */
  luaL_checkstack(L, n > INT32_MAX ? INT32_MAX : static_cast<int>(n), "table too big to unpack");
  for (int64_t k = 0; k < n; k++)
    lua_rawgeti(L, 1, static_cast<int>(i + k));
  return static_cast<int>(n);
}

int luaB_select(lua_State *L) {
  int n = lua_gettop(L);
  if (lua_type(L, 1) == LUA_TSTRING && *lua_tostring(L, 1) == '#') {
    lua_pushinteger(L, n - 1);
    return 1;
  }
  int i = luaL_checkint(L, 1);
  if (i < 0)
    i = n + i;
  else if (i > n)
    i = n;
  luaL_argcheck(L, 1 <= i, 1, "index out of range");
  return n - i;
}

int luaB_pcall(lua_State *L) {
  luaL_checkany(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  luaL_checkstack(L, 1, "too many results"); /* all results may fill the frame */
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L); /* the flag and all results */
}

int luaB_xpcall(lua_State *L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1); /* the handler goes below the function */
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  luaL_checkstack(L, 1, "too many results");
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

int luaB_tostring(lua_State *L) {
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring"))
    return 1;
  switch (lua_type(L, 1)) {
  case LUA_TNUMBER:
    lua_pushstring(L, lua_tostring(L, 1));
    break;
  case LUA_TSTRING:
    lua_pushvalue(L, 1);
    break;
  case LUA_TBOOLEAN:
    lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
    break;
  case LUA_TNIL:
    lua_pushliteral(L, "nil");
    break;
  default:
    lua_pushfstring(L, "%s: %p", luaL_typename(L, 1), lua_topointer(L, 1));
    break;
  }
  return 1;
}

/* the upvalue is a weak table whose keys are the metatables newproxy made */
int luaB_newproxy(lua_State *L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0)
    return 1; /* no metatable */
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1)); /* record it as valid */
  } else {
    bool validproxy = false;
    if (lua_getmetatable(L, 1)) {
      lua_rawget(L, lua_upvalueindex(1));
      validproxy = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, validproxy, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1); /* share the proxy's metatable */
  }
  lua_setmetatable(L, 2);
  return 1;
}

const luaL_Reg base_funcs[] = {
    {"assert", luaB_assert},
    {"collectgarbage", luaB_collectgarbage},
    {"dofile", luaB_dofile},
    {"error", luaB_error},
    {"gcinfo", luaB_gcinfo},
    {"getfenv", luaB_getfenv},
    {"getmetatable", luaB_getmetatable},
    {"loadfile", luaB_loadfile},
    {"load", luaB_load},
    {"loadstring", luaB_loadstring},
    {"next", luaB_next},
    {"pcall", luaB_pcall},
    {"print", luaB_print},
    {"rawequal", luaB_rawequal},
    {"rawget", luaB_rawget},
    {"rawset", luaB_rawset},
    {"select", luaB_select},
    {"setfenv", luaB_setfenv},
    {"setmetatable", luaB_setmetatable},
    {"tonumber", luaB_tonumber},
    {"tostring", luaB_tostring},
    {"type", luaB_type},
    {"unpack", luaB_unpack},
    {"xpcall", luaB_xpcall},
    {NULL, NULL},
};

/*
** Coroutines
*/

/* moves the arguments into co and resumes it; answers the result count, or -1 with the error value pushed */
int auxresume(lua_State *L, lua_State *co, int narg) {
  if (!lua_checkstack(co, narg))
    luaL_error(L, "too many arguments to resume");
  if (lua_status(co) == 0 && lua_gettop(co) == 0) {
    lua_pushliteral(L, "cannot resume dead coroutine");
    return -1;
  }
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0 || status == LUA_YIELD) {
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres + 1)) /* one more for resume's flag */
      luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1); /* the error value */
  return -1;
}

int luaB_coresume(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  int r = auxresume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2; /* false, error value */
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1; /* true, results */
}

int auxwrap(lua_State *L) {
  lua_State *co = lua_tothread(L, lua_upvalueindex(1));
  int r = auxresume(L, co, lua_gettop(L));
  if (r < 0) {
    if (lua_isstring(L, -1)) { /* add the caller's position */
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

int luaB_cocreate(lua_State *L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_State *NL = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1); /* the function becomes the thread's body */
  return 1;
}

int luaB_cowrap(lua_State *L) {
  luaB_cocreate(L);
  lua_pushcclosure(L, auxwrap, 1);
  return 1;
}

int luaB_yield(lua_State *L) { return lua_yield(L, lua_gettop(L)); }

int luaB_costatus(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
    return 1;
  }
  switch (lua_status(co)) {
  case LUA_YIELD:
    lua_pushliteral(L, "suspended");
    break;
  case 0: {
    lua_Debug ar;
    if (lua_getstack(co, 0, &ar) > 0) /* it has active calls: it resumed another */
      lua_pushliteral(L, "normal");
    else if (lua_gettop(co) == 0)
      lua_pushliteral(L, "dead");
    else
      lua_pushliteral(L, "suspended"); /* created, not yet started */
    break;
  }
  default: /* stopped with an error */
    lua_pushliteral(L, "dead");
    break;
  }
  return 1;
}

int luaB_corunning(lua_State *L) {
  if (lua_pushthread(L))
    return 0; /* the main thread is not a coroutine */
  return 1;
}

const luaL_Reg co_funcs[] = {
    {"create", luaB_cocreate}, {"resume", luaB_coresume}, {"running", luaB_corunning},
    {"status", luaB_costatus}, {"wrap", luaB_cowrap},     {"yield", luaB_yield},
    {NULL, NULL},
};

void pushClosureWithUpvalue(lua_State *L, const char *name, lua_CFunction f, lua_CFunction u) {
  lua_pushcfunction(L, u);
  lua_pushcclosure(L, f, 1);
  lua_setfield(L, -2, name);
}

void openBase(lua_State *L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setglobal(L, "_G");
  luaL_register(L, "_G", base_funcs);
  lua_pushliteral(L, LUA_VERSION);
  lua_setglobal(L, "_VERSION");
  pushClosureWithUpvalue(L, "ipairs", luaB_ipairs, ipairsaux);
  pushClosureWithUpvalue(L, "pairs", luaB_pairs, luaB_next);
  /* newproxy's upvalue: a weak table that is its own metatable */
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "kv");
  lua_setfield(L, -2, "__mode");
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_setglobal(L, "newproxy");
}

} // namespace

LUALIB_API const luaL_Reg luaB_persistnames[] = {
    {"__ipairsaux__", ipairsaux},
    {"__luaB_next__", luaB_next},
    {NULL, NULL},
};

LUALIB_API int luaopen_base(lua_State *L) {
  openBase(L);
  luaL_register(L, LUA_COLIBNAME, co_funcs);
  return 2;
}
