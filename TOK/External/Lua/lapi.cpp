/*
** The C API. Every precondition is checked on every call; a failed check
** is a programming error of the caller and goes to the assertion report
** with its condition text, never to the script.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lapi.h"
#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"

void luaA_assertfail(const char *cond, const char *source, int line) {
  fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", cond, source, line);
  // abort need not flush open streams, so the message is pushed out first.
  fflush(stderr);
  abort();
}

// The text is passed separately because the condition may be a helper call; the report then shows
// the comparison it stands for.
#define api_check(L, cond, text) luai_apicheck(cond, text, "lapi")

/* n <= to - from, in bytes: the slot count would cost a division on every check */
static inline bool atMostSlots(ptrdiff_t n, const TValue *from, const TValue *to) {
  // The size is made signed before multiplying; as an unsigned value it would turn a negative n
  // into a huge one. With n = -1 the left side is just below zero and the check passes.
  return n * ptrdiff_t{sizeof(TValue)} <= reinterpret_cast<const char *>(to) - reinterpret_cast<const char *>(from);
}

#define api_checknelems(L, n) api_check(L, atMostSlots((n), L->base, L->top), "(" #n ") <= (L->top - L->base)")
#define api_checkvalidindex(L, i) api_check(L, (i) != luaO_nilobject, "(" #i ") != (&luaO_nilobject_)")
#define api_checktable(L, o) api_check(L, ttistable(o), "(((" #o ")->tt) == 5)")
// Callers write the slot at top first and then count it here, so the check guards the frame's
// ceiling and not the write itself.
#define api_incr_top(L) { api_check(L, L->top < L->ci->top, "L->top < L->ci->top"); L->top++; }

// A call with LUA_MULTRET may leave more results than the frame had reserved; its ceiling is
// raised so that later checks hold.
#define adjustresults(L, nres) { if (nres == LUA_MULTRET && L->top >= L->ci->top) L->ci->top = L->top; }

#define checkresults(L, na, nr) \
  api_check(L, (nr) == LUA_MULTRET || atMostSlots((nr) - (na), L->top, L->ci->top), \
            "(nresults) == (-1) || (L->ci->top - L->top >= (nresults) - (nargs))")

// Positive indices count from base, negative ones from top, and those at or below
// LUA_REGISTRYINDEX name special places. An empty position gives the shared luaO_nilobject, which
// must not be written; callers that store something test for it with api_checkvalidindex.
static inline TValue *index2adr(lua_State *L, int idx) {
  if (idx > 0) {
    TValue *o = L->base + (idx - 1);
    /* o < ci->top says idx <= ci->top - base without the division */
    api_check(L, o < L->ci->top, "idx <= L->ci->top - L->base");
    // With three values on the stack, index 3 is base + 2, while index 4 is base + 3, which equals
    // top and so holds no value.
    if (o >= L->top) return cast(TValue *, luaO_nilobject);
    return o;
  }
  if (idx > LUA_REGISTRYINDEX) {
    api_check(L, idx != 0 && atMostSlots(-idx, L->base, L->top), "idx != 0 && -idx <= L->top - L->base");
    return L->top + idx;
  }
  switch (idx) { /* the registry, environment and globals have indices of their own */
    case LUA_REGISTRYINDEX: return registry(L);
    case LUA_GLOBALSINDEX: return gt(L);
    default: {
      if (!ttisfunction(L->ci->func)) return cast(TValue *, luaO_nilobject); /* no running function */
      Closure *func = curr_func(L);
      if (idx == LUA_ENVIRONINDEX) {
        // A closure keeps its environment as a bare table pointer, so a value is built in L->env
        // for the caller to read. Writing through this address would not reach the closure, which
        // is why lua_replace treats this index apart.
        sethvalue(L, &L->env, func->c.env);
        return &L->env;
      }
      // Upvalue indices lie below the globals index: LUA_GLOBALSINDEX - 2 becomes 2 here and
      // selects upvalue[1].
      idx = LUA_GLOBALSINDEX - idx;
      return (idx <= func->c.nupvalues) ? &func->c.upvalue[idx - 1] : cast(TValue *, luaO_nilobject);
    }
  }
}

// At the base level no function is running, so new closures and userdata take the thread's globals
// as their environment.
static Table *getcurrenv(lua_State *L) {
  if (L->ci == L->base_ci)
    return hvalue(gt(L));
  return curr_func(L)->c.env;
}

