/*
** Debug interface. Variable names in run-time errors come from symbolic
** execution: the code of the running function is replayed up to the current
** instruction to find the last instruction that wrote the slot. The same
** walk, run over the whole function, verifies loaded binary chunks, which
** are outside input and must never make the machine step out of bounds.
*/
#include "ldebug.h"

#include <cstdarg>
#include <cstring>

#include "lapi.h"
#include "ldo.h"
#include "lfunc.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "ltable.h"
#include "ltm.h"
#include "lvm.h"

namespace {

const char *getFuncName(lua_State *L, CallInfo *ci, const char **name);

int currentPc(lua_State *L, CallInfo *ci) {
  if (!isLua(ci)) return -1;
  if (ci == L->ci) ci->savedpc = L->savedpc;
  return pcRel(ci->savedpc, ci_func(ci)->l.p);
}

int currentLine(lua_State *L, CallInfo *ci) {
  int pc = currentPc(L, ci);
  if (pc < 0) return -1; /* only script functions have a current line */
  return getfuncline(ci_func(ci)->l.p, pc);
}

Proto *getLuaProto(CallInfo *ci) { return isLua(ci) ? ci_func(ci)->l.p : nullptr; }

const char *findLocal(lua_State *L, CallInfo *ci, int n) {
  Proto *fp = getLuaProto(ci);
  if (fp) {
    const char *name = luaF_getlocalname(fp, n, currentPc(L, ci));
    if (name) return name;
  }
  StkId limit = (ci == L->ci) ? L->top : (ci + 1)->func;
  if (limit - ci->base >= n && n > 0) return "(*temporary)";
  return nullptr;
}

void funcInfo(lua_Debug *ar, Closure *cl) {
  if (cl->c.isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->lastlinedefined = -1;
    ar->what = "C";
  } else {
    ar->source = getstr(cl->l.p->source);
    ar->linedefined = cl->l.p->linedefined;
    ar->lastlinedefined = cl->l.p->lastlinedefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

void infoTailCall(lua_Debug *ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->lastlinedefined = ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

void collectValidLines(lua_State *L, Closure *f) {
  if (f == nullptr || f->c.isC) {
    setnilvalue(L->top);
  } else {
    Table *t = luaH_new(L, 0, 0);
    sethvalue(L, L->top, t); /* anchored before it grows */
    const Proto *p = f->l.p;
    for (int i = 0; i < p->sizelineinfo; i++) setbvalue(luaH_setnum(L, t, p->lineinfo[i]), 1);
  }
  incr_top(L);
}

int auxGetInfo(lua_State *L, const char *what, lua_Debug *ar, Closure *f, CallInfo *ci) {
  if (f == nullptr) {
    infoTailCall(ar);
    return 1;
  }
  int status = 1;
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        funcInfo(ar, f);
        break;
      case 'l':
        ar->currentline = ci ? currentLine(L, ci) : -1;
        break;
      case 'u':
        ar->nups = f->c.nupvalues;
        break;
      case 'n':
        ar->namewhat = ci ? getFuncName(L, ci, &ar->name) : nullptr;
        if (ar->namewhat == nullptr) {
          ar->namewhat = "";
          ar->name = nullptr;
        }
        break;
      case 'L':
      case 'f':
        break;
      default:
        status = 0; /* invalid option */
    }
  }
  return status;
}

/*============================================================
** Symbolic execution and code check
**============================================================*/

#define check(x) \
  do {                  \
    if (!(x)) return 0; \
  } while (0)

#define checkreg(pt, reg) check((reg) < (pt)->maxstacksize)

/* The kinds of value a chunk can hold as a constant; the machine's fast
** paths take a constant to be one of them. */
bool isPlainConstant(const TValue *o) { return ttisnil(o) || ttisboolean(o) || ttisnumber(o) || ttisstring(o); }

int precheck(const Proto *pt) {
  check(pt->maxstacksize <= MAXSTACK);
  check(pt->numparams <= pt->maxstacksize);
  check(pt->is_vararg == 0 || pt->is_vararg == VARARG_ISVARARG);
  check(pt->sizeupvalues <= pt->nups);
  check(pt->sizelineinfo == pt->sizecode || pt->sizelineinfo == 0);
  check(pt->sizecode > 0 && GET_OPCODE(pt->code[pt->sizecode - 1]) == OP_RETURN);
  for (int i = 0; i < pt->sizek; i++) check(isPlainConstant(&pt->k[i]));
  check(luaG_checklocvars(pt->locvars, pt->sizelocvars, pt->maxstacksize));
  return 1;
}

int checkArgMode(const Proto *pt, int r, OpArgMask mode) {
  switch (mode) {
    case OpArgN:
      check(r == 0);
      break;
    case OpArgU:
      break;
    case OpArgR:
      checkreg(pt, r);
      break;
    case OpArgK:
      check(ISK(r) ? INDEXK(r) < pt->sizek : r < pt->maxstacksize);
      break;
  }
  return 1;
}

/* Whether the word at pc is an operand word of an earlier instruction
** (the batch number of a SETLIST, or the upvalue words of a CLOSURE). */
bool isOperandWord(const Proto *pt, int pc) {
  if (pc > 0) {
    Instruction d = pt->code[pc - 1];
    if (GET_OPCODE(d) == OP_SETLIST && GETARG_C(d) == 0) return true;
  }
  /* upvalue words are MOVE or GETUPVAL, so only such a run can hide a CLOSURE */
  int back = 1;
  for (; back <= pc; back++) {
    OpCode op = GET_OPCODE(pt->code[pc - back]);
    if (op != OP_MOVE && op != OP_GETUPVAL) break;
  }
  if (back > pc) return false;
  Instruction d = pt->code[pc - back];
  if (GET_OPCODE(d) != OP_CLOSURE) return false;
  int b = GETARG_Bx(d);
  return b < pt->sizep && pt->p[b] != nullptr && back <= pt->p[b]->nups;
}

bool usesOpenTop(Instruction i) {
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
    case OP_RETURN:
    case OP_SETLIST:
      return GETARG_B(i) == 0;
    default:
      return false;
  }
}

/* Whether a size hint in the exponent form of luaO_fb2int stays within int:
** the compiler never writes an exponent above 28. */
bool fbFits(int x) { return ((x >> 3) & 31) <= 28; }

/* Whether an instruction leaves its results open up to the stack top. */
bool leavesOpenTop(Instruction i) {
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
      return GETARG_C(i) == 0;
    case OP_VARARG:
      return GETARG_B(i) == 0;
    default:
      return false;
  }
}

