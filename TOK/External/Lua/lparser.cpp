/*
** Parser: recursive descent over the Lua 5.1 grammar, emitting code as it
** goes. Every function being compiled keeps its prototype and constant
** table on the stack, so a collection during compilation sees them.
** Functions with "..." get no implicit table of their extra arguments.
*/
#include "lparser.h"

#include <climits>
#include <cstring>

#include "lcode.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "llex.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"

/* One nested block; the chain from the innermost block is the scope. */
struct BlockCnt {
  BlockCnt *previous;
  int breaklist;     /* pending "break" jumps */
  lu_byte nactvar;   /* active locals outside the block */
  lu_byte upval;     /* a local of the block is captured */
  lu_byte isbreakable;
};

namespace {

void chunk(LexState *ls);
void expr(LexState *ls, expdesc *v);

inline bool hasMultRet(expkind k) { return k == VCALL || k == VVARARG; }

inline LocVar &getLocVar(FuncState *fs, int i) { return fs->f->locvars[fs->actvar[i]]; }

void anchorToken(LexState *ls) {
  if (ls->t.token == TK_NAME || ls->t.token == TK_STRING) {
    TString *ts = ls->t.seminfo.ts;
    luaX_newstring(ls, getstr(ts), ts->tsv.len);
  }
}

[[noreturn]] void errorExpected(LexState *ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, LUA_QS " expected", luaX_token2str(ls, token)));
}

[[noreturn]] void errorLimit(FuncState *fs, int limit, const char *what) {
  const char *msg =
      (fs->f->linedefined == 0)
          ? luaO_pushfstring(fs->L, "main function has more than %d %s", limit, what)
          : luaO_pushfstring(fs->L, "function at line %d has more than %d %s", fs->f->linedefined,
                             limit, what);
  luaX_lexerror(fs->ls, msg, 0);
}

inline void checkLimit(FuncState *fs, int v, int limit, const char *what) {
  if (v > limit) errorLimit(fs, limit, what);
}

void enterLevel(LexState *ls) {
  if (++ls->L->nCcalls > LUAI_MAXCCALLS) luaX_lexerror(ls, "chunk has too many syntax levels", 0);
}

inline void leaveLevel(LexState *ls) { ls->L->nCcalls--; }

bool testNext(LexState *ls, int c) {
  if (ls->t.token != c) return false;
  luaX_next(ls);
  return true;
}

void check(LexState *ls, int c) {
  if (ls->t.token != c) errorExpected(ls, c);
}

void checkNext(LexState *ls, int c) {
  check(ls, c);
  luaX_next(ls);
}

void checkCondition(LexState *ls, bool c, const char *msg) {
  if (!c) luaX_syntaxerror(ls, msg);
}

void checkMatch(LexState *ls, int what, int who, int where) {
  if (testNext(ls, what)) return;
  if (where == ls->linenumber) errorExpected(ls, what);
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, LUA_QS " expected (to close " LUA_QS " at line %d)",
                                        luaX_token2str(ls, what), luaX_token2str(ls, who), where));
}

TString *strCheckName(LexState *ls) {
  check(ls, TK_NAME);
  TString *ts = ls->t.seminfo.ts;
  luaX_next(ls);
  return ts;
}

void initExp(expdesc *e, expkind k, int i) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->u.s.info = i;
}

void codeString(LexState *ls, expdesc *e, TString *s) { initExp(e, VK, luaK_stringK(ls->fs, s)); }

void checkName(LexState *ls, expdesc *e) { codeString(ls, e, strCheckName(ls)); }

int registerLocalVar(LexState *ls, TString *varname) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizelocvars;
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, LocVar, SHRT_MAX,
                  "too many local variables");
  while (oldsize < f->sizelocvars) f->locvars[oldsize++].varname = nullptr;
  f->locvars[fs->nlocvars].varname = varname;
  luaC_objbarrier(ls->L, f, varname);
  return fs->nlocvars++;
}

