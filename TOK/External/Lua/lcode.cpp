/*
** Code generator. An expression stays in its descriptor until it must live
** somewhere; only then is it loaded into a register or turned into an RK
** operand. Pending jumps form lists threaded through their own sBx fields
** (NO_JUMP ends a list), patched once their target is known.
*/
#include "lcode.h"

#include <cstdlib>

#include "lgc.h"
#include "llex.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lparser.h"
#include "lstate.h"
#include "ltable.h"

namespace {

inline bool hasJumps(const expdesc *e) { return e->t != e->f; }

inline bool isNumeral(const expdesc *e) {
  return e->k == VKNUM && e->t == NO_JUMP && e->f == NO_JUMP;
}

void fixJump(FuncState *fs, int pc, int dest) {
  Instruction *jmp = &fs->f->code[pc];
  int offset = dest - (pc + 1);
  if (std::abs(offset) > MAXARG_sBx) luaX_syntaxerror(fs->ls, "control structure too long");
  SETARG_sBx(*jmp, offset);
}

int getJump(FuncState *fs, int pc) {
  int offset = GETARG_sBx(fs->f->code[pc]);
  return offset == NO_JUMP ? NO_JUMP : (pc + 1) + offset;
}

/* The test that controls a jump, or the jump itself when it is unconditional. */
Instruction *getJumpControl(FuncState *fs, int pc) {
  Instruction *pi = &fs->f->code[pc];
  if (pc >= 1 && testTMode(GET_OPCODE(*(pi - 1)))) return pi - 1;
  return pi;
}

/* Whether some jump of the list needs a value produced (is not a TESTSET). */
bool needValue(FuncState *fs, int list) {
  for (; list != NO_JUMP; list = getJump(fs, list))
    if (GET_OPCODE(*getJumpControl(fs, list)) != OP_TESTSET) return true;
  return false;
}

bool patchTestReg(FuncState *fs, int node, int reg) {
  Instruction *i = getJumpControl(fs, node);
  if (GET_OPCODE(*i) != OP_TESTSET) return false;
  if (reg != NO_REG && reg != GETARG_B(*i))
    SETARG_A(*i, reg);
  else /* the value is not wanted, or already where it goes */
    *i = CREATE_ABC(OP_TEST, GETARG_B(*i), 0, GETARG_C(*i));
  return true;
}

void removeValues(FuncState *fs, int list) {
  for (; list != NO_JUMP; list = getJump(fs, list)) patchTestReg(fs, list, NO_REG);
}

void patchListAux(FuncState *fs, int list, int vtarget, int reg, int dtarget) {
  while (list != NO_JUMP) {
    int next = getJump(fs, list);
    fixJump(fs, list, patchTestReg(fs, list, reg) ? vtarget : dtarget);
    list = next;
  }
}

void dischargeJpc(FuncState *fs) {
  patchListAux(fs, fs->jpc, fs->pc, NO_REG, fs->pc);
  fs->jpc = NO_JUMP;
}

int code(FuncState *fs, Instruction i, int line) {
  Proto *f = fs->f;
  dischargeJpc(fs); /* jumps pending to here now target this instruction */
  luaM_growvector(fs->L, f->code, fs->pc, f->sizecode, Instruction, MAX_INT, "code size overflow");
  f->code[fs->pc] = i;
  luaM_growvector(fs->L, f->lineinfo, fs->pc, f->sizelineinfo, int, MAX_INT, "code size overflow");
  f->lineinfo[fs->pc] = line;
  return fs->pc++;
}

int condJump(FuncState *fs, OpCode op, int A, int B, int C) {
  luaK_codeABC(fs, op, A, B, C);
  return luaK_jump(fs);
}

void freeReg(FuncState *fs, int reg) {
  if (!ISK(reg) && reg >= fs->nactvar) fs->freereg--;
}

void freeExp(FuncState *fs, expdesc *e) {
  if (e->k == VNONRELOC) freeReg(fs, e->u.s.info);
}

int addK(FuncState *fs, TValue *key, TValue *v) {
  lua_State *L = fs->L;
  TValue *idx = luaH_set(L, fs->h, key);
  Proto *f = fs->f;
  if (ttisnumber(idx)) return cast_int(nvalue(idx));
  /* new constant (a string anchored by the lexer maps to true, not an index) */
  int oldsize = f->sizek;
  setnvalue(idx, cast_num(fs->nk));
  luaM_growvector(L, f->k, fs->nk, f->sizek, TValue, MAXARG_Bx, "constant table overflow");
  while (oldsize < f->sizek) setnilvalue(&f->k[oldsize++]);
  setobj(L, &f->k[fs->nk], v);
  luaC_barrier(L, f, v);
  return fs->nk++;
}

int boolK(FuncState *fs, int b) {
  TValue o;
  setbvalue(&o, b);
  return addK(fs, &o, &o);
}

/* nil cannot be a key: the lookup table itself stands for it */
int nilK(FuncState *fs) {
  TValue k, v;
  setnilvalue(&v);
  sethvalue(fs->L, &k, fs->h);
  return addK(fs, &k, &v);
}

int codeLabel(FuncState *fs, int A, int b, int jump) {
  luaK_getlabel(fs); /* these may be jump targets */
  return luaK_codeABC(fs, OP_LOADBOOL, A, b, jump);
}

void discharge2reg(FuncState *fs, expdesc *e, int reg) {
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VNIL:
      luaK_nil(fs, reg, 1);
      break;
    case VFALSE:
    case VTRUE:
      luaK_codeABC(fs, OP_LOADBOOL, reg, e->k == VTRUE, 0);
      break;
    case VK:
      luaK_codeABx(fs, OP_LOADK, reg, e->u.s.info);
      break;
    case VKNUM:
      luaK_codeABx(fs, OP_LOADK, reg, luaK_numberK(fs, e->u.nval));
      break;
    case VRELOCABLE:
      SETARG_A(getcode(fs, e), reg);
      break;
    case VNONRELOC:
      if (reg != e->u.s.info) luaK_codeABC(fs, OP_MOVE, reg, e->u.s.info, 0);
      break;
    default:
      return; /* VVOID or VJMP: nothing to load */
  }
  e->u.s.info = reg;
  e->k = VNONRELOC;
}

