/*
** Metamethod names and lookup. The first five events are cached per
** metatable as "absent" bits, so the common case costs one bit test.
*/
#ifndef ltm_h
#define ltm_h

#include "lobject.h"

/* keep the order: it is the bit of the absence cache and the name's index */
enum TMS {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ, /* the events up to here have the absence cache */
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_MOD,
  TM_POW,
  TM_UNM,
  TM_LEN,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N
};

#define gfasttm(g, et, e) ((et) == NULL ? NULL : ((et)->flags & (1u << (e))) ? NULL : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

LUAI_DATA const char *const luaT_typenames[];

LUAI_FUNC const TValue *luaT_gettm(Table *events, TMS event, TString *ename);
LUAI_FUNC const TValue *luaT_gettmbyobj(lua_State *L, const TValue *o, TMS event);
LUAI_FUNC void luaT_init(lua_State *L);

#endif