/* Declares local n of a group; it becomes visible with adjustLocalVars. */
void newLocalVar(LexState *ls, TString *name, int n) {
  FuncState *fs = ls->fs;
  checkLimit(fs, fs->nactvar + n + 1, LUAI_MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = cast(unsigned short, registerLocalVar(ls, name));
}

void newLocalVarLiteral(LexState *ls, const char *name, int n) {
  newLocalVar(ls, luaX_newstring(ls, name, std::strlen(name)), n);
}

void adjustLocalVars(LexState *ls, int nvars) {
  FuncState *fs = ls->fs;
  fs->nactvar = cast_byte(fs->nactvar + nvars);
  for (; nvars; nvars--) getLocVar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

void removeVars(LexState *ls, int tolevel) {
  FuncState *fs = ls->fs;
  while (fs->nactvar > tolevel) getLocVar(fs, --fs->nactvar).endpc = fs->pc;
}

int indexUpvalue(FuncState *fs, TString *name, const expdesc *v) {
  Proto *f = fs->f;
  for (int i = 0; i < f->nups; i++)
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->u.s.info) return i;
  checkLimit(fs, f->nups + 1, LUAI_MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, TString *, MAX_INT, "");
  while (oldsize < f->sizeupvalues) f->upvalues[oldsize++] = nullptr;
  f->upvalues[f->nups] = name;
  luaC_objbarrier(fs->L, f, name);
  fs->upvalues[f->nups].k = cast_byte(v->k);
  fs->upvalues[f->nups].info = cast_byte(v->u.s.info);
  return f->nups++;
}

int searchVar(FuncState *fs, TString *n) {
  for (int i = fs->nactvar - 1; i >= 0; i--)
    if (n == getLocVar(fs, i).varname) return i;
  return -1;
}

/* The block that declares local `level' must close it on exit. */
void markUpval(FuncState *fs, int level) {
  BlockCnt *bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

expkind singleVarAux(FuncState *fs, TString *n, expdesc *var, bool base) {
  if (fs == nullptr) {
    initExp(var, VGLOBAL, NO_REG);
    return VGLOBAL;
  }
  int v = searchVar(fs, n);
  if (v >= 0) {
    initExp(var, VLOCAL, v);
    if (!base) markUpval(fs, v);
    return VLOCAL;
  }
  if (singleVarAux(fs->prev, n, var, false) == VGLOBAL) return VGLOBAL;
  var->u.s.info = indexUpvalue(fs, n, var);
  var->k = VUPVAL;
  return VUPVAL;
}

void singleVar(LexState *ls, expdesc *var) {
  TString *varname = strCheckName(ls);
  FuncState *fs = ls->fs;
  if (singleVarAux(fs, varname, var, true) == VGLOBAL) var->u.s.info = luaK_stringK(fs, varname);
}

void adjustAssign(LexState *ls, int nvars, int nexps, expdesc *e) {
  FuncState *fs = ls->fs;
  int extra = nvars - nexps;
  if (hasMultRet(e->k)) {
    extra++; /* the call itself provides one value */
    if (extra < 0) extra = 0;
    luaK_setreturns(fs, e, extra);
    if (extra > 1) luaK_reserveregs(fs, extra - 1);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      luaK_nil(fs, reg, extra);
    }
  }
}

void enterBlock(FuncState *fs, BlockCnt *bl, bool isbreakable) {
  bl->breaklist = NO_JUMP;
  bl->isbreakable = isbreakable;
  bl->nactvar = fs->nactvar;
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
}

void leaveBlock(FuncState *fs) {
  BlockCnt *bl = fs->bl;
  fs->bl = bl->previous;
  removeVars(fs->ls, bl->nactvar);
  if (bl->upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

void pushClosure(LexState *ls, FuncState *func, expdesc *v) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, Proto *, MAXARG_Bx, "constant table overflow");
  while (oldsize < f->sizep) f->p[oldsize++] = nullptr;
  f->p[fs->np++] = func->f;
  luaC_objbarrier(ls->L, f, func->f);
  initExp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, fs->np - 1));
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = (func->upvalues[i].k == VLOCAL) ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