void discharge2anyreg(FuncState *fs, expdesc *e) {
  if (e->k != VNONRELOC) {
    luaK_reserveregs(fs, 1);
    discharge2reg(fs, e, fs->freereg - 1);
  }
}

void exp2reg(FuncState *fs, expdesc *e, int reg) {
  discharge2reg(fs, e, reg);
  if (e->k == VJMP) luaK_concat(fs, &e->t, e->u.s.info);
  if (hasJumps(e)) {
    int loadFalse = NO_JUMP;
    int loadTrue = NO_JUMP;
    if (needValue(fs, e->t) || needValue(fs, e->f)) {
      int fj = (e->k == VJMP) ? NO_JUMP : luaK_jump(fs);
      loadFalse = codeLabel(fs, reg, 0, 1);
      loadTrue = codeLabel(fs, reg, 1, 0);
      luaK_patchtohere(fs, fj);
    }
    int final = luaK_getlabel(fs);
    patchListAux(fs, e->f, final, reg, loadFalse);
    patchListAux(fs, e->t, final, reg, loadTrue);
  }
  e->f = e->t = NO_JUMP;
  e->u.s.info = reg;
  e->k = VNONRELOC;
}

void invertJump(FuncState *fs, expdesc *e) {
  Instruction *pc = getJumpControl(fs, e->u.s.info);
  SETARG_A(*pc, !(GETARG_A(*pc)));
}

int jumpOnCond(FuncState *fs, expdesc *e, int cond) {
  if (e->k == VRELOCABLE) {
    Instruction ie = getcode(fs, e);
    if (GET_OPCODE(ie) == OP_NOT) {
      fs->pc--; /* test the operand of the 'not' instead */
      return condJump(fs, OP_TEST, GETARG_B(ie), 0, !cond);
    }
  }
  discharge2anyreg(fs, e);
  freeExp(fs, e);
  return condJump(fs, OP_TESTSET, NO_REG, e->u.s.info, cond);
}