void luaA_pushobject(lua_State *L, const TValue *o) {
  setobj2s(L, L->top, o);
  api_incr_top(L);
}

// Has the signature luaD_rawrunprotected expects; the size arrives through the untyped pointer.
static void growstack(lua_State *L, void *ud) {
  int size = *static_cast<int *>(ud);
  luaD_checkstack(L, size);
}

/* answers 0 instead of raising, also when the pool has no room for the stack */
LUA_API int lua_checkstack(lua_State *L, int size) {
  if ((L->top - L->base) + size > LUAI_MAXCSTACK) return 0;
  if (size > 0) {
    /* the protected run only when the stack must grow: hosts ask on every call */
    bool bRoom = reinterpret_cast<char *>(L->stack_last) - reinterpret_cast<char *>(L->top) > size * int{sizeof(TValue)};
    // Growing may raise a memory error, which would otherwise leave through the host's frames;
    // here it becomes the answer 0.
    if (!bRoom && luaD_rawrunprotected(L, growstack, &size) != 0) return 0;
    // The stack having room is not enough, because api_incr_top compares with the frame's ceiling.
    // It is only ever raised, so an earlier larger request stays valid.
    if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  }
  return 1;
}

LUA_API void lua_xmove(lua_State *from, lua_State *to, int n) {
  if (from == to) return;
  api_check(from, atMostSlots(n, from->base, from->top), "(n) <= (from->top - from->base)");
  // Both threads must share one global state, since the moved objects belong to its collector.
  api_check(from, G(from) == G(to), "(from->l_G) == (to->l_G)");
  api_check(from, atMostSlots(n, to->top, to->ci->top), "to->ci->top - to->top >= n");
  // Lowering top leaves the values in their slots, so the loop can still read them from the new
  // top upwards and keep their order.
  from->top -= n;
  for (int i = 0; i < n; i++) {
    setobj2s(to, to->top, from->top + i);
    to->top++;
  }
}

LUA_API lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

LUA_API lua_State *lua_newthread(lua_State *L) {
  // The collector gets its turn before the object exists. A new object is reachable from nowhere
  // until it is on the stack, so a collection between creating and pushing it could free it. The
  // other creating functions keep the same order.
  luaC_checkGC(L);
  lua_State *L1 = luaE_newthread(L);
  setthvalue(L, L->top, L1);
  api_incr_top(L);
  return L1;
}

LUA_API int lua_gettop(lua_State *L) { return cast_int(L->top - L->base); }

// A non-negative index sets the height and fills new slots with nil, because slots above top may
// hold stale values. A negative one is relative: -1 changes nothing and -2 adds -1 to top,
// dropping one value.
LUA_API void lua_settop(lua_State *L, int idx) {
  if (idx >= 0) {
    api_check(L, atMostSlots(idx, L->base, L->stack_last), "idx <= L->stack_last - L->base");
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    api_check(L, atMostSlots(-(idx + 1), L->base, L->top), "-(idx+1) <= (L->top - L->base)");
    L->top += idx + 1;
  }
}

LUA_API void lua_remove(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  api_checkvalidindex(L, p);
  while (++p < L->top) setobjs2s(L, p - 1, p);
  L->top--;
}

LUA_API void lua_insert(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  api_checkvalidindex(L, p);
  // The slot at top serves as scratch space. For a, b, c and index 1 the values shift to a, a, b,
  // c, and the c now at top is then copied down, giving c, a, b.
  for (StkId q = L->top; q > p; q--) setobjs2s(L, q, q - 1);
  setobjs2s(L, p, L->top);
}

LUA_API void lua_replace(lua_State *L, int idx) {
  // The base level has no running closure whose environment could be replaced.
  if (idx == LUA_ENVIRONINDEX && L->ci == L->base_ci) luaG_runerror(L, "no calling environment");
  api_checknelems(L, 1);
  StkId o = index2adr(L, idx);
  api_checkvalidindex(L, o);
  if (idx == LUA_ENVIRONINDEX) {
    Closure *func = curr_func(L);
    api_checktable(L, L->top - 1);
    func->c.env = hvalue(L->top - 1);
    // The collector works in steps and may already have finished with this closure; the barrier
    // tells it about the new reference.
    luaC_barrier(L, func, L->top - 1);
  } else {
    setobj(L, o, L->top - 1);
    // Indices below the globals index are upvalues, which live in the closure and need the
    // barrier; plain stack slots do not.
    if (idx < LUA_GLOBALSINDEX)
      luaC_barrier(L, curr_func(L), L->top - 1);
  }
  L->top--;
}