void openFunc(LexState *ls, FuncState *fs) {
  lua_State *L = ls->L;
  Proto *f = luaF_newproto(L);
  fs->f = f;
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = -1;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2; /* registers 0 and 1 are always valid */
  fs->h = luaH_new(L, 0, 0);
  /* both stay on the stack while the function is compiled */
  sethvalue2s(L, L->top, fs->h);
  incr_top(L);
  setptvalue2s(L, L->top, f);
  incr_top(L);
}

void closeFunc(LexState *ls) {
  lua_State *L = ls->L;
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  removeVars(ls, 0);
  luaK_ret(fs, 0, 0);
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc, Instruction);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc, int);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk, TValue);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np, Proto *);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars, LocVar);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, f->nups, TString *);
  f->sizeupvalues = f->nups;
  ls->fs = fs->prev;
  L->top -= 2;
  /* the look-ahead token's string was anchored in the finished function */
  if (ls->fs) anchorToken(ls);
}

/*============================================================
** Expressions
**============================================================*/

void field(LexState *ls, expdesc *v) {
  /* reads '.' or ':' and a name */
  FuncState *fs = ls->fs;
  expdesc key;
  luaK_exp2anyreg(fs, v);
  luaX_next(ls);
  checkName(ls, &key);
  luaK_indexed(fs, v, &key);
}

void yIndex(LexState *ls, expdesc *v) {
  /* reads an expression in brackets */
  luaX_next(ls);
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  checkNext(ls, ']');
}

struct ConsControl {
  expdesc v;   /* last list item read */
  expdesc *t;  /* the table descriptor */
  int nh;      /* hash items */
  int na;      /* list items */
  int tostore; /* list items waiting for a flush */
};

void recField(LexState *ls, ConsControl *cc) {
  /* reads a name or a bracketed key, '=' and the value */
  FuncState *fs = ls->fs;
  int reg = fs->freereg;
  expdesc key, val;
  if (ls->t.token == TK_NAME) {
    checkLimit(fs, cc->nh, MAX_INT, "items in a constructor");
    checkName(ls, &key);
  } else {
    yIndex(ls, &key);
  }
  cc->nh++;
  checkNext(ls, '=');
  int rkkey = luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->u.s.info, rkkey, luaK_exp2RK(fs, &val));
  fs->freereg = reg;
}

void closeListField(FuncState *fs, ConsControl *cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    luaK_setlist(fs, cc->t->u.s.info, cc->na, cc->tostore);
    cc->tostore = 0;
  }
}

void lastListField(FuncState *fs, ConsControl *cc) {
  if (cc->tostore == 0) return;
  if (hasMultRet(cc->v.k)) {
    luaK_setmultret(fs, &cc->v);
    luaK_setlist(fs, cc->t->u.s.info, cc->na, LUA_MULTRET);
    cc->na--; /* the open item is not counted in the size hint */
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_setlist(fs, cc->t->u.s.info, cc->na, cc->tostore);
  }
}

