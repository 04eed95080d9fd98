/*
** Debug library: the debug interface offered to scripts. Functions that
** take an optional thread first work on that thread's stack; values cross
** between the two threads with lua_xmove, after making room on the target.
** Script hooks live in a registry table keyed by the hooked thread.
*/
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lualib.h"

namespace {

int db_getregistry(lua_State *L) {
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  return 1;
}

int db_getmetatable(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1))
    lua_pushnil(L);
  return 1;
}

int db_setmetatable(lua_State *L) {
  int t = lua_type(L, 2);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  lua_settop(L, 2);
  lua_pushboolean(L, lua_setmetatable(L, 1));
  return 1;
}

int db_getfenv(lua_State *L) {
  if (lua_isnone(L, 1))
    lua_pushnil(L); /* no value has no environment */
  else
    lua_getfenv(L, 1);
  return 1;
}

int db_setfenv(lua_State *L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  lua_settop(L, 2);
  if (lua_setfenv(L, 1) == 0)
    luaL_error(L, "'setfenv' cannot change environment of given object");
  return 1;
}

void setStringField(lua_State *L, const char *i, const char *v) {
  lua_pushstring(L, v);
  lua_setfield(L, -2, i);
}

void setIntField(lua_State *L, const char *i, int v) {
  lua_pushinteger(L, v);
  lua_setfield(L, -2, i);
}

/* the thread argument, if any; arg is 1 when it was given, else 0 */
lua_State *getThread(lua_State *L, int *arg) {
  if (lua_isthread(L, 1)) {
    *arg = 1;
    return lua_tothread(L, 1);
  }
  *arg = 0;
  return L;
}

/* room for n values on another thread's frame, whatever state that thread is in */
void checkThreadStack(lua_State *L, lua_State *L1, int n) {
  if (L != L1 && !lua_checkstack(L1, n))
    luaL_error(L, "stack overflow");
}

/* moves the value that lua_getinfo pushed on L1 into the table on L's top */
void treatStackOption(lua_State *L, lua_State *L1, const char *fname) {
  if (L == L1) {
    lua_pushvalue(L, -2);
    lua_remove(L, -3);
  } else
    lua_xmove(L1, L, 1);
  lua_setfield(L, -2, fname);
}

int db_getinfo(lua_State *L) {
  lua_Debug ar;
  int arg;
  lua_State *L1 = getThread(L, &arg);
  const char *options = luaL_optstring(L, arg + 2, "flnSu");
  int top1 = lua_gettop(L1); /* what a refusal restores on another thread */
  if (lua_isnumber(L, arg + 1)) {
    if (options[0] == '>') /* only a function on the stack may be asked that way */
      return luaL_argerror(L, arg + 2, "invalid option");
    if (!lua_getstack(L1, static_cast<int>(lua_tointeger(L, arg + 1)), &ar)) {
      lua_pushnil(L); /* a level out of range */
      return 1;
    }
  } else if (lua_isfunction(L, arg + 1)) {
    lua_pushfstring(L, ">%s", options);
    options = lua_tostring(L, -1);
    checkThreadStack(L, L1, 1);
    lua_pushvalue(L, arg + 1);
    lua_xmove(L, L1, 1);
  } else
    return luaL_argerror(L, arg + 1, "function or level expected");
  checkThreadStack(L, L1, 2); /* for the 'L' and 'f' results */
  if (!lua_getinfo(L1, options, &ar)) {
    if (L != L1)
      lua_settop(L1, top1); /* the function or lines it pushed there would be resumed */
    return luaL_argerror(L, arg + 2, "invalid option");
  }
  lua_createtable(L, 0, 2);
  if (strchr(options, 'S')) {
    setStringField(L, "source", ar.source);
    setStringField(L, "short_src", ar.short_src);
    setIntField(L, "linedefined", ar.linedefined);
    setIntField(L, "lastlinedefined", ar.lastlinedefined);
    setStringField(L, "what", ar.what);
  }
  if (strchr(options, 'l'))
    setIntField(L, "currentline", ar.currentline);
  if (strchr(options, 'u'))
    setIntField(L, "nups", ar.nups);
  if (strchr(options, 'n')) {
    setStringField(L, "name", ar.name);
    setStringField(L, "namewhat", ar.namewhat);
  }
  if (strchr(options, 'L'))
    treatStackOption(L, L1, "activelines");
  if (strchr(options, 'f'))
    treatStackOption(L, L1, "func");
  return 1;
}