void goIfFalse(FuncState *fs, expdesc *e) {
  int pc;
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VNIL:
    case VFALSE:
      pc = NO_JUMP; /* always false: nothing to jump over */
      break;
    case VTRUE:
      pc = luaK_jump(fs);
      break;
    case VJMP:
      pc = e->u.s.info;
      break;
    default:
      pc = jumpOnCond(fs, e, 1);
  }
  luaK_concat(fs, &e->t, pc);
  luaK_patchtohere(fs, e->f);
  e->f = NO_JUMP;
}

void codeNot(FuncState *fs, expdesc *e) {
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VNIL:
    case VFALSE:
      e->k = VTRUE;
      break;
    case VK:
    case VKNUM:
    case VTRUE:
      e->k = VFALSE;
      break;
    case VJMP:
      invertJump(fs, e);
      break;
    case VRELOCABLE:
    case VNONRELOC:
      discharge2anyreg(fs, e);
      freeExp(fs, e);
      e->u.s.info = luaK_codeABC(fs, OP_NOT, 0, e->u.s.info, 0);
      e->k = VRELOCABLE;
      break;
    default:
      break;
  }
  int temp = e->f;
  e->f = e->t;
  e->t = temp;
  removeValues(fs, e->f);
  removeValues(fs, e->t);
}

/* Integer folding with the run-time rules; a zero divisor is left to run time. */
bool constFolding(OpCode op, expdesc *e1, const expdesc *e2) {
  if (!isNumeral(e1) || !isNumeral(e2)) return false;
  lua_Number v1 = e1->u.nval;
  lua_Number v2 = e2->u.nval;
  lua_Number r;
  switch (op) {
    case OP_ADD: r = luai_numadd(v1, v2); break;
    case OP_SUB: r = luai_numsub(v1, v2); break;
    case OP_MUL: r = luai_nummul(v1, v2); break;
    case OP_DIV:
      if (v2 == 0) return false;
      r = luai_numdiv(v1, v2);
      break;
    case OP_MOD:
      if (v2 == 0) return false;
      r = luai_nummod(v1, v2);
      break;
    case OP_POW: r = luai_numpow(v1, v2); break;
    case OP_UNM: r = luai_numunm(v1); break;
    default: return false; /* '#' is never folded */
  }
  e1->u.nval = r;
  return true;
}

void codeArith(FuncState *fs, OpCode op, expdesc *e1, expdesc *e2) {
  if (constFolding(op, e1, e2)) return;
  int o2 = (op != OP_UNM && op != OP_LEN) ? luaK_exp2RK(fs, e2) : 0;
  int o1 = luaK_exp2RK(fs, e1);
  /* free the higher register first: registers are a stack */
  if (o1 > o2) {
    freeExp(fs, e1);
    freeExp(fs, e2);
  } else {
    freeExp(fs, e2);
    freeExp(fs, e1);
  }
  e1->u.s.info = luaK_codeABC(fs, op, 0, o1, o2);
  e1->k = VRELOCABLE;
}

void codeComp(FuncState *fs, OpCode op, int cond, expdesc *e1, expdesc *e2) {
  int o1 = luaK_exp2RK(fs, e1);
  int o2 = luaK_exp2RK(fs, e2);
  freeExp(fs, e2);
  freeExp(fs, e1);
  if (cond == 0 && op != OP_EQ) {
    /* a > b is b < a, a >= b is b <= a */
    int temp = o1;
    o1 = o2;
    o2 = temp;
    cond = 1;
  }
  e1->u.s.info = condJump(fs, op, cond, o1, o2);
  e1->k = VJMP;
}

}  // namespace

void luaK_nil(FuncState *fs, int from, int n) {
  if (fs->pc > fs->lasttarget) { /* no jump lands here */
    if (fs->pc == 0) {
      /* at the function's start only registers above the parameters are clean */
      if (from >= fs->nactvar) return;
    } else {
      Instruction *previous = &fs->f->code[fs->pc - 1];
      if (GET_OPCODE(*previous) == OP_LOADNIL) {
        int pfrom = GETARG_A(*previous);
        int pto = GETARG_B(*previous);
        if (pfrom <= from && from <= pto + 1) { /* extend the previous LOADNIL */
          if (from + n - 1 > pto) SETARG_B(*previous, from + n - 1);
          return;
        }
      }
    }
  }
  luaK_codeABC(fs, OP_LOADNIL, from, from + n - 1, 0);
}

