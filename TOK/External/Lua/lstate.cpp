/*
** Creating and closing states and threads. The main thread and the global
** state share one block taken straight from the script pool; nothing can be
** collected until the state is fully open (threshold 0 while opening).
*/
#include <cstddef>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "llex.h"
#include "lmem.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltlsf.h"
#include "ltm.h"

/* the main thread and the global state, allocated together */
struct LG {
  // The thread has to stay the first member: close_state hands L itself to frealloc with
  // sizeof(LG), so its address must be the address of the block.
  lua_State l;
  global_State g;
};

// Memory is taken through L, while the fields set are L1's; for the main thread both are the same.
// Each size is stored right after its array, so freestack has the right sizes even if the second
// allocation fails.
static void stack_init(lua_State *L1, lua_State *L) {
  L1->base_ci = luaM_newvector(L, BASIC_CI_SIZE, CallInfo);
  L1->ci = L1->base_ci;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci - 1;
  L1->stack = luaM_newvector(L, BASIC_STACK_SIZE + EXTRA_STACK, TValue);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  // Slot 0 holds a nil in place of a function for the base call, so base is slot 1 and the ceiling
  // is slot 1 + LUA_MINSTACK.
  L1->ci->func = L1->top;
  setnilvalue(L1->top++);
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
}

static void freestack(lua_State *L, lua_State *L1) {
  luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  luaM_freearray(L, L1->stack, L1->stacksize, TValue);
}

static void f_luaopen(lua_State *L, void *ud) {
  global_State *g = G(L);
  UNUSED(ud);
  stack_init(L, L);
  sethvalue(L, gt(L), luaH_new(L, 0, 2));
  sethvalue(L, registry(L), luaH_new(L, 0, 2));
  // The hash array must exist before the first string is made, since luaS_newlstr indexes it
  // without asking whether it is empty.
  luaS_resize(L, MINSTRTABSIZE);
  luaT_init(L);
  luaX_init(L);
  luaS_fix(luaS_newliteral(L, MEMERRMSG));
  luaS_fix(luaS_newliteral(L, ERRERRMSG)); /* reported after a failure, so made now */
  g->GCthreshold = 4 * g->totalbytes;
}

// Allocates nothing and so cannot fail. The null arrays with zero sizes let the state be torn down
// even when stack_init does not finish.
static void preinit_state(lua_State *L, global_State *g) {
  G(L) = g;
  L->stack = NULL;
  L->stacksize = 0;
  L->errorJmp = NULL;
  L->hook = NULL;
  L->hookmask = 0;
  L->basehookcount = 0;
  L->allowhook = 1;
  resethookcount(L);
  L->openupval = NULL;
  L->size_ci = 0;
  L->nCcalls = 0;
  L->status = 0;
  L->base_ci = L->ci = NULL;
  L->savedpc = NULL;
  L->errfunc = 0;
  setnilvalue(gt(L));
}

// Upvalues are closed while the stack still exists, and the block goes last because it holds g,
// which every earlier step uses.
static void close_state(lua_State *L) {
  global_State *g = G(L);
  luaF_close(L, L->stack);
  luaC_freeall(L);
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size, TString *);
  luaZ_freebuffer(L, &g->buff);
  freestack(L, L);
  (*g->frealloc)(g->ud, L, sizeof(LG), 0);
}

lua_State *luaE_newthread(lua_State *L) {
  lua_State *L1 = cast(lua_State *, luaM_malloc(L, sizeof(lua_State)));
  // Linked before its stack is made, so that the collector already owns L1 if stack_init raises a
  // memory error.
  luaC_link(L, obj2gco(L1), LUA_TTHREAD);
  preinit_state(L1, G(L));
  stack_init(L1, L);
  setobj2n(L, gt(L1), gt(L));
  L1->hookmask = L->hookmask;
  L1->basehookcount = L->basehookcount;
  L1->hook = L->hook;
  resethookcount(L1);
  return L1;
}

void luaE_freethread(lua_State *L, lua_State *L1) {
  luaF_close(L1, L1->stack);
  freestack(L, L1);
  luaM_freemem(L, L1, sizeof(lua_State));
}

lua_State *lua_newstate(void) {
  if (GetLuaPool() == nullptr && !CreateLuaPool(LUA_DEFAULTPOOLSIZE)) return NULL;
  void *block = LuaPoolAlloc(NULL, NULL, 0, sizeof(LG));
  if (block == NULL) return NULL;
  lua_State *L = &static_cast<LG *>(block)->l;
  global_State *g = &static_cast<LG *>(block)->g;
  L->next = NULL;
  L->tt = LUA_TTHREAD;
  g->currentwhite = bit2mask(WHITE0BIT, FIXEDBIT);
  L->marked = luaC_white(g);
  set2bits(L->marked, FIXEDBIT, SFIXEDBIT);
  preinit_state(L, g);
  g->frealloc = LuaPoolAlloc;
  g->ud = NULL;
  g->mainthread = L;
  g->uvhead.u.l.prev = &g->uvhead;
  g->uvhead.u.l.next = &g->uvhead;
  g->GCthreshold = 0;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = NULL;
  setnilvalue(registry(L));
  luaZ_initbuffer(L, &g->buff);
  g->panic = NULL;
  g->gcstate = GCSpause;
  g->rootgc = obj2gco(L);
  g->sweepstrgc = 0;
  g->sweepgc = &g->rootgc;
  g->gray = NULL;
  g->grayagain = NULL;
  g->weak = NULL;
  g->tmudata = NULL;
  // The block came straight from the pool, so it is counted by hand.
  g->totalbytes = sizeof(LG);
  g->estimate = 0;
  g->gcpause = LUAI_GCPAUSE;
  g->gcstepmul = LUAI_GCMUL;
  g->gcdept = 0;
  g->cdepth = 0;
  for (int i = 0; i < NUM_TAGS; i++) g->mt[i] = NULL;
  for (int i = 0; i < TM_N; i++) g->tmname[i] = NULL;
  // From here on allocations may raise errors, which need a protected call to land in.
  if (luaD_rawrunprotected(L, f_luaopen, NULL) != 0) {
    close_state(L);
    L = NULL;
  }
  return L;
}

static void callallgcTM(lua_State *L, void *ud) {
  UNUSED(ud);
  while (G(L)->tmudata) luaC_callGCTM(L);
}

void lua_close(lua_State *L) {
  L = G(L)->mainthread;
  luaF_close(L, L->stack);
  luaC_separateudata(L, 1);
  L->errfunc = 0;
  // An error in a finaliser lands here; the stack is reset to the base call and the remaining ones
  // run, until a pass ends without error.
  do {
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
    G(L)->cdepth = 0;
  } while (luaD_rawrunprotected(L, callallgcTM, NULL) != 0);
  close_state(L);
}