void listField(LexState *ls, ConsControl *cc) {
  expr(ls, &cc->v);
  checkLimit(ls->fs, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

void constructor(LexState *ls, expdesc *t) {
  /* reads '{', fields parted by ',' or ';' (one may trail), '}' */
  FuncState *fs = ls->fs;
  int line = ls->linenumber;
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.t = t;
  initExp(t, VRELOCABLE, pc);
  initExp(&cc.v, VVOID, 0);
  luaK_exp2nextreg(ls->fs, t);
  checkNext(ls, '{');
  do {
    if (ls->t.token == '}') break;
    closeListField(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:
        luaX_lookahead(ls);
        if (ls->lookahead.token != '=')
          listField(ls, &cc);
        else
          recField(ls, &cc);
        break;
      case '[':
        recField(ls, &cc);
        break;
      default:
        listField(ls, &cc);
    }
  } while (testNext(ls, ',') || testNext(ls, ';'));
  checkMatch(ls, '}', '{', line);
  lastListField(fs, &cc);
  SETARG_B(fs->f->code[pc], luaO_int2fb(cc.na));
  SETARG_C(fs->f->code[pc], luaO_int2fb(cc.nh));
}

void parList(LexState *ls) {
  /* reads names parted by commas, the last of which may be "..." */
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int nparams = 0;
  f->is_vararg = 0;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_NAME:
          newLocalVar(ls, strCheckName(ls), nparams++);
          break;
        case TK_DOTS:
          luaX_next(ls);
          f->is_vararg = VARARG_ISVARARG;
          break;
        default:
          luaX_syntaxerror(ls, "<name> or " LUA_QL("...") " expected");
      }
    } while (!f->is_vararg && testNext(ls, ','));
  }
  adjustLocalVars(ls, nparams);
  f->numparams = fs->nactvar;
  luaK_reserveregs(fs, fs->nactvar);
}

void body(LexState *ls, expdesc *e, bool needself, int line) {
  /* reads the parameters in parentheses, the statements and 'end' */
  FuncState newFs;
  openFunc(ls, &newFs);
  newFs.f->linedefined = line;
  checkNext(ls, '(');
  if (needself) {
    newLocalVarLiteral(ls, "self", 0);
    adjustLocalVars(ls, 1);
  }
  parList(ls);
  checkNext(ls, ')');
  chunk(ls);
  newFs.f->lastlinedefined = ls->linenumber;
  checkMatch(ls, TK_END, TK_FUNCTION, line);
  closeFunc(ls);
  pushClosure(ls, &newFs, e);
}

int expList1(LexState *ls, expdesc *v) {
  /* reads one or more expressions parted by commas */
  int n = 1;
  expr(ls, v);
  while (testNext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

void funcArgs(LexState *ls, expdesc *f) {
  FuncState *fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(': /* an argument list in parentheses, perhaps empty */
      if (line != ls->lastline)
        luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      luaX_next(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        expList1(ls, &args);
        luaK_setmultret(fs, &args);
      }
      checkMatch(ls, ')', '(', line);
      break;
    case '{':
      constructor(ls, &args);
      break;
    case TK_STRING:
      codeString(ls, &args, ls->t.seminfo.ts);
      luaX_next(ls); /* after the string is used: next overwrites it */
      break;
    default:
      luaX_syntaxerror(ls, "function arguments expected");
  }
  int base = f->u.s.info; /* the function's register */
  int nparams;
  if (hasMultRet(args.k)) {
    nparams = LUA_MULTRET;
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    nparams = fs->freereg - (base + 1);
  }
  initExp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  luaK_fixline(fs, line);
  fs->freereg = base + 1; /* the call leaves one result by default */
}

void prefixExp(LexState *ls, expdesc *v) {
  /* a name, or an expression in parentheses */
  switch (ls->t.token) {
    case '(': {
      int line = ls->linenumber;
      luaX_next(ls);
      expr(ls, v);
      checkMatch(ls, ')', '(', line);
      luaK_dischargevars(ls->fs, v);
      return;
    }
    case TK_NAME:
      singleVar(ls, v);
      return;
    default:
      luaX_syntaxerror(ls, "unexpected symbol");
  }
}

void primaryExp(LexState *ls, expdesc *v) {
  /* a prefix followed by any chain of fields, indexes, method calls and calls */
  FuncState *fs = ls->fs;
  prefixExp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.':
        field(ls, v);
        break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        yIndex(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        luaX_next(ls);
        checkName(ls, &key);
        luaK_self(fs, v, &key);
        funcArgs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case '{':
        luaK_exp2nextreg(fs, v);
        funcArgs(ls, v);
        break;
      default:
        return;
    }
  }
}

void simpleExp(LexState *ls, expdesc *v) {
  /* a literal, "...", a table constructor, a function, or a primary expression */
  switch (ls->t.token) {
    case TK_NUMBER:
      initExp(v, VKNUM, 0);
      v->u.nval = ls->t.seminfo.r;
      break;
    case TK_STRING:
      codeString(ls, v, ls->t.seminfo.ts);
      break;
    case TK_NIL:
      initExp(v, VNIL, 0);
      break;
    case TK_TRUE:
      initExp(v, VTRUE, 0);
      break;
    case TK_FALSE:
      initExp(v, VFALSE, 0);
      break;
    case TK_DOTS: {
      FuncState *fs = ls->fs;
      checkCondition(ls, fs->f->is_vararg != 0,
                     "cannot use " LUA_QL("...") " outside a vararg function");
      initExp(v, VVARARG, luaK_codeABC(fs, OP_VARARG, 0, 1, 0));
      break;
    }
    case '{':
      constructor(ls, v);
      return;
    case TK_FUNCTION:
      luaX_next(ls);
      body(ls, v, false, ls->linenumber);
      return;
    default:
      primaryExp(ls, v);
      return;
  }
  luaX_next(ls);
}

UnOpr getUnOpr(int op) {
  switch (op) {
    case TK_NOT: return OPR_NOT;
    case '-': return OPR_MINUS;
    case '#': return OPR_LEN;
    default: return OPR_NOUNOPR;
  }
}

BinOpr getBinOpr(int op) {
  switch (op) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MUL;
    case '/': return OPR_DIV;
    case '%': return OPR_MOD;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NOBINOPR;
  }
}