int luaK_jump(FuncState *fs) {
  int jpc = fs->jpc; /* jumps to here now continue through this jump */
  fs->jpc = NO_JUMP;
  /* they carried no value to here, so they must not deliver one where this jump goes */
  removeValues(fs, jpc);
  int j = luaK_codeAsBx(fs, OP_JMP, 0, NO_JUMP);
  luaK_concat(fs, &j, jpc);
  return j;
}

void luaK_ret(FuncState *fs, int first, int nret) { luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0); }

int luaK_getlabel(FuncState *fs) {
  fs->lasttarget = fs->pc;
  return fs->pc;
}

void luaK_patchlist(FuncState *fs, int list, int target) {
  if (target == fs->pc)
    luaK_patchtohere(fs, list);
  else
    patchListAux(fs, list, target, NO_REG, target);
}

void luaK_patchtohere(FuncState *fs, int list) {
  luaK_getlabel(fs);
  luaK_concat(fs, &fs->jpc, list);
}

void luaK_concat(FuncState *fs, int *l1, int l2) {
  if (l2 == NO_JUMP) return;
  if (*l1 == NO_JUMP) {
    *l1 = l2;
    return;
  }
  int list = *l1;
  int next;
  while ((next = getJump(fs, list)) != NO_JUMP) list = next;
  fixJump(fs, list, l2);
}

void luaK_checkstack(FuncState *fs, int n) {
  int newstack = fs->freereg + n;
  if (newstack > fs->f->maxstacksize) {
    if (newstack >= MAXSTACK) luaX_syntaxerror(fs->ls, "function or expression too complex");
    fs->f->maxstacksize = cast_byte(newstack);
  }
}

void luaK_reserveregs(FuncState *fs, int n) {
  luaK_checkstack(fs, n);
  fs->freereg += n;
}

int luaK_stringK(FuncState *fs, TString *s) {
  TValue o;
  setsvalue(fs->L, &o, s);
  return addK(fs, &o, &o);
}

int luaK_numberK(FuncState *fs, lua_Number r) {
  TValue o;
  setnvalue(&o, r);
  return addK(fs, &o, &o);
}

void luaK_setreturns(FuncState *fs, expdesc *e, int nresults) {
  if (e->k == VCALL) {
    SETARG_C(getcode(fs, e), nresults + 1);
  } else if (e->k == VVARARG) {
    SETARG_B(getcode(fs, e), nresults + 1);
    SETARG_A(getcode(fs, e), fs->freereg);
    luaK_reserveregs(fs, 1);
  }
}

void luaK_setoneret(FuncState *fs, expdesc *e) {
  if (e->k == VCALL) {
    e->k = VNONRELOC;
    e->u.s.info = GETARG_A(getcode(fs, e));
  } else if (e->k == VVARARG) {
    SETARG_B(getcode(fs, e), 2);
    e->k = VRELOCABLE;
  }
}

void luaK_dischargevars(FuncState *fs, expdesc *e) {
  switch (e->k) {
    case VLOCAL:
      e->k = VNONRELOC;
      break;
    case VUPVAL:
      e->u.s.info = luaK_codeABC(fs, OP_GETUPVAL, 0, e->u.s.info, 0);
      e->k = VRELOCABLE;
      break;
    case VGLOBAL:
      e->u.s.info = luaK_codeABx(fs, OP_GETGLOBAL, 0, e->u.s.info);
      e->k = VRELOCABLE;
      break;
    case VINDEXED:
      freeReg(fs, e->u.s.aux);
      freeReg(fs, e->u.s.info);
      e->u.s.info = luaK_codeABC(fs, OP_GETTABLE, 0, e->u.s.info, e->u.s.aux);
      e->k = VRELOCABLE;
      break;
    case VVARARG:
    case VCALL:
      luaK_setoneret(fs, e);
      break;
    default:
      break;
  }
}

void luaK_exp2nextreg(FuncState *fs, expdesc *e) {
  luaK_dischargevars(fs, e);
  freeExp(fs, e);
  luaK_reserveregs(fs, 1);
  exp2reg(fs, e, fs->freereg - 1);
}