/* the call at the level given as argument narg */
void getLevel(lua_State *L, lua_State *L1, int narg, lua_Debug *ar) {
  if (!lua_getstack(L1, luaL_checkint(L, narg), ar))
    luaL_argerror(L, narg, "level out of range");
}

int db_getlocal(lua_State *L) {
  int arg;
  lua_State *L1 = getThread(L, &arg);
  lua_Debug ar;
  getLevel(L, L1, arg + 1, &ar);
  checkThreadStack(L, L1, 1);
  const char *name = lua_getlocal(L1, &ar, luaL_checkint(L, arg + 2));
  if (name == NULL) {
    lua_pushnil(L);
    return 1;
  }
  lua_xmove(L1, L, 1);
  lua_pushstring(L, name);
  lua_pushvalue(L, -2);
  return 2; /* name, value */
}

int db_setlocal(lua_State *L) {
  int arg;
  lua_State *L1 = getThread(L, &arg);
  lua_Debug ar;
  getLevel(L, L1, arg + 1, &ar);
  luaL_checkany(L, arg + 3);
  int n = luaL_checkint(L, arg + 2);
  lua_settop(L, arg + 3);
  checkThreadStack(L, L1, 1);
  lua_xmove(L, L1, 1);
  lua_pushstring(L, lua_setlocal(L1, &ar, n));
  return 1;
}

int auxupvalue(lua_State *L, bool get) {
  int n = luaL_checkint(L, 2);
  luaL_checktype(L, 1, LUA_TFUNCTION);
  if (lua_iscfunction(L, 1))
    return 0; /* C upvalues are not offered */
  const char *name = get ? lua_getupvalue(L, 1, n) : lua_setupvalue(L, 1, n);
  if (name == NULL)
    return 0;
  lua_pushstring(L, name);
  lua_insert(L, -(get + 1));
  return get + 1;
}

int db_getupvalue(lua_State *L) { return auxupvalue(L, true); }

int db_setupvalue(lua_State *L) {
  luaL_checkany(L, 3);
  return auxupvalue(L, false);
}

/*
** Hooks
*/

const char kHookKey = 'h'; /* its address keys the hook table in the registry */

void *hookKey() { return const_cast<char *>(&kHookKey); }

void hookf(lua_State *L, lua_Debug *ar) {
  static const char *const hooknames[] = {"call", "return", "line", "count", "tail return"};
  lua_pushlightuserdata(L, hookKey());
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, L);
  lua_rawget(L, -2);
  if (lua_isfunction(L, -1)) {
    lua_pushstring(L, hooknames[ar->event]);
    if (ar->currentline >= 0)
      lua_pushinteger(L, ar->currentline);
    else
      lua_pushnil(L);
    lua_call(L, 2, 0);
  }
}

int makeMask(const char *smask, int count) {
  int mask = 0;
  if (strchr(smask, 'c'))
    mask |= LUA_MASKCALL;
  if (strchr(smask, 'r'))
    mask |= LUA_MASKRET;
  if (strchr(smask, 'l'))
    mask |= LUA_MASKLINE;
  if (count > 0)
    mask |= LUA_MASKCOUNT;
  return mask;
}

char *unmakeMask(int mask, char *smask) {
  int i = 0;
  if (mask & LUA_MASKCALL)
    smask[i++] = 'c';
  if (mask & LUA_MASKRET)
    smask[i++] = 'r';
  if (mask & LUA_MASKLINE)
    smask[i++] = 'l';
  smask[i] = '\0';
  return smask;
}