/* Left and right priority of each binary operator, in BinOpr order. */
const struct {
  lu_byte left;
  lu_byte right;
} kPriority[] = {
    {6, 6}, {6, 6}, {7, 7}, {7, 7}, {7, 7}, /* + - * / % */
    {10, 9}, {5, 4},                        /* ^ and .. (right associative) */
    {3, 3}, {3, 3},                         /* ~= == */
    {3, 3}, {3, 3}, {3, 3}, {3, 3},         /* < <= > >= */
    {2, 2}, {1, 1}                          /* and or */
};

constexpr int kUnaryPriority = 8;

/* A simple or unary operand, then every binary operator (with its right
** operand) that binds tighter than `limit'; answers the first operator it
** did not take. */
BinOpr subExpr(LexState *ls, expdesc *v, int limit) {
  enterLevel(ls);
  UnOpr uop = getUnOpr(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    luaX_next(ls);
    subExpr(ls, v, kUnaryPriority);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleExp(ls, v);
  }
  BinOpr op = getBinOpr(ls->t.token);
  while (op != OPR_NOBINOPR && kPriority[op].left > limit) {
    expdesc v2;
    luaX_next(ls);
    luaK_infix(ls->fs, op, v);
    BinOpr nextop = subExpr(ls, &v2, kPriority[op].right);
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leaveLevel(ls);
  return op;
}

void expr(LexState *ls, expdesc *v) { subExpr(ls, v, 0); }

/*============================================================
** Statements
**============================================================*/

bool blockFollow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS:
      return true;
    default:
      return false;
  }
}

void block(LexState *ls) {
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterBlock(fs, &bl, false);
  chunk(ls);
  leaveBlock(fs);
}

/* The targets of a multiple assignment, as a chain back to the first. */
struct LHSAssign {
  LHSAssign *prev;
  expdesc v;
};

/* A local assigned in the list may be the table or key of an earlier target;
** the earlier target then uses a copy made before any store. */
void checkConflict(LexState *ls, LHSAssign *lh, const expdesc *v) {
  FuncState *fs = ls->fs;
  int extra = fs->freereg;
  bool conflict = false;
  for (; lh; lh = lh->prev) {
    if (lh->v.k == VINDEXED) {
      if (lh->v.u.s.info == v->u.s.info) {
        conflict = true;
        lh->v.u.s.info = extra;
      }
      if (lh->v.u.s.aux == v->u.s.info) {
        conflict = true;
        lh->v.u.s.aux = extra;
      }
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->u.s.info, 0);
    luaK_reserveregs(fs, 1);
  }
}

