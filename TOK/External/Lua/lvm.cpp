/*
** The register machine. Arithmetic on two numbers, comparisons of numbers
** and table reads that hit stay inside the loop; everything else goes
** through the general operations with metamethods. Calls between script
** functions continue in the same activation (goto reentry), so script
** recursion never deepens the C stack.
*/
#include <cstdint>
#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lvm.h"

/* __index and __newindex may lead from table to table; a chain this long is taken for a cycle */
#define MAXTAGLOOP 100

// Answers either obj itself or n, so callers must read the number through the returned pointer. A
// string converts only when luaO_str2d accepts it. On NULL nothing has been written to n.
const TValue *luaV_tonumber(const TValue *obj, TValue *n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  return NULL;
}

// Rewrites the number in its own stack slot as a string. A string argument also answers 0 here, so
// 0 means "not a number", not "has no text form".
int luaV_tostring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[LUAI_MAXNUMBER2STR];
  int len = luaO_num2str(s, nvalue(obj));
  setsvalue2s(L, obj, luaS_newlstr(L, s, size_t(len)));
  return 1;
}

static void traceexec(lua_State *L, const Instruction *pc) {
  lu_byte mask = L->hookmask;
  // Read before savedpc is overwritten, because the line test below compares the previous position
  // with the new one.
  const Instruction *oldpc = L->savedpc;
  L->savedpc = pc;
  if ((mask & LUA_MASKCOUNT) && L->hookcount == 0) {
    resethookcount(L);
    luaD_callhook(L, LUA_HOOKCOUNT, -1);
  }
  if (mask & LUA_MASKLINE) {
    Proto *p = ci_func(L->ci)->l.p;
    int npc = pcRel(pc, p);
    int newline = getfuncline(p, npc);
    // A line event is due on entering a function, on a backward jump and on a change of line. The
    // pc <= oldpc test makes a loop written on one line report that line again on every pass.
    if (npc == 0 || pc <= oldpc || newline != getfuncline(p, pcRel(oldpc, p)))
      luaD_callhook(L, LUA_HOOKLINE, newline);
  }
}

static void callTMres(lua_State *L, StkId res, const TValue *f, const TValue *p1, const TValue *p2) {
  // The call may reallocate the stack, so the target slot is kept as an offset and turned back
  // into a pointer afterwards.
  ptrdiff_t result = savestack(L, res);
  // The function and operands are copied before luaD_checkstack, since p1 and p2 may point into
  // the stack that the check can move. The writes therefore rely on spare slots above the top.
  setobj2s(L, L->top, f);
  setobj2s(L, L->top + 1, p1);
  setobj2s(L, L->top + 2, p2);
  luaD_checkstack(L, 3);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  res = restorestack(L, result);
  L->top--;
  setobjs2s(L, res, L->top);
}

// The form for __newindex: four slots are pushed and no result is wanted, so no stack position has
// to survive the call.
static void callTM(lua_State *L, const TValue *f, const TValue *p1, const TValue *p2, const TValue *p3) {
  setobj2s(L, L->top, f);
  setobj2s(L, L->top + 1, p1);
  setobj2s(L, L->top + 2, p2);
  setobj2s(L, L->top + 3, p3);
  luaD_checkstack(L, 4);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

/* whether a frame from `level' up has open upvalues: the list is sorted from the top down */
static inline bool hasopenupval(lua_State *L, StkId level) {
  // The head of the list is the highest open upvalue, so if it lies below level all the others do
  // too, and one comparison spares the call to luaF_close.
  return L->openupval != NULL && ngcotouv(L->openupval)->v >= level;
}

/* the raw lookup with the key's kind tested first: the machine's hit path */
static inline const TValue *rawgetfast(Table *h, const TValue *key) {
  if (ttisstring(key)) return luaH_getstr(h, rawtsvalue(key));
  if (ttisnumber(key)) {
    // A null slot means that the array part does not cover this number, and luaH_getnum then does
    // the lookup.
    const TValue *slot = luaH_arrayslot(h, nvalue(key));
    return slot != NULL ? slot : luaH_getnum(h, nvalue(key));
  }
  return luaH_get(h, key);
}

void luaV_gettable(lua_State *L, const TValue *t, TValue *key, StkId val) {
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TValue *tm;
    if (ttistable(t)) {
      Table *h = hvalue(t);
      const TValue *res = rawgetfast(h, key);
      // A nil result is final only when the table has no __index. With one, a function is called
      // with the table and key, and anything else becomes the next object to index.
      if (!ttisnil(res) || (tm = fasttm(L, h->metatable, TM_INDEX)) == NULL) {
        setobj2s(L, val, res);
        return;
      }
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_INDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTMres(L, val, tm, t, key);
      return;
    }
    t = tm;
  }
  luaG_runerror(L, "loop in gettable");
}