/* A place control may reach from a jump or a skip: inside the code, not an
** operand word, and not a consumer of an open stack top. */
int validTarget(const Proto *pt, int dest) {
  check(0 <= dest && dest < pt->sizecode);
  check(!isOperandWord(pt, dest));
  check(!usesOpenTop(pt->code[dest]));
  return 1;
}

/* The instruction after an open result (a call or "..." of all values)
** must be the one that takes them. */
int checkOpenOp(const Proto *pt, int pc) {
  check(pc + 1 < pt->sizecode);
  return luaG_checkopenop(pt->code[pc + 1]);
}

/* Replays the code up to lastpc. With reg = NO_REG it checks every
** instruction and answers non-zero when the code is valid; else it answers
** the last instruction before lastpc that changed register reg. */
Instruction symbexec(const Proto *pt, int lastpc, int reg) {
  int last = pt->sizecode - 1; /* the final RETURN changes nothing */
  check(precheck(pt));
  for (int pc = 0; pc < lastpc; pc++) {
    Instruction i = pt->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    int b = 0;
    int c = 0;
    check(op < NUM_OPCODES);
    checkreg(pt, a);
    switch (getOpMode(op)) {
      case iABC:
        b = GETARG_B(i);
        c = GETARG_C(i);
        check(checkArgMode(pt, b, getBMode(op)));
        check(checkArgMode(pt, c, getCMode(op)));
        break;
      case iABx:
        b = GETARG_Bx(i);
        if (getBMode(op) == OpArgK) check(b < pt->sizek);
        break;
      case iAsBx:
        b = GETARG_sBx(i);
        if (getBMode(op) == OpArgR) check(validTarget(pt, pc + 1 + b));
        break;
    }
    if (usesOpenTop(i)) {
      /* the open values must start at or above the range that takes them */
      check(pc > 0 && leavesOpenTop(pt->code[pc - 1]));
      check(GETARG_A(pt->code[pc - 1]) >= a + (op == OP_RETURN ? 0 : 1));
    }
    if (testAMode(op) && a == reg) last = pc;
    if (testTMode(op)) {
      check(pc + 2 < pt->sizecode); /* the skip */
      check(GET_OPCODE(pt->code[pc + 1]) == OP_JMP);
      check(validTarget(pt, pc + 2));
    }
    switch (op) {
      case OP_LOADBOOL:
        check(b <= 1); /* one true value */
        if (c != 0) {
          check(pc + 2 < pt->sizecode);
          check(validTarget(pt, pc + 2));
        }
        break;
      case OP_LOADNIL:
        check(a <= b);
        if (a <= reg && reg <= b) last = pc;
        break;
      case OP_NEWTABLE:
        check(fbFits(b) && fbFits(c));
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        check(b < pt->nups);
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        check(ttisstring(&pt->k[b]));
        break;
      case OP_SELF:
        checkreg(pt, a + 1);
        if (reg == a + 1) last = pc;
        break;
      case OP_CONCAT:
        check(b < c); /* at least two operands */
        break;
      case OP_TFORLOOP:
        check(c >= 1); /* at least the control variable */
        checkreg(pt, a + 2 + c);
        checkreg(pt, a + 5); /* the generator's call is copied above the loop's registers */
        if (reg >= a + 2) last = pc;
        break;
      case OP_FORPREP: {
        /* an empty loop skips past its FORLOOP, which must therefore be there */
        Instruction loop = pt->code[pc + 1 + b];
        check(GET_OPCODE(loop) == OP_FORLOOP && GETARG_A(loop) == a);
      }
        [[fallthrough]];
      case OP_FORLOOP:
        checkreg(pt, a + 3);
        [[fallthrough]];
      case OP_JMP: {
        int dest = pc + 1 + b;
        /* when naming, follow forward jumps that do not pass lastpc */
        if (reg != NO_REG && pc < dest && dest <= lastpc) pc += b;
        break;
      }
      case OP_CALL:
      case OP_TAILCALL:
        if (b != 0) checkreg(pt, a + b - 1);
        c--; /* number of results */
        if (c == LUA_MULTRET)
          check(checkOpenOp(pt, pc));
        else if (c != 0)
          checkreg(pt, a + c - 1);
        if (reg >= a) last = pc; /* a call changes every register above its base */
        break;
      case OP_RETURN:
        b--;
        if (b > 0) checkreg(pt, a + b - 1);
        break;
      case OP_SETLIST:
        if (b > 0) checkreg(pt, a + b);
        if (c == 0) {
          check(pc + 2 < pt->sizecode); /* the batch word is not the final RETURN */
          pc++;
        }
        break;
      case OP_CLOSURE: {
        check(b < pt->sizep && pt->p[b] != nullptr);
        int nup = pt->p[b]->nups;
        check(pc + nup < pt->sizecode);
        for (; nup > 0; nup--) {
          OpCode op1 = GET_OPCODE(pt->code[pc + nup]);
          check(op1 == OP_GETUPVAL || op1 == OP_MOVE);
        }
        break;
      }
      case OP_VARARG:
        check(pt->is_vararg & VARARG_ISVARARG);
        b--;
        if (b == LUA_MULTRET) check(checkOpenOp(pt, pc));
        checkreg(pt, a + b - 1);
        break;
      default:
        break;
    }
  }
  return pt->code[last];
}