void assignment(LexState *ls, LHSAssign *lh, int nvars) {
  expdesc e;
  checkCondition(ls, VLOCAL <= lh->v.k && lh->v.k <= VINDEXED, "syntax error");
  if (testNext(ls, ',')) { /* one more target of a multiple assignment */
    LHSAssign nv;
    nv.prev = lh;
    primaryExp(ls, &nv.v);
    if (nv.v.k == VLOCAL) checkConflict(ls, lh, &nv.v);
    checkLimit(ls->fs, nvars, LUAI_MAXCCALLS - ls->L->nCcalls, "variables in assignment");
    assignment(ls, &nv, nvars + 1);
  } else { /* the values after '=' */
    checkNext(ls, '=');
    int nexps = expList1(ls, &e);
    if (nexps != nvars) {
      adjustAssign(ls, nvars, nexps, &e);
      if (nexps > nvars) ls->fs->freereg -= nexps - nvars; /* drop extra values */
    } else {
      luaK_setoneret(ls->fs, &e);
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
  }
  initExp(&e, VNONRELOC, ls->fs->freereg - 1); /* the value for this target */
  luaK_storevar(ls->fs, &lh->v, &e);
}

int cond(LexState *ls) {
  /* any expression, tested for truth */
  expdesc v;
  expr(ls, &v);
  if (v.k == VNIL) v.k = VFALSE; /* nil and false behave alike here */
  luaK_goiftrue(ls->fs, &v);
  return v.f;
}

void breakStat(LexState *ls) {
  FuncState *fs = ls->fs;
  BlockCnt *bl = fs->bl;
  bool upval = false;
  while (bl && !bl->isbreakable) {
    upval |= bl->upval != 0;
    bl = bl->previous;
  }
  if (!bl) luaX_syntaxerror(ls, "no loop to break");
  if (upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  luaK_concat(fs, &bl->breaklist, luaK_jump(fs));
}

void whileStat(LexState *ls, int line) {
  /* reads 'while', the condition, 'do', the body and 'end' */
  FuncState *fs = ls->fs;
  BlockCnt bl;
  luaX_next(ls);
  int whileinit = luaK_getlabel(fs);
  int condexit = cond(ls);
  enterBlock(fs, &bl, true);
  checkNext(ls, TK_DO);
  block(ls);
  luaK_patchlist(fs, luaK_jump(fs), whileinit);
  checkMatch(ls, TK_END, TK_WHILE, line);
  leaveBlock(fs);
  luaK_patchtohere(fs, condexit);
}

void repeatStat(LexState *ls, int line) {
  /* reads 'repeat', the body, 'until' and the condition */
  FuncState *fs = ls->fs;
  int repeatInit = luaK_getlabel(fs);
  BlockCnt loop, scope;
  enterBlock(fs, &loop, true);
  enterBlock(fs, &scope, false);
  luaX_next(ls);
  chunk(ls);
  checkMatch(ls, TK_UNTIL, TK_REPEAT, line);
  int condexit = cond(ls); /* the condition sees the body's locals */
  if (!scope.upval) {
    leaveBlock(fs);
    luaK_patchlist(ls->fs, condexit, repeatInit);
  } else {
    /* captured locals must be closed on both exits */
    breakStat(ls);
    luaK_patchtohere(ls->fs, condexit);
    leaveBlock(fs);
    luaK_patchlist(ls->fs, luaK_jump(fs), repeatInit);
  }
  leaveBlock(fs);
}

void exp1(LexState *ls) {
  expdesc e;
  expr(ls, &e);
  luaK_exp2nextreg(ls->fs, &e);
}

void forBody(LexState *ls, int base, int line, int nvars, bool isnum) {
  /* reads 'do' and the loop body */
  BlockCnt bl;
  FuncState *fs = ls->fs;
  adjustLocalVars(ls, 3); /* the hidden control variables */
  checkNext(ls, TK_DO);
  int prep = isnum ? luaK_codeAsBx(fs, OP_FORPREP, base, NO_JUMP) : luaK_jump(fs);
  enterBlock(fs, &bl, false);
  adjustLocalVars(ls, nvars);
  luaK_reserveregs(fs, nvars);
  block(ls);
  leaveBlock(fs);
  luaK_patchtohere(fs, prep);
  int endfor = isnum ? luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP)
                     : luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, isnum ? endfor : luaK_jump(fs), prep + 1);
}

