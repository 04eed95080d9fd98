/*
** Table library. Sizes are the table's border (the length operator); no
** field "n" is read or kept. Element access is raw, except that sort
** without a comparison function orders with '<' and its metamethods.
*/
#include <cstdint>

#include "lapi.h"
#include "lauxlib.h"
#include "lualib.h"

namespace {

int tableLength(lua_State *L, int t) { return static_cast<int>(lua_objlen(L, t)); }

int tforeachi(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  int n = tableLength(L, 1);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushinteger(L, i);
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1))
      return 1;
    lua_pop(L, 1);
  }
  return 0;
}

int tforeach(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushnil(L); /* traversal starts before the first entry */
  while (lua_next(L, 1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3); /* key */
    lua_pushvalue(L, -3); /* value */
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1))
      return 1;
    lua_pop(L, 2); /* result and value; the key stays for next */
  }
  return 0;
}

int maxn(lua_State *L) {
  lua_Number max = 0;
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    lua_pop(L, 1); /* the value */
    if (lua_type(L, -1) == LUA_TNUMBER) {
      lua_Number v = lua_tonumber(L, -1);
      if (v > max)
        max = v;
    }
  }
  lua_pushnumber(L, max);
  return 1;
}

int getn(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushinteger(L, tableLength(L, 1));
  return 1;
}

int setn(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  return luaL_error(L, "'setn' is obsolete");
}

int tinsert(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int e = tableLength(L, 1) + 1; /* first empty slot */
  int pos;
  switch (lua_gettop(L)) {
  case 2:
    pos = e;
    break;
  case 3: {
    pos = luaL_checkint(L, 2);
    if (pos > e)
      e = pos; /* nothing to move */
    if (pos < 1 || pos >= e || !luaA_arraymove(L, 1, pos, pos + 1, e - pos))
      for (int i = e; i > pos; i--) { /* move up from the top down */
        lua_rawgeti(L, 1, i - 1);
        lua_rawseti(L, 1, i);
      }
    break;
  }
  default:
    return luaL_error(L, "wrong number of arguments to 'insert'");
  }
  lua_rawseti(L, 1, pos); /* the new value goes into the gap */
  return 0;
}

int tremove(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int e = tableLength(L, 1);
  int pos = luaL_optint(L, 2, e);
  if (e == 0)
    return 0; /* an empty table */
  lua_rawgeti(L, 1, pos); /* the removed value is the result */
  if (pos >= 1 && pos < e && luaA_arraymove(L, 1, pos + 1, pos, e - pos))
    pos = e;
  for (; pos < e; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos); /* each later element moves down one */
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, e); /* the old last slot becomes empty */
  return 1;
}

int tconcat(lua_State *L) {
  size_t lsep;
  const char *sep = luaL_optlstring(L, 2, "", &lsep);
  luaL_checktype(L, 1, LUA_TTABLE);
  int i = luaL_optint(L, 3, 1);
  int last = luaL_opt(L, luaL_checkint, 4, tableLength(L, 1));
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int64_t k = i; k <= last; k++) {
    lua_rawgeti(L, 1, static_cast<int>(k));
    luaL_argcheck(L, lua_isstring(L, -1), 1, "table contains non-strings");
    luaL_addvalue(&b);
    if (k != last)
      luaL_addlstring(&b, sep, lsep);
  }
  luaL_pushresult(&b);
  return 1;
}

/*
** Quicksort over t[lo..up], not stable. The comparison function or '<'
** may raise errors, which leave the table partly sorted.
*/

void set2(lua_State *L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

bool sortComp(lua_State *L, int a, int b, bool hasFunction) {
  if (hasFunction) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1); /* -1 for the function pushed */
    lua_pushvalue(L, b - 2);
    lua_call(L, 2, 1);
    bool res = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return res;
  }
  return lua_lessthan(L, a, b);
}

void auxsort(lua_State *L, int lo, int up, bool hasFunction) {
  while (lo < up) { /* loop for the larger part; recurse for the smaller */
    lua_rawgeti(L, 1, lo);
    lua_rawgeti(L, 1, up);
    if (sortComp(L, -1, -2, hasFunction)) /* ends out of order? */
      set2(L, lo, up);
    else
      lua_pop(L, 2);
    if (up - lo == 1)
      break;
    int i = lo + (up - lo) / 2; /* the middle, without overflow */
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, lo);
    if (sortComp(L, -2, -1, hasFunction)) /* middle below the low end? */
      set2(L, i, lo);
    else {
      lua_pop(L, 1); /* the low end is settled */
      lua_rawgeti(L, 1, up);
      if (sortComp(L, -1, -2, hasFunction)) /* high end below the middle? */
        set2(L, i, up);
      else
        lua_pop(L, 2);
    }
    if (up - lo == 2)
      break;
    lua_rawgeti(L, 1, i); /* the pivot P */
    lua_pushvalue(L, -1);
    lua_rawgeti(L, 1, up - 1);
    set2(L, i, up - 1); /* the pivot waits next to the high end */
    int j = up - 1;
    i = lo;
    for (;;) { /* left of i nothing exceeds the pivot; right of j nothing falls below it */
      while (lua_rawgeti(L, 1, ++i), sortComp(L, -1, -2, hasFunction)) {
        if (i > up)
          luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      while (lua_rawgeti(L, 1, --j), sortComp(L, -3, -1, hasFunction)) {
        if (j < lo)
          luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      if (j < i) {
        lua_pop(L, 3); /* the two crossed elements and the pivot */
        break;
      }
      set2(L, i, j);
    }
    lua_rawgeti(L, 1, up - 1);
    lua_rawgeti(L, 1, i);
    set2(L, up - 1, i); /* the pivot goes to its final place */
    if (i - lo < up - i) {
      j = lo;
      i = i - 1;
      lo = i + 2;
    } else {
      j = i + 1;
      i = up;
      up = j - 2;
    }
    auxsort(L, j, i, hasFunction); /* the smaller part */
  }
}

int sort(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = tableLength(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2))
    luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2); /* the comparison function, or nil */
  auxsort(L, 1, n, !lua_isnil(L, 2));
  return 0;
}

const luaL_Reg tab_funcs[] = {
    {"concat", tconcat}, {"foreach", tforeach}, {"foreachi", tforeachi}, {"getn", getn},     {"maxn", maxn},
    {"insert", tinsert}, {"remove", tremove},  {"setn", setn},         {"sort", sort},     {NULL, NULL},
};

} // namespace

LUALIB_API int luaopen_table(lua_State *L) {
  luaL_register(L, LUA_TABLIBNAME, tab_funcs);
  return 1;
}