LUA_API void lua_pushvalue(lua_State *L, int idx) {
  setobj2s(L, L->top, index2adr(L, idx));
  api_incr_top(L);
}

LUA_API int lua_type(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  // The address tells an empty position from a stored nil: the first gives LUA_TNONE, the second
  // LUA_TNIL.
  return (o == luaO_nilobject) ? LUA_TNONE : ttype(o);
}

LUA_API const char *lua_typename(lua_State *L, int t) {
  UNUSED(L);
  // LUA_TNONE is -1 and would index before the start of the name table.
  return (t == LUA_TNONE) ? "no value" : luaT_typenames[t];
}

LUA_API int lua_iscfunction(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return iscfunction(o);
}

LUA_API int lua_isnumber(lua_State *L, int idx) {
  TValue n;
  const TValue *o = index2adr(L, idx);
  // A string that reads as a number also passes. The conversion goes into the local n, so the
  // stack value keeps its type.
  return tonumber(o, &n);
}

LUA_API int lua_isstring(lua_State *L, int idx) {
  int t = lua_type(L, idx);
  return (t == LUA_TSTRING || t == LUA_TNUMBER);
}

LUA_API int lua_isuserdata(lua_State *L, int idx) {
  const TValue *o = index2adr(L, idx);
  return (ttisuserdata(o) || ttislightuserdata(o));
}

LUA_API int lua_rawequal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  // An empty position equals nothing, not even another empty position.
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : luaO_rawequalObj(o1, o2);
}

LUA_API int lua_equal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  // Unlike lua_rawequal, this comparison may run a metamethod and so may raise an error.
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : equalobj(L, o1, o2);
}

LUA_API int lua_lessthan(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : luaV_lessthan(L, o1, o2);
}

LUA_API lua_Number lua_tonumber(lua_State *L, int idx) {
  TValue n;
  const TValue *o = index2adr(L, idx);
  // For a numeric string the tonumber macro points o at the converted copy in n, so nvalue reads
  // the right value in both cases.
  if (tonumber(o, &n)) return nvalue(o);
  // A failed conversion looks the same as a real 0; lua_isnumber tells them apart.
  return 0;
}

LUA_API lua_Integer lua_tointeger(lua_State *L, int idx) { return lua_tonumber(L, idx); }

LUA_API int lua_toboolean(lua_State *L, int idx) {
  const TValue *o = index2adr(L, idx);
  return !l_isfalse(o);
}

LUA_API const char *lua_tolstring(lua_State *L, int idx, size_t *len) {
  StkId o = index2adr(L, idx);
  if (!ttisstring(o)) {
    // A number is converted in place, so the slot holds a string afterwards. Doing this to a key
    // during a lua_next traversal would make the next lookup fail or go astray.
    if (!luaV_tostring(L, o)) {
      if (len != NULL) *len = 0;
      return NULL;
    }
    luaC_checkGC(L);
    // A collection can move the stack, so the old address may be stale and the index is resolved
    // again.
    o = index2adr(L, idx);
  }
  if (len != NULL) *len = tsvalue(o)->len;
  return svalue(o);
}

LUA_API size_t lua_objlen(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    case LUA_TSTRING: return tsvalue(o)->len;
    case LUA_TUSERDATA: return uvalue(o)->len;
    case LUA_TTABLE: return size_t(luaH_getn(hvalue(o)));
    // This also converts in place: the number 12 becomes the string "12" and the result is 2.
    case LUA_TNUMBER: return luaV_tostring(L, o) ? tsvalue(o)->len : 0;
    default: return 0;
  }
}

LUA_API lua_CFunction lua_tocfunction(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (!iscfunction(o)) ? NULL : clvalue(o)->c.f;
}

LUA_API void *lua_touserdata(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    // The user's block starts right after the header, and adding 1 to the header pointer steps
    // over it.
    case LUA_TUSERDATA: return (rawuvalue(o) + 1);
    case LUA_TLIGHTUSERDATA: return pvalue(o);
    default: return NULL;
  }
}

LUA_API lua_State *lua_tothread(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (!ttisthread(o)) ? NULL : thvalue(o);
}

LUA_API const void *lua_topointer(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    case LUA_TTABLE: return hvalue(o);
    case LUA_TFUNCTION: return clvalue(o);
    case LUA_TTHREAD: return thvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: return lua_touserdata(L, idx);
    default: return NULL;
  }
}