void luaV_settable(lua_State *L, const TValue *t, TValue *key, StkId val) {
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TValue *tm;
    if (ttistable(t)) {
      Table *h = hvalue(t);
      // The key is looked up before the metamethod test because __newindex is consulted only when
      // the field holds nil; a field that has a value is overwritten directly.
      TValue *oldval = luaH_set(L, h, key);
      if (!ttisnil(oldval) || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == NULL) {
        setobj2t(L, oldval, val);
        // The collector is incremental, so a table it has already finished may now refer to a
        // value it has not seen; the barrier tells it so.
        luaC_barriert(L, h, val);
        return;
      }
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_NEWINDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, t, key, val);
      return;
    }
    t = tm;
  }
  luaG_runerror(L, "loop in settable");
}

// The left operand's metamethod wins and the right one is asked only if the left has none. Answers
// 0, with res untouched, when the handler found is not a function, which leaves the error message
// to the caller.
static int call_binTM(lua_State *L, const TValue *p1, const TValue *p2, StkId res, TMS event) {
  const TValue *tm = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return 0;
  callTMres(L, res, tm, p1, p2);
  return 1;
}

// Equality runs a metamethod only when both operands agree on it: either they share a metatable,
// or the two handlers are raw-equal. NULL makes the caller treat the objects as different.
static const TValue *get_compTM(lua_State *L, Table *mt1, Table *mt2, TMS event) {
  const TValue *tm1 = fasttm(L, mt1, event);
  if (tm1 == NULL) return NULL;
  if (mt1 == mt2) return tm1;
  const TValue *tm2 = fasttm(L, mt2, event);
  if (tm2 == NULL) return NULL;
  if (luaO_rawequalObj(tm1, tm2)) return tm1;
  return NULL;
}

// Answers -1 when there is no common handler, otherwise 0 or 1, so callers must compare with -1
// before using the result as a truth value.
static int call_orderTM(lua_State *L, const TValue *p1, const TValue *p2, TMS event) {
  const TValue *tm1 = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm1)) return -1;
  const TValue *tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  // The result lands in the free slot at the top without raising it, and must be read before
  // anything else is pushed. L->top is read again afterwards because the stack may have moved.
  callTMres(L, L->top, tm1, p1, p2);
  return !l_isfalse(L->top);
}