void pushHookTable(lua_State *L) {
  lua_pushlightuserdata(L, hookKey());
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushlightuserdata(L, hookKey());
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

int db_sethook(lua_State *L) {
  int arg;
  lua_State *L1 = getThread(L, &arg);
  int mask = 0, count = 0;
  lua_Hook func = NULL;
  if (lua_isnoneornil(L, arg + 1))
    lua_settop(L, arg + 1); /* no hook: turn it off */
  else {
    const char *smask = luaL_checkstring(L, arg + 2);
    luaL_checktype(L, arg + 1, LUA_TFUNCTION);
    count = luaL_optint(L, arg + 3, 0);
    func = hookf;
    mask = makeMask(smask, count);
  }
  pushHookTable(L);
  lua_pushlightuserdata(L, L1);
  lua_pushvalue(L, arg + 1);
  lua_rawset(L, -3); /* the hook function, keyed by its thread */
  lua_pop(L, 1);
  lua_sethook(L1, func, mask, count);
  return 0;
}

int db_gethook(lua_State *L) {
  int arg;
  lua_State *L1 = getThread(L, &arg);
  char buff[5];
  int mask = lua_gethookmask(L1);
  lua_Hook hook = lua_gethook(L1);
  if (hook != NULL && hook != hookf)
    lua_pushliteral(L, "external hook");
  else {
    pushHookTable(L);
    lua_pushlightuserdata(L, L1);
    lua_rawget(L, -2);
    lua_remove(L, -2);
  }
  lua_pushstring(L, unmakeMask(mask, buff));
  lua_pushinteger(L, lua_gethookcount(L1));
  return 3;
}

int db_debug(lua_State *L) {
  for (;;) {
    char buffer[250];
    fputs("lua_debug> ", stderr);
    if (fgets(buffer, sizeof(buffer), stdin) == NULL || strcmp(buffer, "cont\n") == 0)
      return 0;
    if (luaL_loadbuffer(L, buffer, strlen(buffer), "=(debug command)") || lua_pcall(L, 0, 0, 0)) {
      const char *msg = lua_tostring(L, -1);
      if (msg)
        fputs(msg, stderr);
      fputs("\n", stderr);
    }
    lua_settop(L, 0);
  }
}

/*
** Tracebacks: the first 12 levels, then "..." and the last 10 when more
** than 10 levels follow.
*/

constexpr int kLevelsFirst = 12;
constexpr int kLevelsLast = 10;

void addLevel(luaL_Buffer *b, lua_State *L, lua_State *L1, lua_Debug *ar) {
  lua_getinfo(L1, "Snl", ar);
  luaL_addstring(b, "\n\t");
  luaL_addstring(b, ar->short_src);
  luaL_addchar(b, ':');
  if (ar->currentline > 0) {
    lua_pushfstring(L, "%d:", ar->currentline);
    luaL_addvalue(b);
  }
  if (*ar->namewhat != '\0')
    lua_pushfstring(L, " in function '%s'", ar->name);
  else if (*ar->what == 'm')
    lua_pushliteral(L, " in main chunk");
  else if (*ar->what == 'C' || *ar->what == 't')
    lua_pushliteral(L, " ?");
  else
    lua_pushfstring(L, " in function <%s:%d>", ar->short_src, ar->linedefined);
  luaL_addvalue(b);
}

int db_errorfb(lua_State *L) {
  int arg;
  lua_State *L1 = getThread(L, &arg);
  int level;
  if (lua_isnumber(L, arg + 2))
    level = static_cast<int>(lua_tointeger(L, arg + 2));
  else
    level = (L == L1) ? 1 : 0; /* skip traceback itself on the running thread */
  bool hasMessage = !lua_isnoneornil(L, arg + 1);
  if (hasMessage && !lua_isstring(L, arg + 1)) {
    lua_pushvalue(L, arg + 1); /* a non-text message is answered unchanged */
    return 1;
  }
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  if (hasMessage) {
    lua_pushvalue(L, arg + 1);
    luaL_addvalue(&b);
    luaL_addchar(&b, '\n');
  }
  luaL_addstring(&b, "stack traceback:");
  lua_Debug ar;
  for (int shown = 0; lua_getstack(L1, level, &ar); level++, shown++) {
    if (shown == kLevelsFirst && lua_getstack(L1, level + kLevelsLast, &ar)) {
      luaL_addstring(&b, "\n\t..."); /* more than kLevelsLast levels follow */
      while (lua_getstack(L1, level + kLevelsLast, &ar))
        level++; /* to the first of the last levels */
      lua_getstack(L1, level, &ar);
    }
    addLevel(&b, L, L1, &ar);
  }
  luaL_pushresult(&b);
  return 1;
}

const luaL_Reg dblib[] = {
    {"debug", db_debug},
    {"getfenv", db_getfenv},
    {"gethook", db_gethook},
    {"getinfo", db_getinfo},
    {"getlocal", db_getlocal},
    {"getregistry", db_getregistry},
    {"getmetatable", db_getmetatable},
    {"getupvalue", db_getupvalue},
    {"setfenv", db_setfenv},
    {"sethook", db_sethook},
    {"setlocal", db_setlocal},
    {"setmetatable", db_setmetatable},
    {"setupvalue", db_setupvalue},
    {"traceback", db_errorfb},
    {NULL, NULL},
};

} // namespace

LUALIB_API int luaopen_debug(lua_State *L) {
  luaL_register(L, LUA_DBLIBNAME, dblib);
  return 1;
}