#undef check
#undef checkreg

const char *kName(const Proto *p, int c) {
  if (ISK(c) && ttisstring(&p->k[INDEXK(c)])) return svalue(&p->k[INDEXK(c)]);
  return "?";
}

const char *getObjName(lua_State *L, CallInfo *ci, int stackpos, const char **name) {
  if (!isLua(ci)) return nullptr;
  Proto *p = ci_func(ci)->l.p;
  int pc = currentPc(L, ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  Instruction i = symbexec(p, pc, stackpos);
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (!ttisstring(&p->k[g])) break;
      *name = svalue(&p->k[g]);
      return "global";
    }
    case OP_MOVE: {
      int a = GETARG_A(i);
      int b = GETARG_B(i);
      if (b < a) return getObjName(L, ci, b, name); /* the name of the source */
      break;
    }
    case OP_GETTABLE:
      *name = kName(p, GETARG_C(i));
      return "field";
    case OP_GETUPVAL: {
      int u = GETARG_B(i);
      *name = (u < p->sizeupvalues && p->upvalues[u]) ? getstr(p->upvalues[u]) : "?";
      return "upvalue";
    }
    case OP_SELF:
      *name = kName(p, GETARG_C(i));
      return "method";
    default:
      break;
  }
  return nullptr;
}

const char *getFuncName(lua_State *L, CallInfo *ci, const char **name) {
  if ((isLua(ci) && ci->tailcalls > 0) || !isLua(ci - 1)) return nullptr;
  ci--; /* the caller */
  Instruction i = ci_func(ci)->l.p->code[currentPc(L, ci)];
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
    case OP_TFORLOOP:
      return getObjName(L, ci, GETARG_A(i), name);
    default:
      return nullptr;
  }
}

bool isInStack(const CallInfo *ci, const TValue *o) {
  for (StkId p = ci->base; p < ci->top; p++)
    if (o == p) return true;
  return false;
}

void addInfo(lua_State *L, const char *msg) {
  CallInfo *ci = L->ci;
  if (isLua(ci)) {
    char buff[LUA_IDSIZE];
    int line = currentLine(L, ci);
    luaO_chunkid(buff, getstr(getLuaProto(ci)->source), LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, line, msg);
  }
}

}  // namespace

/*============================================================
** Hooks and activation records
**============================================================*/