void forNum(LexState *ls, TString *varname, int line) {
  /* reads the variable, '=', start, limit and an optional step, then the body */
  FuncState *fs = ls->fs;
  int base = fs->freereg;
  newLocalVarLiteral(ls, "(for index)", 0);
  newLocalVarLiteral(ls, "(for limit)", 1);
  newLocalVarLiteral(ls, "(for step)", 2);
  newLocalVar(ls, varname, 3);
  checkNext(ls, '=');
  exp1(ls);
  checkNext(ls, ',');
  exp1(ls);
  if (testNext(ls, ',')) {
    exp1(ls);
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, luaK_numberK(fs, 1));
    luaK_reserveregs(fs, 1);
  }
  forBody(ls, base, line, 1, true);
}

void forList(LexState *ls, TString *indexname) {
  /* reads the variables, 'in', the iterator expressions, then the body */
  FuncState *fs = ls->fs;
  expdesc e;
  int nvars = 0;
  int base = fs->freereg;
  newLocalVarLiteral(ls, "(for generator)", nvars++);
  newLocalVarLiteral(ls, "(for state)", nvars++);
  newLocalVarLiteral(ls, "(for control)", nvars++);
  newLocalVar(ls, indexname, nvars++);
  while (testNext(ls, ',')) newLocalVar(ls, strCheckName(ls), nvars++);
  checkNext(ls, TK_IN);
  int line = ls->linenumber;
  adjustAssign(ls, 3, expList1(ls, &e), &e);
  luaK_checkstack(fs, 3); /* room for the generator's call */
  forBody(ls, base, line, nvars - 3, false);
}

void forStat(LexState *ls, int line) {
  /* reads 'for', a numeric or generic loop and 'end' */
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterBlock(fs, &bl, true); /* holds the loop's control variables */
  luaX_next(ls);
  TString *varname = strCheckName(ls);
  switch (ls->t.token) {
    case '=':
      forNum(ls, varname, line);
      break;
    case ',':
    case TK_IN:
      forList(ls, varname);
      break;
    default:
      luaX_syntaxerror(ls, LUA_QL("=") " or " LUA_QL("in") " expected");
  }
  checkMatch(ls, TK_END, TK_FOR, line);
  leaveBlock(fs);
}

int testThenBlock(LexState *ls) {
  /* reads 'if' or 'elseif', the condition, 'then' and the branch */
  luaX_next(ls);
  int condexit = cond(ls);
  checkNext(ls, TK_THEN);
  block(ls);
  return condexit;
}

void ifStat(LexState *ls, int line) {
  /* reads the first branch, any 'elseif' branches, an optional 'else' and 'end' */
  FuncState *fs = ls->fs;
  int escapelist = NO_JUMP;
  int flist = testThenBlock(ls);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, flist);
    flist = testThenBlock(ls);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, flist);
    luaX_next(ls);
    block(ls);
  } else {
    luaK_concat(fs, &escapelist, flist);
  }
  luaK_patchtohere(fs, escapelist);
  checkMatch(ls, TK_END, TK_IF, line);
}