LUA_API void lua_pushnil(lua_State *L) {
  setnilvalue(L->top);
  api_incr_top(L);
}

LUA_API void lua_pushnumber(lua_State *L, lua_Number n) {
  setnvalue(L->top, n);
  api_incr_top(L);
}

LUA_API void lua_pushinteger(lua_State *L, lua_Integer n) { lua_pushnumber(L, n); }

LUA_API void lua_pushlstring(lua_State *L, const char *s, size_t len) {
  luaC_checkGC(L);
  setsvalue2s(L, L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

LUA_API void lua_pushstring(lua_State *L, const char *s) {
  // A null pointer pushes nil, so one value is pushed in either case.
  if (s == NULL) lua_pushnil(L);
  else lua_pushlstring(L, s, strlen(s));
}

LUA_API const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  luaC_checkGC(L);
  return luaO_pushvfstring(L, fmt, argp);
}

LUA_API const char *lua_pushfstring(lua_State *L, const char *fmt, ...) {
  luaC_checkGC(L);
  va_list argp;
  va_start(argp, fmt);
  const char *ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

LUA_API void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  api_checknelems(L, n);
  Closure *cl = luaF_newCclosure(L, n, getcurrenv(L));
  cl->c.f = fn;
  // The n values leave the stack but stay readable above top. With n = 2 the loop copies top + 1
  // to upvalue[1], then top + 0 to upvalue[0], and the closure takes the slot of the first.
  L->top -= n;
  while (n--) setobj2n(L, &cl->c.upvalue[n], L->top + n);
  setclvalue(L, L->top, cl);
  api_incr_top(L);
}

LUA_API void lua_pushboolean(lua_State *L, int b) {
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

LUA_API void lua_pushlightuserdata(lua_State *L, void *p) {
  setpvalue(L->top, p);
  api_incr_top(L);
}

LUA_API int lua_pushthread(lua_State *L) {
  setthvalue(L, L->top, L);
  api_incr_top(L);
  // Tells the caller whether this is the main thread, besides pushing it.
  return (G(L)->mainthread == L);
}

LUA_API void lua_gettable(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  api_checkvalidindex(L, t);
  // The result overwrites the key, so the stack height does not change.
  luaV_gettable(L, t, L->top - 1, L->top - 1);
}

LUA_API void lua_getfield(lua_State *L, int idx, const char *k) {
  StkId t = index2adr(L, idx);
  api_checkvalidindex(L, t);
  TValue key;
  setsvalue(L, &key, luaS_new(L, k));
  // The result goes to the free slot at top, which is counted only afterwards.
  luaV_gettable(L, t, &key, L->top);
  api_incr_top(L);
}

LUA_API void lua_rawget(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  setobj2s(L, L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

LUA_API void lua_rawgeti(lua_State *L, int idx, int n) {
  StkId o = index2adr(L, idx);
  api_checktable(L, o);
  Table *t = hvalue(o);
  // The array part is tried first; NULL means that n lies outside it and the hash part has to be
  // searched.
  const TValue *v = luaH_arrayslot(t, n);
  if (v == NULL) v = luaH_getnum(t, n);
  setobj2s(L, L->top, v);
  api_incr_top(L);
}

/* t[key] for the keys of slots, which are nearly always strings */
static const TValue *rawgetkey(Table *t, const TValue *key) {
  return ttisstring(key) ? luaH_getstr(t, rawtsvalue(key)) : luaH_get(t, key);
}

/* the registry's entry at an integer key the host keeps for itself */
static const TValue *registryslot(lua_State *L, int slot) {
  Table *reg = hvalue(registry(L));
  const TValue *v = luaH_arrayslot(reg, slot);
  return v ? v : luaH_getnum(reg, slot);
}

LUA_API int lua_rawgetslot(lua_State *L, int idx, int keyslot) {
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  const TValue *key = registryslot(L, keyslot);
  setobj2s(L, L->top, rawgetkey(hvalue(t), key));
  api_incr_top(L);
  // LUA_TNONE means the registry slot holds no key, LUA_TNIL that the key exists but the table has
  // no such field. A nil is pushed in both cases.
  return ttisnil(key) ? LUA_TNONE : ttype(L->top - 1);
}

LUA_API void lua_setslot(lua_State *L, int slot) {
  api_checknelems(L, 1);
  api_check(L, slot >= 1, "slot >= 1");
  Table *reg = hvalue(registry(L));
  // The array part grows first so that the direct store below is in range: slot 5 with a size of 3
  // resizes it to 5 and writes array[4].
  if (slot > reg->sizearray) luaH_resizearray(L, reg, slot);
  setobj2t(L, &reg->array[slot - 1], L->top - 1);
  luaC_barriert(L, reg, L->top - 1);
  L->top--;
}

// With two key slots and i = 3 this reads t[key1][key2][3] without metamethods. One value is
// pushed on every way out.
LUA_API int lua_rawgetslotpathi(lua_State *L, int idx, const int *keyslots, int n, int i) {
  const TValue *v = index2adr(L, idx);
  for (int k = 0; k < n; k++) {
    const TValue *key = registryslot(L, keyslots[k]);
    if (ttisnil(key)) {
      setnilvalue(L->top);
      api_incr_top(L);
      return LUA_TNONE;
    }
    // A step through something that is not a table gives nil instead of an error. The loop goes
    // on, so a missing key further along still yields LUA_TNONE.
    v = ttistable(v) ? rawgetkey(hvalue(v), key) : luaO_nilobject;
  }
  if (!ttistable(v)) v = luaO_nilobject;
  else {
    const TValue *slot = luaH_arrayslot(hvalue(v), i);
    v = slot ? slot : luaH_getnum(hvalue(v), i);
  }
  setobj2s(L, L->top, v);
  api_incr_top(L);
  return ttype(v);
}

LUA_API int lua_rawgetmember(lua_State *L, int idx, int keyslot) {
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  const TValue *key = registryslot(L, keyslot);
  const TValue *v = luaO_nilobject;
  if (!ttisnil(key)) {
    v = rawgetkey(hvalue(t), key);
    Table *mt = hvalue(t)->metatable;
    // The metatable itself is searched, one level deep; its __index is not followed.
    if (ttisnil(v) && mt) v = rawgetkey(mt, key);
  }
  setobj2s(L, L->top, v);
  api_incr_top(L);
  return ttisnil(key) ? LUA_TNONE : ttype(v);
}

LUA_API int lua_rawgetslots(lua_State *L, int idx, const int *keyslots, int n) {
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  // Room for the whole batch is checked once, as the loop writes above top without counting each
  // slot.
  api_check(L, n >= 0 && atMostSlots(n, L->top, L->ci->top), "n >= 0 && n <= L->ci->top - L->top");
  const StkId first = L->top;
  for (int k = 0; k < n; k++) {
    const TValue *key = registryslot(L, keyslots[k]);
    if (ttisnil(key)) {
      // A missing key discards the values fetched so far and leaves a single nil. LUA_TNONE is
      // negative and cannot be mistaken for the count n.
      setnilvalue(first);
      L->top = first + 1;
      return LUA_TNONE;
    }
    setobj2s(L, first + k, rawgetkey(hvalue(t), key));
  }
  L->top = first + n;
  return n;
}

LUA_API void *lua_rawgetudata(lua_State *L, int idx, int keyslot, int mtslot) {
  const TValue *t = index2adr(L, idx);
  if (!ttistable(t)) return NULL;
  const TValue *key = registryslot(L, keyslot);
  if (ttisnil(key)) return NULL;
  const TValue *v = rawgetkey(hvalue(t), key);
  if (!ttisuserdata(v)) return NULL;
  const TValue *mt = registryslot(L, mtslot);
  // The metatable must be the very table in mtslot; one that merely inherits from it does not
  // match. Nothing is pushed, so the pointer lasts only while the userdata is referenced
  // elsewhere.
  if (!ttistable(mt) || uvalue(v)->metatable != hvalue(mt)) return NULL;
  return rawuvalue(v) + 1;
}

bool luaA_arraymove(lua_State *L, int idx, int from, int to, int n) {
  StkId o = index2adr(L, idx);
  api_checktable(L, o);
  Table *t = hvalue(o);
  // The sum is done in 64 bits so that large arguments cannot overflow. With a size of 8, moving 7
  // values fits from position 2 (1 + 7 = 8) but not from 3.
  auto inArray = [t, n](int first) { return first >= 1 && int64_t{first} - 1 + n <= t->sizearray; };
  if (n <= 0 || !inArray(from) || !inArray(to)) return false;
  // The ranges may overlap, which memmove allows. The values stay within one table, so it gains no
  // reference it did not already hold.
  memmove(&t->array[to - 1], &t->array[from - 1], sizeof(TValue) * static_cast<size_t>(n));
  return true;
}

LUA_API void lua_createtable(lua_State *L, int narray, int nrec) {
  luaC_checkGC(L);
  sethvalue(L, L->top, luaH_new(L, narray, nrec));
  api_incr_top(L);
}

LUA_API int lua_getmetatable(lua_State *L, int objindex) {
  const TValue *obj = index2adr(L, objindex);
  Table *mt;
  switch (ttype(obj)) {
    case LUA_TTABLE: mt = hvalue(obj)->metatable; break;
    case LUA_TUSERDATA: mt = uvalue(obj)->metatable; break;
    // Other types share one metatable per type.
    default: mt = G(L)->mt[ttype(obj)]; break;
  }
  // Nothing is pushed in this case, so the caller must not pop.
  if (mt == NULL) return 0;
  sethvalue(L, L->top, mt);
  api_incr_top(L);
  return 1;
}

LUA_API void lua_getfenv(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  api_checkvalidindex(L, o);
  switch (ttype(o)) {
    case LUA_TFUNCTION: sethvalue(L, L->top, clvalue(o)->c.env); break;
    case LUA_TUSERDATA: sethvalue(L, L->top, uvalue(o)->env); break;
    // A thread's environment is its table of globals.
    case LUA_TTHREAD: setobj2s(L, L->top, gt(thvalue(o))); break;
    default: setnilvalue(L->top); break;
  }
  api_incr_top(L);
}

LUA_API void lua_settable(lua_State *L, int idx) {
  api_checknelems(L, 2);
  StkId t = index2adr(L, idx);
  api_checkvalidindex(L, t);
  // May run a metamethod, so key and value stay on the stack until it returns.
  luaV_settable(L, t, L->top - 2, L->top - 1);
  L->top -= 2;
}

LUA_API void lua_setfield(lua_State *L, int idx, const char *k) {
  api_checknelems(L, 1);
  StkId t = index2adr(L, idx);
  api_checkvalidindex(L, t);
  TValue key;
  setsvalue(L, &key, luaS_new(L, k));
  luaV_settable(L, t, &key, L->top - 1);
  L->top--;
}

LUA_API void lua_rawset(lua_State *L, int idx) {
  api_checknelems(L, 2);
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  // luaH_set finds or creates the slot for the key, and the value is stored through the returned
  // address.
  setobj2t(L, luaH_set(L, hvalue(t), L->top - 2), L->top - 1);
  luaC_barriert(L, hvalue(t), L->top - 1);
  L->top -= 2;
}

LUA_API void lua_rawseti(lua_State *L, int idx, int n) {
  api_checknelems(L, 1);
  StkId o = index2adr(L, idx);
  api_checktable(L, o);
  Table *t = hvalue(o);
  TValue *slot = luaH_arrayslot(t, n);
  if (slot == NULL) slot = luaH_setnum(L, t, n);
  setobj2t(L, slot, L->top - 1);
  luaC_barriert(L, t, L->top - 1);
  L->top--;
}

LUA_API int lua_setmetatable(lua_State *L, int objindex) {
  api_checknelems(L, 1);
  TValue *obj = index2adr(L, objindex);
  api_checkvalidindex(L, obj);
  Table *mt;
  if (ttisnil(L->top - 1)) {
    mt = NULL;
  } else {
    api_checktable(L, L->top - 1);
    mt = hvalue(L->top - 1);
  }
  switch (ttype(obj)) {
    case LUA_TTABLE: {
      hvalue(obj)->metatable = mt;
      // Tables and userdata use different barriers, and removing a metatable needs none because no
      // reference is added.
      if (mt) luaC_objbarriert(L, hvalue(obj), mt);
      break;
    }
    case LUA_TUSERDATA: {
      uvalue(obj)->metatable = mt;
      if (mt) luaC_objbarrier(L, rawuvalue(obj), mt);
      break;
    }
    default: {
      // This reaches beyond the one value: a metatable set through a number applies to all
      // numbers.
      G(L)->mt[ttype(obj)] = mt;
      break;
    }
  }
  L->top--;
  return 1;
}

LUA_API int lua_setfenv(lua_State *L, int idx) {
  int res = 1;
  api_checknelems(L, 1);
  StkId o = index2adr(L, idx);
  api_checkvalidindex(L, o);
  api_checktable(L, L->top - 1);
  switch (ttype(o)) {
    case LUA_TFUNCTION: clvalue(o)->c.env = hvalue(L->top - 1); break;
    case LUA_TUSERDATA: uvalue(o)->env = hvalue(L->top - 1); break;
    case LUA_TTHREAD: sethvalue(L, gt(thvalue(o)), hvalue(L->top - 1)); break;
    default: res = 0; break;
  }
  // Skipped when res is 0, since the value may then be a plain number or boolean with no object
  // behind it. The argument is popped either way.
  if (res) luaC_objbarrier(L, gcvalue(o), hvalue(L->top - 1));
  L->top--;
  return res;
}

LUA_API void lua_call(lua_State *L, int nargs, int nresults) {
  api_checknelems(L, nargs+1);
  checkresults(L, nargs, nresults);
  // The function lies below its arguments: with two of them it is at top - 3.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
  adjustresults(L, nresults);
}

// Carries the call's arguments through the single untyped pointer that a protected run passes on.
struct CallS {
  StkId func;
  int nresults;
};

static void f_call(lua_State *L, void *ud) {
  struct CallS *c = cast(struct CallS *, ud);
  luaD_call(L, c->func, c->nresults);
}

LUA_API int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc) {
  api_checknelems(L, nargs+1);
  checkresults(L, nargs, nresults);
  ptrdiff_t func;
  if (errfunc == 0) {
    func = 0;
  } else {
    StkId o = index2adr(L, errfunc);
    api_checkvalidindex(L, o);
    // The handler is kept as an offset from the stack's start because the stack may move during
    // the call; 0 stands for no handler.
    func = savestack(L, o);
  }
  struct CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  // The function's own offset is the height to return to, so after an error the message replaces
  // the function and its arguments.
  int status = luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
  adjustresults(L, nresults);
  return status;
}

struct CCallS {
  lua_CFunction func;
  void *ud;
};

static void f_Ccall(lua_State *L, void *ud) {
  struct CCallS *c = cast(struct CCallS *, ud);
  // The closure is created inside the protected run, so running out of memory here also ends as a
  // status for lua_cpcall.
  Closure *cl = luaF_newCclosure(L, 0, getcurrenv(L));
  cl->c.f = c->func;
  setclvalue(L, L->top, cl);
  api_incr_top(L);
  setpvalue(L->top, c->ud);
  api_incr_top(L);
  // The function receives ud as its one argument, and its results are dropped.
  luaD_call(L, L->top - 2, 0);
}

LUA_API int lua_cpcall(lua_State *L, lua_CFunction func, void *ud) {
  struct CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

LUA_API int lua_load(lua_State *L, lua_Reader reader, void *data, const char *chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(L, &z, reader, data);
  return luaD_protectedparser(L, &z, chunkname);
}

LUA_API int lua_dump(lua_State *L, lua_Writer writer, void *data) {
  api_checknelems(L, 1);
  TValue *o = L->top - 1;
  if (isLfunction(o)) return luaU_dump(L, clvalue(o)->l.p, writer, data);
  // C functions and other values cannot be dumped and give 1. The function stays on the stack.
  return 1;
}

LUA_API int lua_status(lua_State *L) { return L->status; }

LUA_API int lua_gc(lua_State *L, int what, int data) {
  int res = 0;
  global_State *g = G(L);
  switch (what) {
    case LUA_GCSTOP: {
      // Automatic collection starts once totalbytes reaches the threshold, so a value this high
      // holds it off.
      g->GCthreshold = lu_mem(0xFFFFFFFDu);
      break;
    }
    case LUA_GCRESTART: {
      // With the threshold at the current total, the next check starts a step.
      g->GCthreshold = g->totalbytes;
      break;
    }
    case LUA_GCCOLLECT: {
      luaC_fullgc(L);
      break;
    }
    case LUA_GCCOUNT: {
      // Whole kilobytes here and the remaining bytes below: a total of 5000 gives 4 and 904.
      res = cast_int(g->totalbytes >> 10);
      break;
    }
    case LUA_GCCOUNTB: {
      res = cast_int(g->totalbytes & 0x3ff);
      break;
    }
    case LUA_GCSTEP: {
      lu_mem a = (cast(lu_mem, lu_int32(data)) << 10);
      // data counts kilobytes. At a total of 100 KB, data 8 sets the threshold to 92 KB, and steps
      // run until it passes the total. The test keeps the unsigned subtraction from wrapping.
      if (a <= g->totalbytes) g->GCthreshold = g->totalbytes - a;
      else g->GCthreshold = 0;
      while (g->GCthreshold <= g->totalbytes) {
        luaC_step(L);
        // Back in the pause state a cycle is complete, which is reported as 1.
        if (g->gcstate == GCSpause) {
          res = 1;
          break;
        }
      }
      break;
    }
    case LUA_GCSETPAUSE: {
      res = g->gcpause;
      g->gcpause = data;
      break;
    }
    case LUA_GCSETSTEPMUL: {
      res = g->gcstepmul;
      g->gcstepmul = data;
      break;
    }
    default: res = -1;
  }
  return res;
}

LUA_API int lua_error(lua_State *L) {
  api_checknelems(L, 1);
  // Does not return: control jumps to the nearest protected call, so no return value follows.
  luaG_errormsg(L);
}

LUA_API int lua_next(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  api_checktable(L, t);
  // Starts from the key at the top, nil for the first call. The next key replaces it and the value
  // goes one slot above, which is then counted; at the end the key is popped.
  int more = luaH_next(L, hvalue(t), L->top - 1);
  if (more) {
    api_incr_top(L);
  } else {
    L->top -= 1;
  }
  return more;
}

LUA_API void lua_concat(lua_State *L, int n) {
  api_checknelems(L, n);
  if (n >= 2) {
    luaC_checkGC(L);
    luaV_concat(L, n, cast_int(L->top - L->base) - 1);
    // The result sits in the first operand's slot, so with n = 3 top drops by 2. A single value
    // falls through both branches and stays unchanged.
    L->top -= (n - 1);
  } else if (n == 0) {
    setsvalue2s(L, L->top, luaS_newlstr(L, "", 0));
    api_incr_top(L);
  }
}

LUA_API void *lua_newuserdata(lua_State *L, size_t size) {
  luaC_checkGC(L);
  Udata *u = luaS_newudata(L, size, getcurrenv(L));
  setuvalue(L, L->top, u);
  api_incr_top(L);
  return u + 1;
}

LUA_API void *lua_newuserdataslot(lua_State *L, size_t size, int mtslot) {
  luaC_checkGC(L);
  Udata *u = luaS_newudata(L, size, getcurrenv(L));
  const TValue *mt = registryslot(L, mtslot);
  // If the registry slot holds no table, the userdata is still created, just without a metatable.
  if (ttistable(mt)) {
    u->uv.metatable = hvalue(mt);
    luaC_objbarrier(L, u, hvalue(mt));
  }
  setuvalue(L, L->top, u);
  api_incr_top(L);
  return u + 1;
}

static const char *aux_upvalue(StkId fi, int n, TValue **val) {
  if (!ttisfunction(fi)) return NULL;
  Closure *f = clvalue(fi);
  // A C closure holds its upvalues itself, while a Lua closure reaches them through separate
  // objects whose v points at the current value.
  if (f->c.isC) {
    if (!(1 <= n && n <= f->c.nupvalues)) return NULL;
    *val = &f->c.upvalue[n - 1];
    return "";
  }
  Proto *p = f->l.p;
  // Names come from the prototype's debug data. A stripped chunk has none, so sizeupvalues is 0
  // and the lookup fails instead of reading past the array.
  if (!(1 <= n && n <= p->sizeupvalues && n <= f->l.nupvalues)) return NULL;
  *val = f->l.upvals[n - 1]->v;
  return getstr(p->upvalues[n - 1]);
}

LUA_API const char *lua_getupvalue(lua_State *L, int funcindex, int n) {
  TValue *val = NULL;
  const char *name = aux_upvalue(index2adr(L, funcindex), n, &val);
  // Without a name nothing is pushed.
  if (name) {
    setobj2s(L, L->top, val);
    api_incr_top(L);
  }
  return name;
}

LUA_API const char *lua_setupvalue(lua_State *L, int funcindex, int n) {
  TValue *val = NULL;
  StkId fi = index2adr(L, funcindex);
  api_checknelems(L, 1);
  const char *name = aux_upvalue(fi, n, &val);
  if (name) {
    // The popped slot keeps its value long enough for the copy and the barrier below. When no
    // upvalue is found, the value stays on the stack.
    L->top--;
    setobj(L, val, L->top);
    luaC_barrier(L, clvalue(fi), L->top);
  }
  return name;
}