LUA_API int lua_sethook(lua_State *L, lua_Hook func, int mask, int count) {
  if (func == nullptr || mask == 0) {
    mask = 0;
    func = nullptr;
  }
  L->hook = func;
  L->basehookcount = count;
  resethookcount(L);
  L->hookmask = cast_byte(mask);
  return 1;
}

LUA_API lua_Hook lua_gethook(lua_State *L) { return L->hook; }

LUA_API int lua_gethookmask(lua_State *L) { return L->hookmask; }

LUA_API int lua_gethookcount(lua_State *L) { return L->basehookcount; }

LUA_API int lua_getstack(lua_State *L, int level, lua_Debug *ar) {
  CallInfo *ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (f_isLua(ci)) level -= ci->tailcalls; /* lost tail calls count as levels */
  }
  if (level == 0 && ci > L->base_ci) {
    ar->i_ci = cast_int(ci - L->base_ci);
    return 1;
  }
  if (level < 0) { /* the level of a lost tail call */
    ar->i_ci = 0;
    return 1;
  }
  return 0;
}

LUA_API const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  const char *name = findLocal(L, ci, n);
  if (name) luaA_pushobject(L, ci->base + (n - 1));
  return name;
}

LUA_API const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  const char *name = findLocal(L, ci, n);
  if (name) setobjs2s(L, ci->base + (n - 1), L->top - 1);
  L->top--;
  return name;
}

LUA_API int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar) {
  Closure *f = nullptr;
  CallInfo *ci = nullptr;
  if (*what == '>') {
    StkId func = L->top - 1;
    luai_apicheck(ttisfunction(func), "(((func)->tt) == 6)", "ldebug");
    what++;
    f = clvalue(func);
    L->top--;
  } else if (ar->i_ci != 0) { /* not a lost tail call */
    ci = L->base_ci + ar->i_ci;
    f = clvalue(ci->func);
  }
  int status = auxGetInfo(L, what, ar, f, ci);
  if (std::strchr(what, 'f')) {
    if (f == nullptr)
      setnilvalue(L->top);
    else
      setclvalue(L, L->top, f);
    incr_top(L);
  }
  if (std::strchr(what, 'L')) collectValidLines(L, f);
  return status;
}

/*============================================================
** Code check and run-time errors
**============================================================*/

int luaG_checkcode(const Proto *pt) { return symbexec(pt, pt->sizecode, NO_REG) != 0; }

/* lua_getlocal reaches a local's slot by its rank among the active ones, so
** no instruction may have more active locals than the frame has slots. The
** compiler records locals in the order they start, which the name lookup
** relies on too; then one sweep with the ends of the active ones suffices. */
int luaG_checklocvars(const LocVar *vars, int n, int maxstacksize) {
  int ends[MAXSTACK];
  if (maxstacksize > MAXSTACK) return 0;
  int live = 0;
  for (int i = 0; i < n; i++) {
    int start = vars[i].startpc;
    if (i > 0 && start < vars[i - 1].startpc) return 0;
    int kept = 0;
    for (int j = 0; j < live; j++)
      if (ends[j] > start) ends[kept++] = ends[j];
    live = kept;
    if (vars[i].endpc <= start) continue; /* never active */
    if (live == maxstacksize) return 0;
    ends[live++] = vars[i].endpc;
  }
  return 1;
}

int luaG_checkopenop(Instruction i) { return usesOpenTop(i); }

void luaG_typeerror(lua_State *L, const TValue *o, const char *op) {
  const char *name = nullptr;
  const char *t = luaT_typenames[ttype(o)];
  const char *kind = isInStack(L->ci, o) ? getObjName(L, L->ci, cast_int(o - L->base), &name) : nullptr;
  if (kind)
    luaG_runerror(L, "attempt to %s %s " LUA_QS " (a %s value)", op, kind, name, t);
  luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State *L, StkId p1, StkId p2) {
  if (ttisstring(p1) || ttisnumber(p1)) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State *L, const TValue *p1, const TValue *p2) {
  TValue temp;
  if (luaV_tonumber(p1, &temp) == nullptr) p2 = p1; /* the first operand is at fault */
  luaG_typeerror(L, p2, "perform arithmetic on");
}

int luaG_ordererror(lua_State *L, const TValue *p1, const TValue *p2) {
  const char *t1 = luaT_typenames[ttype(p1)];
  const char *t2 = luaT_typenames[ttype(p2)];
  if (std::strcmp(t1, t2) == 0) luaG_runerror(L, "attempt to compare two %s values", t1);
  luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

void luaG_errormsg(lua_State *L) {
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    setobjs2s(L, L->top, L->top - 1); /* the message becomes the argument */
    setobjs2s(L, L->top - 1, errfunc);
    incr_top(L);
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  addInfo(L, luaO_pushvfstring(L, fmt, argp));
  va_end(argp);
  luaG_errormsg(L);
}