void localFunc(LexState *ls) {
  expdesc v, b;
  FuncState *fs = ls->fs;
  newLocalVar(ls, strCheckName(ls), 0);
  initExp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  adjustLocalVars(ls, 1); /* the body may refer to itself */
  body(ls, &b, false, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  /* debug information sees the variable only once it holds the closure */
  getLocVar(fs, fs->nactvar - 1).startpc = fs->pc;
}

void localStat(LexState *ls) {
  /* reads 'local', the names and optionally '=' with the values */
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    newLocalVar(ls, strCheckName(ls), nvars++);
  } while (testNext(ls, ','));
  if (testNext(ls, '=')) {
    nexps = expList1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  adjustAssign(ls, nvars, nexps, &e);
  adjustLocalVars(ls, nvars);
}

bool funcName(LexState *ls, expdesc *v) {
  /* reads a name, any '.' fields and an optional ':' method name */
  bool needself = false;
  singleVar(ls, v);
  while (ls->t.token == '.') field(ls, v);
  if (ls->t.token == ':') {
    needself = true;
    field(ls, v);
  }
  return needself;
}

void funcStat(LexState *ls, int line) {
  /* reads 'function', the name and the body */
  expdesc v, b;
  luaX_next(ls);
  bool needself = funcName(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  luaK_fixline(ls->fs, line); /* the definition belongs to its first line */
}

void exprStat(LexState *ls) {
  /* a call, or the first target of an assignment */
  FuncState *fs = ls->fs;
  LHSAssign v;
  primaryExp(ls, &v.v);
  if (v.v.k == VCALL) {
    SETARG_C(getcode(fs, &v.v), 1); /* a call statement keeps no result */
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

void retStat(LexState *ls) {
  /* reads 'return' and its optional values */
  FuncState *fs = ls->fs;
  expdesc e;
  int first, nret;
  luaX_next(ls);
  if (blockFollow(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = expList1(ls, &e);
    if (hasMultRet(e.k)) {
      luaK_setmultret(fs, &e);
      if (e.k == VCALL && nret == 1) SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e); /* the values must be consecutive */
      first = fs->nactvar;
    }
  }
  luaK_ret(fs, first, nret);
}

/* Answers whether the statement must be the last of its block. */
bool statement(LexState *ls) {
  int line = ls->linenumber; /* for error messages */
  switch (ls->t.token) {
    case TK_IF:
      ifStat(ls, line);
      return false;
    case TK_WHILE:
      whileStat(ls, line);
      return false;
    case TK_DO:
      luaX_next(ls);
      block(ls);
      checkMatch(ls, TK_END, TK_DO, line);
      return false;
    case TK_FOR:
      forStat(ls, line);
      return false;
    case TK_REPEAT:
      repeatStat(ls, line);
      return false;
    case TK_FUNCTION:
      funcStat(ls, line);
      return false;
    case TK_LOCAL:
      luaX_next(ls);
      if (testNext(ls, TK_FUNCTION))
        localFunc(ls);
      else
        localStat(ls);
      return false;
    case TK_RETURN:
      retStat(ls);
      return true;
    case TK_BREAK:
      luaX_next(ls);
      breakStat(ls);
      return true;
    default:
      exprStat(ls);
      return false;
  }
}

void chunk(LexState *ls) {
  /* statements, each optionally followed by ';' */
  bool islast = false;
  enterLevel(ls);
  while (!islast && !blockFollow(ls->t.token)) {
    islast = statement(ls);
    testNext(ls, ';');
    ls->fs->freereg = ls->fs->nactvar; /* free the statement's temporaries */
  }
  leaveLevel(ls);
}

}  // namespace

Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff, const char *name) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  luaX_setinput(L, &lexstate, z, luaS_new(L, name));
  openFunc(&lexstate, &funcstate);
  funcstate.f->is_vararg = VARARG_ISVARARG; /* the main function takes "..." */
  luaX_next(&lexstate);
  chunk(&lexstate);
  check(&lexstate, TK_EOS);
  closeFunc(&lexstate);
  return funcstate.f;
}