int luaK_exp2anyreg(FuncState *fs, expdesc *e) {
  luaK_dischargevars(fs, e);
  if (e->k == VNONRELOC) {
    if (!hasJumps(e)) return e->u.s.info;
    if (e->u.s.info >= fs->nactvar) { /* a temporary may take the value */
      exp2reg(fs, e, e->u.s.info);
      return e->u.s.info;
    }
  }
  luaK_exp2nextreg(fs, e);
  return e->u.s.info;
}

void luaK_exp2val(FuncState *fs, expdesc *e) {
  if (hasJumps(e))
    luaK_exp2anyreg(fs, e);
  else
    luaK_dischargevars(fs, e);
}

int luaK_exp2RK(FuncState *fs, expdesc *e) {
  luaK_exp2val(fs, e);
  switch (e->k) {
    case VKNUM:
    case VTRUE:
    case VFALSE:
    case VNIL:
      if (fs->nk <= MAXINDEXRK) {
        e->u.s.info = (e->k == VNIL)    ? nilK(fs)
                      : (e->k == VKNUM) ? luaK_numberK(fs, e->u.nval)
                                        : boolK(fs, e->k == VTRUE);
        e->k = VK;
        return RKASK(e->u.s.info);
      }
      break;
    case VK:
      if (e->u.s.info <= MAXINDEXRK) return RKASK(e->u.s.info);
      break;
    default:
      break;
  }
  return luaK_exp2anyreg(fs, e);
}

void luaK_storevar(FuncState *fs, expdesc *var, expdesc *ex) {
  switch (var->k) {
    case VLOCAL:
      freeExp(fs, ex);
      exp2reg(fs, ex, var->u.s.info);
      return;
    case VUPVAL: {
      int e = luaK_exp2anyreg(fs, ex);
      luaK_codeABC(fs, OP_SETUPVAL, e, var->u.s.info, 0);
      break;
    }
    case VGLOBAL: {
      int e = luaK_exp2anyreg(fs, ex);
      luaK_codeABx(fs, OP_SETGLOBAL, e, var->u.s.info);
      break;
    }
    case VINDEXED: {
      int e = luaK_exp2RK(fs, ex);
      luaK_codeABC(fs, OP_SETTABLE, var->u.s.info, var->u.s.aux, e);
      break;
    }
    default:
      break;
  }
  freeExp(fs, ex);
}

void luaK_self(FuncState *fs, expdesc *e, expdesc *key) {
  luaK_exp2anyreg(fs, e);
  freeExp(fs, e);
  int func = fs->freereg;
  luaK_reserveregs(fs, 2);
  luaK_codeABC(fs, OP_SELF, func, e->u.s.info, luaK_exp2RK(fs, key));
  freeExp(fs, key);
  e->u.s.info = func;
  e->k = VNONRELOC;
}

void luaK_goiftrue(FuncState *fs, expdesc *e) {
  int pc;
  luaK_dischargevars(fs, e);
  switch (e->k) {
    case VK:
    case VKNUM:
    case VTRUE:
      pc = NO_JUMP; /* always true */
      break;
    case VFALSE:
      pc = luaK_jump(fs);
      break;
    case VJMP:
      invertJump(fs, e);
      pc = e->u.s.info;
      break;
    default:
      pc = jumpOnCond(fs, e, 0);
  }
  luaK_concat(fs, &e->f, pc);
  luaK_patchtohere(fs, e->t);
  e->t = NO_JUMP;
}

void luaK_indexed(FuncState *fs, expdesc *t, expdesc *k) {
  t->u.s.aux = luaK_exp2RK(fs, k);
  t->k = VINDEXED;
}

void luaK_prefix(FuncState *fs, UnOpr op, expdesc *e) {
  expdesc e2;
  e2.t = e2.f = NO_JUMP;
  e2.k = VKNUM;
  e2.u.nval = 0;
  switch (op) {
    case OPR_MINUS:
      if (!isNumeral(e)) luaK_exp2anyreg(fs, e);
      codeArith(fs, OP_UNM, e, &e2);
      break;
    case OPR_NOT:
      codeNot(fs, e);
      break;
    case OPR_LEN:
      luaK_exp2anyreg(fs, e);
      codeArith(fs, OP_LEN, e, &e2);
      break;
    default:
      break;
  }
}

