/*
** Tables: an array part for the keys 1..n and a chained scatter hash part
** with Brent's variation for everything else.
*/
#ifndef ltable_h
#define ltable_h

#include "lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key.nk)
#define gval(n) (&(n)->i_val)
#define gnext(n) ((n)->i_key.nk.next)
#define key2tval(n) (&(n)->i_key.tvk)

/* The slot of key in t's array part, or NULL: inline, for the hot integer paths. */
inline TValue *luaH_arrayslot(Table *t, int key) {
  return (static_cast<unsigned int>(key) - 1u < static_cast<unsigned int>(t->sizearray)) ? &t->array[key - 1] : NULL;
}

LUAI_FUNC const TValue *luaH_getnum(Table *t, int key);
LUAI_FUNC TValue *luaH_setnum(lua_State *L, Table *t, int key);
LUAI_FUNC const TValue *luaH_getstr(Table *t, TString *key);
LUAI_FUNC TValue *luaH_setstr(lua_State *L, Table *t, TString *key);
LUAI_FUNC const TValue *luaH_get(Table *t, const TValue *key);
LUAI_FUNC TValue *luaH_set(lua_State *L, Table *t, const TValue *key);
LUAI_FUNC Table *luaH_new(lua_State *L, int narray, int lnhash);
LUAI_FUNC void luaH_resizearray(lua_State *L, Table *t, int nasize);
LUAI_FUNC void luaH_free(lua_State *L, Table *t);
LUAI_FUNC int luaH_next(lua_State *L, Table *t, StkId key);
LUAI_FUNC int luaH_getn(Table *t);

/* the shared empty hash part, for the collector and tests */
LUAI_FUNC Node *luaH_dummynode(void);

#endif
