/*
** The global state shared by all threads of one script state, and the
** per-thread state. The main thread and the global state lie in one block.
*/
#ifndef lstate_h
#define lstate_h

#include "lua.h"

#include "lobject.h"
#include "ltm.h"
#include "lzio.h"

struct lua_longjmp; /* the protected-run record, private to ldo.cpp */

#define gt(L) (&L->l_gt)
#define registry(L) (&G(L)->l_registry)

/* slots above every frame's ceiling that code may fill without a check */
#define EXTRA_STACK 30
#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)

struct stringtable {
  GCObject **hash;
  lu_int32 nuse;
  int size;
};

/* one active call */
struct CallInfo {
  StkId base;
  StkId func;
  StkId top;
  const Instruction *savedpc;
  int nresults;
  int tailcalls;
};

#define curr_func(L) (clvalue(L->ci->func))
#define ci_func(ci) (clvalue((ci)->func))
#define f_isLua(ci) (!ci_func(ci)->c.isC)
#define isLua(ci) (ttisfunction((ci)->func) && f_isLua(ci))

struct global_State {
  stringtable strt;
  void *(*frealloc)(void *ud, void *ptr, size_t osize, size_t nsize);
  void *ud; /* always null */
  lu_byte currentwhite;
  lu_byte gcstate;
  int sweepstrgc;
  GCObject *rootgc;
  GCObject **sweepgc;
  GCObject *gray;
  GCObject *grayagain;
  GCObject *weak;
  GCObject *tmudata; /* the last of the circular list awaiting finalisation */
  Mbuffer buff; /* shared by the lexer and concatenation */
  lu_mem GCthreshold;
  lu_mem totalbytes; /* what the core asked for, not what the pool holds */
  lu_mem estimate;
  lu_mem gcdept;
  int gcpause;
  int gcstepmul;
  lua_CFunction panic;
  TValue l_registry;
  struct lua_State *mainthread;
  UpVal uvhead; /* ring of the open upvalues of all threads */
  struct Table *mt[NUM_TAGS];
  TString *tmname[TM_N];
  int cdepth; /* nested C-level calls and resumes over all threads */
};

struct lua_State {
  CommonHeader;
  lu_byte status;
  StkId top;
  StkId base;
  global_State *l_G;
  CallInfo *ci;
  const Instruction *savedpc;
  StkId stack_last; /* last usable slot; EXTRA_STACK more follow */
  StkId stack;
  CallInfo *end_ci;
  CallInfo *base_ci;
  int stacksize;
  int size_ci;
  unsigned short nCcalls;
  lu_byte hookmask;
  lu_byte allowhook;
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TValue l_gt;
  TValue env; /* scratch copy answered for LUA_ENVIRONINDEX */
  GCObject *openupval; /* this thread's open upvalues, highest slot first */
  GCObject *gclist;
  struct lua_longjmp *errorJmp;
  ptrdiff_t errfunc; /* stack offset of the error handler, 0 for none */
};

#define G(L) (L->l_G)

/* every collectable object, seen through its common header */
union GCObject {
  GCheader gch;
  union TString ts;
  union Udata u;
  union Closure cl;
  struct Table h;
  struct Proto p;
  struct UpVal uv;
  struct lua_State th;
};

#define rawgco2ts(o) check_exp((o)->gch.tt == LUA_TSTRING, &((o)->ts))
#define gco2ts(o) (&rawgco2ts(o)->tsv)
#define rawgco2u(o) check_exp((o)->gch.tt == LUA_TUSERDATA, &((o)->u))
#define gco2u(o) (&rawgco2u(o)->uv)
#define gco2cl(o) check_exp((o)->gch.tt == LUA_TFUNCTION, &((o)->cl))
#define gco2h(o) check_exp((o)->gch.tt == LUA_TTABLE, &((o)->h))
#define gco2p(o) check_exp((o)->gch.tt == LUA_TPROTO, &((o)->p))
#define gco2uv(o) check_exp((o)->gch.tt == LUA_TUPVAL, &((o)->uv))
#define ngcotouv(o) check_exp((o) == NULL || (o)->gch.tt == LUA_TUPVAL, &((o)->uv))
#define gco2th(o) check_exp((o)->gch.tt == LUA_TTHREAD, &((o)->th))

#define obj2gco(v) (cast(GCObject *, (v)))

LUAI_FUNC lua_State *luaE_newthread(lua_State *L);
LUAI_FUNC void luaE_freethread(lua_State *L, lua_State *L1);

#endif