void luaK_infix(FuncState *fs, BinOpr op, expdesc *v) {
  switch (op) {
    case OPR_AND:
      luaK_goiftrue(fs, v);
      break;
    case OPR_OR:
      goIfFalse(fs, v);
      break;
    case OPR_CONCAT:
      luaK_exp2nextreg(fs, v); /* concatenated operands must be consecutive */
      break;
    case OPR_ADD:
    case OPR_SUB:
    case OPR_MUL:
    case OPR_DIV:
    case OPR_MOD:
    case OPR_POW:
      if (!isNumeral(v)) luaK_exp2RK(fs, v); /* numerals wait for folding */
      break;
    default:
      luaK_exp2RK(fs, v);
  }
}

void luaK_posfix(FuncState *fs, BinOpr op, expdesc *e1, expdesc *e2) {
  switch (op) {
    case OPR_AND:
      luaK_dischargevars(fs, e2);
      luaK_concat(fs, &e2->f, e1->f);
      *e1 = *e2;
      break;
    case OPR_OR:
      luaK_dischargevars(fs, e2);
      luaK_concat(fs, &e2->t, e1->t);
      *e1 = *e2;
      break;
    case OPR_CONCAT:
      luaK_exp2val(fs, e2);
      if (e2->k == VRELOCABLE && GET_OPCODE(getcode(fs, e2)) == OP_CONCAT) {
        /* a .. (b .. c): widen the inner CONCAT instead of emitting another */
        freeExp(fs, e1);
        SETARG_B(getcode(fs, e2), e1->u.s.info);
        e1->k = VRELOCABLE;
        e1->u.s.info = e2->u.s.info;
      } else {
        luaK_exp2nextreg(fs, e2);
        codeArith(fs, OP_CONCAT, e1, e2);
      }
      break;
    case OPR_ADD: codeArith(fs, OP_ADD, e1, e2); break;
    case OPR_SUB: codeArith(fs, OP_SUB, e1, e2); break;
    case OPR_MUL: codeArith(fs, OP_MUL, e1, e2); break;
    case OPR_DIV: codeArith(fs, OP_DIV, e1, e2); break;
    case OPR_MOD: codeArith(fs, OP_MOD, e1, e2); break;
    case OPR_POW: codeArith(fs, OP_POW, e1, e2); break;
    case OPR_EQ: codeComp(fs, OP_EQ, 1, e1, e2); break;
    case OPR_NE: codeComp(fs, OP_EQ, 0, e1, e2); break;
    case OPR_LT: codeComp(fs, OP_LT, 1, e1, e2); break;
    case OPR_LE: codeComp(fs, OP_LE, 1, e1, e2); break;
    case OPR_GT: codeComp(fs, OP_LT, 0, e1, e2); break;
    case OPR_GE: codeComp(fs, OP_LE, 0, e1, e2); break;
    default: break;
  }
}

void luaK_fixline(FuncState *fs, int line) { fs->f->lineinfo[fs->pc - 1] = line; }

int luaK_codeABC(FuncState *fs, OpCode o, int a, int b, int c) {
  return code(fs, CREATE_ABC(o, a, b, c), fs->ls->lastline);
}

int luaK_codeABx(FuncState *fs, OpCode o, int a, unsigned int bc) {
  return code(fs, CREATE_ABx(o, a, bc), fs->ls->lastline);
}

void luaK_setlist(FuncState *fs, int base, int nelems, int tostore) {
  int c = (nelems - 1) / LFIELDS_PER_FLUSH + 1;
  int b = (tostore == LUA_MULTRET) ? 0 : tostore;
  if (c <= MAXARG_C) {
    luaK_codeABC(fs, OP_SETLIST, base, b, c);
  } else { /* the batch number goes in the next word */
    luaK_codeABC(fs, OP_SETLIST, base, b, 0);
    code(fs, cast(Instruction, c), fs->ls->lastline);
  }
  fs->freereg = base + 1;
}