/* collation order over the pieces between embedded zeros */
static int l_strcmp(const TString *ls, const TString *rs) {
  const char *l = getstr(ls);
  size_t ll = ls->tsv.len;
  const char *r = getstr(rs);
  size_t lr = rs->tsv.len;
  for (;;) {
    // strcoll stops at a zero byte, so each pass compares one piece. For "a\0b" against "a" the
    // first pieces are equal with len 1; lr is 1 but ll is 3, so the answer is 1 and the longer
    // string is the greater.
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = strlen(l);
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    // Steps over the zero as well, so the next pass starts at the following piece of both strings.
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

int luaV_lessthan(lua_State *L, const TValue *l, const TValue *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return luai_numlt(nvalue(l), nvalue(r));
  if (ttisstring(l)) return l_strcmp(rawtsvalue(l), rawtsvalue(r)) < 0;
  if ((res = call_orderTM(L, l, r, TM_LT)) != -1) return res;
  return luaG_ordererror(L, l, r);
}

static int lessequal(lua_State *L, const TValue *l, const TValue *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return luai_numle(nvalue(l), nvalue(r));
  if (ttisstring(l)) return l_strcmp(rawtsvalue(l), rawtsvalue(r)) <= 0;
  if ((res = call_orderTM(L, l, r, TM_LE)) != -1) return res;
  // Without __le, a <= b is answered as not (b < a), hence the swapped operands and the negated
  // result.
  if ((res = call_orderTM(L, r, l, TM_LT)) != -1) return !res;
  return luaG_ordererror(L, l, r);
}

// Both values must already have the same type: only t1's type is tested, and t2 is read as that
// type. Strings and functions fall to the default case and compare by identity.
int luaV_equalval(lua_State *L, const TValue *t1, const TValue *t2) {
  const TValue *tm;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return luai_numeq(nvalue(t1), nvalue(t2));
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA: {
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break;
    }
    case LUA_TTABLE: {
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    }
    default: return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == NULL) return 0;
  callTMres(L, L->top, tm, t1, t2);
  return !l_isfalse(L->top);
}

// Joins the total values that end at register last, working from the right, and leaves the result
// in the first of them. Top is worked out anew on each pass because a metamethod may move the
// stack.
void luaV_concat(lua_State *L, int total, int last) {
  do {
    StkId top = L->base + last + 1;
    // Two values are consumed unless the buffer path below finds more. With an empty right operand
    // the left one, turned into a string if it was a number, is already the result in its place.
    int n = 2;
    if (!(ttisstring(top - 2) || ttisnumber(top - 2)) || !tostring(L, top - 1)) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
    } else if (tsvalue(top - 1)->len == 0) {
      (void)tostring(L, top - 2);
    } else {
      size_t tl = tsvalue(top - 1)->len;
      // Collects as many strings and numbers as possible so that they are copied once. For "a" ..
      // 1 .. "b" n reaches 3, the number becomes "1" in its slot, and one new string "a1b" is
      // made.
      for (n = 1; n < total && tostring(L, top - n - 1); n++) {
        size_t l = tsvalue(top - n - 1)->len;
        // Compared by subtraction before adding, so that the sum itself cannot wrap round.
        if (l >= MAX_ARRAYBYTES - tl) luaG_runerror(L, "string length overflow");
        tl += l;
      }
      char *buffer = luaZ_openspace(L, &G(L)->buff, tl);
      tl = 0;
      for (int i = n; i > 0; i--) {
        size_t l = tsvalue(top - i)->len;
        memcpy(buffer + tl, svalue(top - i), l);
        tl += l;
      }
      setsvalue2s(L, top - n, luaS_newlstr(L, buffer, tl));
    }
    // The n values have become one, so the count and the last register both drop by n - 1; 4
    // values with 3 joined leave 2 for the next pass.
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

/* the integer operation of an event on two numbers; "Division by zero" for '/' and '%' by 0 */
static inline lua_Number arithnum(lua_State *L, TMS op, lua_Number nb, lua_Number nc) {
  switch (op) {
    case TM_ADD: return luai_numadd(nb, nc);
    case TM_SUB: return luai_numsub(nb, nc);
    case TM_MUL: return luai_nummul(nb, nc);
    case TM_DIV:
      if (nc == 0) luaG_runerror(L, "Division by zero");
      return luai_numdiv(nb, nc);
    case TM_MOD:
      if (nc == 0) luaG_runerror(L, "Division by zero");
      return luai_nummod(nb, nc);
    case TM_POW: return luai_numpow(nb, nc);
    case TM_UNM: return luai_numunm(nb);
    default: lua_assert(0); return 0;
  }
}

static void Arith(lua_State *L, StkId ra, const TValue *rb, const TValue *rc, TMS op) {
  // Converted strings go into these temporaries, so the operands keep their own type and a
  // metamethod receives them unchanged.
  TValue tempb, tempc;
  const TValue *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != NULL && (c = luaV_tonumber(rc, &tempc)) != NULL) {
    lua_Number r = arithnum(L, op, nvalue(b), nvalue(c));
    setnvalue(ra, r);
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

/* Whether the numeric for's three registers hold numbers. The loop's end
** tests them as well as its start: loaded code can jump there directly,
** and the debug library can rewrite them in between. */
static inline bool fornumbers(const TValue *ra) { return ttisnumber(ra) && ttisnumber(ra + 1) && ttisnumber(ra + 2); }

/* Converts numeric strings among them in place, else raises the error. Kept
** cold and out of line: the machine's loop loses registers to a call that
** looks likely. */
[[gnu::cold, gnu::noinline]] static void forcenumbers(lua_State *L, StkId ra) {
  static const char *const what[] = {"initial value", "limit", "step"};
  // The registers are tested in the order start, limit, step, so the message names the first one
  // that is wrong.
  for (int j = 0; j < 3; j++) {
    const TValue *o = ra + j;
    if (!tonumber(o, ra + j)) luaG_runerror(L, LUA_QL("for") " %s must be a number", what[j]);
  }
}

// These operand macros are computed from base each time they are used. A pointer taken from them
// goes stale once the stack moves, and must then be taken again.
#define RA(i) (base + GETARG_A(i))
#define RB(i) check_exp(getBMode(GET_OPCODE(i)) == OpArgR, base + GETARG_B(i))
#define RC(i) check_exp(getCMode(GET_OPCODE(i)) == OpArgR, base + GETARG_C(i))
// An operand marked by ISK is an index into the constants k, any other is a register. This lets
// one instruction mix the two.
#define RKB(i) check_exp(getBMode(GET_OPCODE(i)) == OpArgK, ISK(GETARG_B(i)) ? k + INDEXK(GETARG_B(i)) : base + GETARG_B(i))
#define RKC(i) check_exp(getCMode(GET_OPCODE(i)) == OpArgK, ISK(GETARG_C(i)) ? k + INDEXK(GETARG_C(i)) : base + GETARG_C(i))
#define KBx(i) check_exp(getBMode(GET_OPCODE(i)) == OpArgK, k + GETARG_Bx(i))

// pc already points past the current instruction, so an offset of 0 continues with the next one.
#define dojump(L, pc, i) { (pc) += (i); luai_threadyield(L); }

// Wrap anything that can raise an error, run script code or move the stack. savedpc lets messages
// find the current line, and base is reloaded afterwards; ra, rb and rc are not.
#define Protect(x) { L->savedpc = pc; {x;}; base = L->base; }

#define arith_op(op, tm) { \
    TValue *rb = RKB(i); \
    TValue *rc = RKC(i); \
    if (ttisnumber(rb) && ttisnumber(rc)) { \
      lua_Number nb = nvalue(rb), nc = nvalue(rc); \
      setnvalue(ra, op(nb, nc)); \
    } else \
      Protect(Arith(L, ra, rb, rc, tm)); \
  }

// The test for zero comes before the operation because integer division by zero is undefined in
// C++. savedpc is stored first so that the error reports the right line.
#define arith_divop(op, tm) { \
    TValue *rb = RKB(i); \
    TValue *rc = RKC(i); \
    if (ttisnumber(rb) && ttisnumber(rc)) { \
      lua_Number nb = nvalue(rb), nc = nvalue(rc); \
      if (nc == 0) { L->savedpc = pc; luaG_runerror(L, "Division by zero"); } \
      setnvalue(ra, op(nb, nc)); \
    } else \
      Protect(Arith(L, ra, rb, rc, tm)); \
  }

// nexeccalls is the number of script frames this activation must finish before it returns. It
// rises with each script call and falls with each return; a yield leaves early.
void luaV_execute(lua_State *L, int nexeccalls) {
  LClosure *cl;
  StkId base;
  TValue *k;
  const Instruction *pc;
  /* one jump per instruction, from the end of the previous one, in opcode order */
  static const void *const dispatch[NUM_OPCODES] = {
      &&L_OP_MOVE,     &&L_OP_LOADK,    &&L_OP_LOADBOOL, &&L_OP_LOADNIL,  &&L_OP_GETUPVAL, &&L_OP_GETGLOBAL,
      &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE, &&L_OP_NEWTABLE, &&L_OP_SELF,
      &&L_OP_ADD,      &&L_OP_SUB,      &&L_OP_MUL,      &&L_OP_DIV,      &&L_OP_MOD,      &&L_OP_POW,
      &&L_OP_UNM,      &&L_OP_NOT,      &&L_OP_LEN,      &&L_OP_CONCAT,   &&L_OP_JMP,      &&L_OP_EQ,
      &&L_OP_LT,       &&L_OP_LE,       &&L_OP_TEST,     &&L_OP_TESTSET,  &&L_OP_CALL,     &&L_OP_TAILCALL,
      &&L_OP_RETURN,   &&L_OP_FORLOOP,  &&L_OP_FORPREP,  &&L_OP_TFORLOOP, &&L_OP_SETLIST,  &&L_OP_CLOSE,
      &&L_OP_CLOSURE,  &&L_OP_VARARG};
  Instruction i;
  StkId ra;
/* fetch, run the hooks when due, and jump to the instruction's code */
#define vmbreak \
  { \
    i = *pc++; \
    if ((L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) && (--L->hookcount == 0 || L->hookmask & LUA_MASKLINE)) { \
      traceexec(L, pc); \
      if (L->status == LUA_YIELD) { \
        L->savedpc = pc - 1; \
        return; \
      } \
      base = L->base; \
    } \
    ra = RA(i); /* the hook may have grown the stack, moving the slot ra pointed at */ \
    goto *dispatch[GET_OPCODE(i)]; \
  }
reentry:
  // All cached state is reloaded from L, so each jump here needs L->ci and its saved position to
  // be up to date already.
  pc = L->savedpc;
  cl = &clvalue(L->ci->func)->l;
  base = L->base;
  k = cl->p->k;
  vmbreak;
  L_OP_MOVE: {
    setobjs2s(L, ra, RB(i));
    vmbreak;
  }
  L_OP_LOADK: {
    setobj2s(L, ra, KBx(i));
    vmbreak;
  }
  L_OP_LOADBOOL: {
    setbvalue(ra, GETARG_B(i));
    // Skips the next instruction, so that a pair of these can produce true or false from a
    // comparison without another jump.
    if (GETARG_C(i)) pc++;
    vmbreak;
  }
  L_OP_LOADNIL: {
    // rb is the last register of the range; the loop clears downwards and includes ra, so at least
    // one slot is set.
    TValue *rb = RB(i);
    do {
      setnilvalue(rb--);
    } while (rb >= ra);
    vmbreak;
  }
  L_OP_GETUPVAL: {
    int b = GETARG_B(i);
    setobj2s(L, ra, cl->upvals[b]->v);
    vmbreak;
  }
  L_OP_GETGLOBAL: {
    TValue *rb = KBx(i);
    const TValue *v = luaH_getstr(cl->env, rawtsvalue(rb));
    // The direct read is enough unless the global is nil and the environment has an __index, when
    // the general path looks the name up again.
    if (!ttisnil(v) || fasttm(L, cl->env->metatable, TM_INDEX) == NULL) {
      setobj2s(L, ra, v);
    } else {
      TValue g;
      sethvalue(L, &g, cl->env);
      Protect(luaV_gettable(L, &g, rb, ra));
    }
    vmbreak;
  }
  L_OP_GETTABLE: {
    TValue *rb = RB(i);
    TValue *rc = RKC(i);
    if (ttistable(rb)) {
      Table *h = hvalue(rb);
      const TValue *v = rawgetfast(h, rc);
      if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == NULL) {
        setobj2s(L, ra, v);
        vmbreak;
      }
    }
    Protect(luaV_gettable(L, rb, rc, ra));
    vmbreak;
  }
  L_OP_SETGLOBAL: {
    TValue g;
    sethvalue(L, &g, cl->env);
    Protect(luaV_settable(L, &g, KBx(i), ra));
    vmbreak;
  }
  L_OP_SETUPVAL: {
    UpVal *uv = cl->upvals[GETARG_B(i)];
    setobj(L, uv->v, ra);
    // An upvalue the collector has already visited may now hold an unvisited object, so the write
    // has to be reported.
    luaC_barrier(L, uv, ra);
    vmbreak;
  }
  L_OP_SETTABLE: {
    TValue *rb = RKB(i);
    TValue *rc = RKC(i);
    if (ttistable(ra) && ttisnumber(rb)) { /* fast path: an existing array slot */
      Table *h = hvalue(ra);
      lua_Number n = nvalue(rb);
      // The unsigned subtraction checks both ends at once: index 0 becomes 4294967295 and a
      // negative index also a huge number, so only 1 to sizearray pass. A nil slot is accepted
      // only without a metatable, as __newindex might apply otherwise.
      if (cast(unsigned int, n) - 1u < cast(unsigned int, h->sizearray) &&
          (!ttisnil(&h->array[n - 1]) || h->metatable == NULL)) {
        setobj2t(L, &h->array[n - 1], rc);
        luaC_barriert(L, h, rc);
        vmbreak;
      }
    } else if (ttistable(ra) && ttisstring(rb)) {
      /* an existing field: its metamethod-absence bit is already clear, so
         the write needs neither the metamethod test nor luaH_set's reset */
      Table *h = hvalue(ra);
      TValue *slot = cast(TValue *, luaH_getstr(h, rawtsvalue(rb)));
      if (!ttisnil(slot)) {
        setobj2t(L, slot, rc);
        luaC_barriert(L, h, rc);
        vmbreak;
      }
    }
    Protect(luaV_settable(L, ra, rb, rc));
    vmbreak;
  }
  L_OP_NEWTABLE: {
    int b = GETARG_B(i);
    int c = GETARG_C(i);
    // The table is stored in its register before the collector may run, since otherwise nothing
    // would refer to it.
    sethvalue(L, ra, luaH_new(L, luaO_fb2int(b), luaO_fb2int(c)));
    Protect(luaC_checkGC(L));
    vmbreak;
  }
  L_OP_SELF: {
    StkId rb = RB(i);
    TValue *rc = RKC(i);
    // The object is copied to ra + 1, where it is the first argument of the coming call, before ra
    // receives the method; ra may be the very register that held the object.
    setobjs2s(L, ra + 1, rb);
    if (ttistable(rb)) { /* methods found in the object itself */
      Table *h = hvalue(rb);
      const TValue *v = rawgetfast(h, rc);
      if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == NULL) {
        setobj2s(L, ra, v);
        vmbreak;
      }
    }
    Protect(luaV_gettable(L, ra + 1, rc, ra));
    vmbreak;
  }
  L_OP_ADD: {
    arith_op(luai_numadd, TM_ADD);
    vmbreak;
  }
  L_OP_SUB: {
    arith_op(luai_numsub, TM_SUB);
    vmbreak;
  }
  L_OP_MUL: {
    arith_op(luai_nummul, TM_MUL);
    vmbreak;
  }
  L_OP_DIV: {
    arith_divop(luai_numdiv, TM_DIV);
    vmbreak;
  }
  L_OP_MOD: {
    arith_divop(luai_nummod, TM_MOD);
    vmbreak;
  }
  L_OP_POW: {
    arith_op(luai_numpow, TM_POW);
    vmbreak;
  }
  L_OP_UNM: {
    TValue *rb = RB(i);
    if (ttisnumber(rb)) {
      lua_Number nb = nvalue(rb);
      setnvalue(ra, luai_numunm(nb));
    } else {
      // The operand is passed twice because the shared path takes two; negation ignores the
      // second.
      Protect(Arith(L, ra, rb, rb, TM_UNM));
    }
    vmbreak;
  }
  L_OP_NOT: {
    int res = l_isfalse(RB(i));
    setbvalue(ra, res);
    vmbreak;
  }
  L_OP_LEN: {
    const TValue *rb = RB(i);
    switch (ttype(rb)) {
      case LUA_TTABLE: {
        setnvalue(ra, cast_num(luaH_getn(hvalue(rb))));
        break;
      }
      case LUA_TSTRING: {
        setnvalue(ra, cast_num(tsvalue(rb)->len));
        break;
      }
      default: {
        Protect(if (!call_binTM(L, rb, luaO_nilobject, ra, TM_LEN)) luaG_typeerror(L, rb, "get length of"));
      }
    }
    vmbreak;
  }
  L_OP_CONCAT: {
    int b = GETARG_B(i);
    int c = GETARG_C(i);
    Protect(luaV_concat(L, c - b + 1, c); luaC_checkGC(L));
    // RA is computed again, not taken from ra, because a metamethod or the collector may have
    // moved the stack.
    setobjs2s(L, RA(i), base + b);
    vmbreak;
  }
  L_OP_JMP: {
    dojump(L, pc, GETARG_sBx(i));
    vmbreak;
  }
  L_OP_EQ: {
    TValue *rb = RKB(i);
    TValue *rc = RKC(i);
    if (ttype(rb) != ttype(rc)) {
      // Values of different types are never equal, so the result is 0 and the jump is taken
      // exactly when A is 0.
      if (GETARG_A(i) == 0) dojump(L, pc, GETARG_sBx(*pc));
    } else if (ttisnumber(rb)) {
      if ((nvalue(rb) == nvalue(rc)) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc));
    } else if (ttisstring(rb)) { /* strings are interned: same text, same object */
      if ((rawtsvalue(rb) == rawtsvalue(rc)) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc));
    } else {
      Protect(if (luaV_equalval(L, rb, rc) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc)));
    }
    // A test is followed by its jump instruction. If the test matches A, that jump's offset has
    // been added from *pc; otherwise this step merely skips it. Both ways pc has to pass the jump
    // itself.
    pc++;
    vmbreak;
  }
  L_OP_LT: {
    TValue *rb = RKB(i);
    TValue *rc = RKC(i);
    if (ttisnumber(rb) && ttisnumber(rc)) {
      if ((nvalue(rb) < nvalue(rc)) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc));
    } else {
      Protect(if (luaV_lessthan(L, rb, rc) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc)));
    }
    pc++;
    vmbreak;
  }
  L_OP_LE: {
    TValue *rb = RKB(i);
    TValue *rc = RKC(i);
    if (ttisnumber(rb) && ttisnumber(rc)) {
      if ((nvalue(rb) <= nvalue(rc)) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc));
    } else {
      Protect(if (lessequal(L, rb, rc) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc)));
    }
    pc++;
    vmbreak;
  }
  L_OP_TEST: {
    // With C 1 the jump is taken on a true value, with C 0 on nil or false.
    if (l_isfalse(ra) != GETARG_C(i)) dojump(L, pc, GETARG_sBx(*pc));
    pc++;
    vmbreak;
  }
  L_OP_TESTSET: {
    TValue *rb = RB(i);
    if (l_isfalse(rb) != GETARG_C(i)) {
      setobjs2s(L, ra, rb);
      dojump(L, pc, GETARG_sBx(*pc));
    }
    pc++;
    vmbreak;
  }
  L_OP_CALL: {
    int b = GETARG_B(i);
    int nresults = GETARG_C(i) - 1;
    // B 0 means that the argument count is open: the instruction before has left L->top just past
    // the last argument.
    if (b != 0) L->top = ra + b;
    L->savedpc = pc;
    switch (luaD_precall(L, ra, nresults)) {
      case PCRLUA: {
        nexeccalls++;
        goto reentry;
      }
      case PCRC: {
        // A fixed number of results restores the frame's full top. With open results L->top must
        // stay, as it marks where they end for the next instruction.
        if (nresults >= 0) L->top = L->ci->top;
        base = L->base;
        vmbreak;
      }
      default: {
        return;
      }
    }
  }
  L_OP_TAILCALL: {
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b;
    L->savedpc = pc;
    switch (luaD_precall(L, ra, LUA_MULTRET)) {
      case PCRLUA: {
        /* the callee's frame replaces the caller's, so tail calls never deepen the stack */
        CallInfo *ci = L->ci - 1;
        StkId func = ci->func;
        StkId pfunc = (ci + 1)->func;
        // Upvalues still pointing into the caller's frame must take their values now, before the
        // callee's slots are copied over them.
        if (hasopenupval(L, ci->base)) luaF_close(L, ci->base);
        L->base = ci->base = ci->func + ((ci + 1)->base - pfunc);
        int aux;
        // Moves the function, its arguments and any slots up to L->top down onto the caller's
        // function slot. Copying upwards from the lowest slot is right because the target lies
        // below the source.
        for (aux = 0; pfunc + aux < L->top; aux++)
          setobjs2s(L, func + aux, pfunc + aux);
        ci->top = L->top = func + aux;
        ci->savedpc = L->savedpc;
        ci->tailcalls++;
        L->ci--;
        goto reentry;
      }
      case PCRC: {
        // A C function has already run; its results lie from ra up to L->top, ready for the return
        // instruction that follows a tail call.
        base = L->base;
        vmbreak;
      }
      default: {
        return;
      }
    }
  }
  L_OP_RETURN: {
    int b = GETARG_B(i);
    if (b != 0) L->top = ra + b - 1;
    // Upvalues are closed before luaD_poscall, which moves the results down over slots they may
    // still refer to.
    if (hasopenupval(L, base)) luaF_close(L, base);
    L->savedpc = pc;
    b = luaD_poscall(L, ra);
    // Entered with 1, a nested script call makes it 2; the inner return brings it to 1 and goes on
    // in the caller, and the outer one reaches 0 and leaves.
    if (--nexeccalls == 0) return;
    if (b) L->top = L->ci->top;
    goto reentry;
  }
  L_OP_FORLOOP: {
    if (!fornumbers(ra)) {
      L->savedpc = pc;
      forcenumbers(L, ra);
    }
    /* the index never wraps: passing the end of the number range ends the loop */
    lua_Number step = nvalue(ra + 2);
    // The sum is made in 64 bits: 2147483647 plus 1 stays above any limit and ends the loop
    // instead of wrapping to a negative index.
    int64_t idx = int64_t(nvalue(ra)) + step;
    lua_Number limit = nvalue(ra + 1);
    if (step > 0) { /* plain tests: a combined flag would be tested twice */
      if (idx > limit) vmbreak;
    } else if (limit > idx) {
      vmbreak;
    }
    dojump(L, pc, GETARG_sBx(i));
    nvalue(ra) = lua_Number(idx); /* tested a number above */
    // The body sees this copy in ra + 3, so a script that assigns to its loop variable does not
    // disturb the count kept in ra.
    setnvalue(ra + 3, lua_Number(idx));
    vmbreak;
  }
  L_OP_FORPREP: {
    L->savedpc = pc;
    if (!fornumbers(ra)) forcenumbers(L, ra);
    lua_Number first = nvalue(ra);
    lua_Number step = nvalue(ra + 2);
    // The loop's end adds the step before testing, so the start is moved back by one step: for 1
    // to 3 step 1, ra becomes 0 and the first test sees 1.
    int64_t before = int64_t(first) - step;
    if (before >= INT32_MIN && before <= INT32_MAX) {
      setnvalue(ra, lua_Number(before));
      dojump(L, pc, GETARG_sBx(i)); /* the loop test comes next */
    } else {
      /* one step before the start lies outside the range: run the first test here */
      lua_Number limit = nvalue(ra + 1);
      if (step > 0 ? first <= limit : limit <= first) {
        // ra already holds the first index, so only the visible copy is set and control falls
        // straight into the body.
        setnvalue(ra + 3, first);
      } else {
        // The plain offset leads to the loop's closing instruction; one more passes it, which
        // would otherwise add a step and test again.
        dojump(L, pc, GETARG_sBx(i) + 1); /* skip the loop */
      }
    }
    vmbreak;
  }
  L_OP_TFORLOOP: {
    StkId cb = ra + 3;
    // The iterator, state and control value are copied above the originals because the call uses
    // up its own slots, and the originals are needed on the next pass.
    setobjs2s(L, cb + 2, ra + 2);
    setobjs2s(L, cb + 1, ra + 1);
    setobjs2s(L, cb, ra);
    L->top = cb + 3;
    Protect(luaD_call(L, cb, GETARG_C(i)));
    L->top = L->ci->top;
    // The call may have moved the stack, so the address of the results is taken again.
    cb = RA(i) + 3;
    if (!ttisnil(cb)) {
      // The first result becomes the control value for the next call; a nil there ends the loop
      // with no jump back.
      setobjs2s(L, cb - 1, cb);
      dojump(L, pc, GETARG_sBx(*pc));
    }
    pc++;
    vmbreak;
  }
  L_OP_SETLIST: {
    int n = GETARG_B(i);
    int64_t c = GETARG_C(i);
    if (n == 0) {
      n = cast_int(L->top - ra) - 1;
      L->top = L->ci->top;
    }
    // A batch number too large for the C field is stored whole in the next code word, which is
    // read here and skipped so it never runs as an instruction.
    if (c == 0) c = int64_t(*pc++);
    if (!ttistable(ra)) { /* only loaded code can get here */
      L->savedpc = pc;
      luaG_typeerror(L, ra, "index");
    }
    Table *h = hvalue(ra);
    L->savedpc = pc; /* the resize may raise an error */
    // Batches count from 1: with c 2 and n 10 the last index is LFIELDS_PER_FLUSH + 10. The
    // product is formed in 64 bits so that the range test below sees its true value.
    int64_t last64 = ((c - 1) * LFIELDS_PER_FLUSH) + n;
    if (last64 > INT_MAX) luaG_runerror(L, "table overflow"); /* only loaded code gets here */
    int last = int(last64);
    // Growing once to the final size avoids repeated rehashing while the values are stored from
    // the last down to the first.
    if (last > h->sizearray) luaH_resizearray(L, h, last);
    for (; n > 0; n--) {
      TValue *val = ra + n;
      setobj2t(L, luaH_setnum(L, h, last--), val);
      luaC_barriert(L, h, val);
    }
    vmbreak;
  }
  L_OP_CLOSE: {
    luaF_close(L, ra);
    vmbreak;
  }
  L_OP_CLOSURE: {
    Proto *p = cl->p->p[GETARG_Bx(i)];
    int nup = p->nups;
    Closure *ncl = luaF_newLclosure(L, nup, cl->env);
    ncl->l.p = p;
    // The nup words after this instruction describe the upvalues and are not executed; pc moves
    // past them here. OP_GETUPVAL shares one of the enclosing function's upvalues, anything else
    // names a register of the current frame.
    for (int j = 0; j < nup; j++, pc++) {
      if (GET_OPCODE(*pc) == OP_GETUPVAL) {
        ncl->l.upvals[j] = cl->upvals[GETARG_B(*pc)];
      } else {
        // Closures that capture the same live register get the same upvalue from here, so they see
        // each other's assignments.
        ncl->l.upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
      }
    }
    setclvalue(L, ra, ncl);
    Protect(luaC_checkGC(L));
    vmbreak;
  }
  L_OP_VARARG: {
    int b = GETARG_B(i) - 1;
    CallInfo *ci = L->ci;
    // The extra arguments lie just below base. With base 6 slots above func and 2 fixed
    // parameters, n is 6 - 2 - 1 = 3, and they are found at base - 3 to base - 1.
    int n = cast_int(ci->base - ci->func) - cl->p->numparams - 1;
    if (b == LUA_MULTRET) {
      Protect(luaD_checkstack(L, n));
      // The stack check may have moved the stack, so ra is taken again before it is used for the
      // new top and the copies.
      ra = RA(i);
      b = n;
      L->top = ra + n;
    }
    for (int j = 0; j < b; j++) {
      // When more values are wanted than were passed, the rest are filled with nil; surplus
      // arguments are left out.
      if (j < n) {
        setobjs2s(L, ra + j, ci->base - n + j);
      } else {
        setnilvalue(ra + j);
      }
    }
    vmbreak;
  }
#undef vmbreak
}
