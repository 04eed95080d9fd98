/*
** Calls, stack growth, errors and coroutines. A protected run installs a
** record on the thread; raising an error stores the status there and
** throws a C++ exception that only that run catches, so every C++ frame in
** between is unwound properly. An engine exception that escapes a C
** function becomes a script error of the innermost run, so it cannot skip
** the runs between. Script-to-script calls never nest the C stack: the
** machine continues with the callee in the same activation.
*/

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

#include "BAS/Core/crException.h"

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lparser.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"
#include "lzio.h"

/* the record of a protected run; the exception carries its address */
struct lua_longjmp {
  // Links to the run that encloses this one on the same thread, so the records form a stack that
  // luaD_rawrunprotected pushes and pops.
  struct lua_longjmp *previous;
  volatile int status;
};

namespace {
struct LuaError {
  // The record of the run that must stop the exception; luaD_rawrunprotected compares this address
  // with its own record before swallowing it.
  lua_longjmp *target;
};
} // namespace

// Leaves exactly one value, the error message, at oldtop. For run-time and syntax errors the
// message is the value on top of the stack, so it is copied before L->top is cut back; the other
// two cases use fixed texts.
void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM: {
      setsvalue2s(L, oldtop, luaS_newliteral(L, MEMERRMSG));
      break;
    }
    case LUA_ERRERR: {
      setsvalue2s(L, oldtop, luaS_newliteral(L, ERRERRMSG));
      break;
    }
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN: {
      setobjs2s(L, oldtop, L->top - 1);
      break;
    }
  }
  L->top = oldtop + 1;
}

// growCI lets the array pass LUAI_MAXCALLS so that an overflow can be reported. This shrinks it
// again once few enough activations are in use; left oversized, the next growth would fail at once
// with LUA_ERRERR.
static void restore_stack_limit(lua_State *L) {
  if (L->size_ci > LUAI_MAXCALLS) {
    int inuse = cast_int(L->ci - L->base_ci);
    if (inuse + 1 < LUAI_MAXCALLS)
      luaD_reallocCI(L, LUAI_MAXCALLS);
  }
}

static void resetstack(lua_State *L, int status) {
  L->ci = L->base_ci;
  L->base = L->ci->base;
  // Upvalues are closed first because the error object is about to overwrite the slot at L->base.
  luaF_close(L, L->base);
  luaD_seterrorobj(L, status, L->base);
  L->nCcalls = 0;
  G(L)->cdepth = 0;
  L->allowhook = 1;
  restore_stack_limit(L);
  L->errfunc = 0;
  L->errorJmp = NULL;
}

// The status travels in the record, not in the exception. With no protected run on this thread
// there is nobody to catch, so the panic function gets a reset stack holding just the message, and
// the process exits if it returns.
void luaD_throw(lua_State *L, int errcode) {
  if (L->errorJmp) {
    L->errorJmp->status = errcode;
    throw LuaError{L->errorJmp};
  }
  L->status = cast_byte(errcode);
  if (G(L)->panic) {
    resetstack(L, errcode);
    G(L)->panic(L);
  }
  exit(EXIT_FAILURE);
}

namespace {

/* the position of the script that called the throwing function, as errors give it */
std::string scriptPosition(lua_State *L) {
  lua_Debug ar;
  if (!lua_getstack(L, 1, &ar) || !lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0) return std::string();
  return std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
}

std::string engineErrorText(lua_State *L, const BAS::Exception &e) {
  return scriptPosition(L) + "C++ exception " + BAS::DescribeException(e);
}

std::string engineErrorText(lua_State *L, const std::exception &e) {
  return scriptPosition(L) + "C++ exception " + BAS::TypeName(typeid(e)) + ": " + e.what();
}

/* raised as any script error, so a message handler sees it too */
void raiseEngineError(lua_State *L, void *ud) {
  // The string belongs to the luaD_rawrunprotected frame that started this body, so it outlives
  // the raise.
  const std::string *text = static_cast<const std::string *>(ud);
  setsvalue2s(L, L->top, luaS_newlstr(L, text->data(), text->size()));
  incr_top(L);
  luaG_errormsg(L);
}

} // namespace

// Runs f and returns 0 or the error status. It restores only the record chain: stack, activations
// and call counts stay as the error left them, and callers such as luaD_pcall repair them. That
// also lets engineErrorText still find the calling script after the catch.
int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud) {
  struct lua_longjmp lj;
  lj.status = 0;
  lj.previous = L->errorJmp;
  L->errorJmp = &lj;
  std::string engineError;
  try {
    (*f)(L, ud);
  } catch (const LuaError &e) {
    if (e.target != &lj) { /* raised for an outer run of another thread */
      L->errorJmp = lj.previous;
      throw;
    }
  } catch (const BAS::Exception &e) {
    engineError = engineErrorText(L, e);
  } catch (const std::exception &e) {
    engineError = engineErrorText(L, e);
  }
  // Unlinked before the second run below, so that run's record links to the enclosing one and not
  // to this finished one.
  L->errorJmp = lj.previous;
  // An engine error is raised again inside a fresh protected run, which gives luaD_throw a record
  // to target; the status of that run becomes the result.
  if (!engineError.empty()) lj.status = luaD_rawrunprotected(L, raiseEngineError, &engineError);
  return lj.status;
}

/* after the stack moved, every pointer into it moves by the same distance */
static void correctstack(lua_State *L, TValue *oldstack) {
  L->top = (L->top - oldstack) + L->stack;
  // Open upvalues point at live stack slots, so they must be moved along with the frames.
  for (GCObject *up = L->openupval; up != NULL; up = up->gch.next)
    gco2uv(up)->v = (gco2uv(up)->v - oldstack) + L->stack;
  for (CallInfo *ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + L->stack;
    ci->base = (ci->base - oldstack) + L->stack;
    ci->func = (ci->func - oldstack) + L->stack;
  }
  L->base = (L->base - oldstack) + L->stack;
}

// newsize counts the slots up to stack_last; EXTRA_STACK more lie beyond that limit. Any StkId
// held across this call goes stale, which is why callers keep offsets through savestack and
// restorestack.
void luaD_reallocstack(lua_State *L, int newsize) {
  TValue *oldstack = L->stack;
  int realsize = newsize + 1 + EXTRA_STACK;
  luaM_reallocvector(L, L->stack, L->stacksize, realsize, TValue);
  L->stacksize = realsize;
  L->stack_last = L->stack + newsize;
  correctstack(L, oldstack);
}

void luaD_reallocCI(lua_State *L, int newsize) {
  CallInfo *oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = newsize;
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci - 1;
}

// Grows by at least n slots, doubling when that suffices: with a size of 100, n = 30 gives a
// request for 200 and n = 150 a request for 250.
void luaD_growstack(lua_State *L, int n) {
  if (n <= L->stacksize)
    luaD_reallocstack(L, 2 * L->stacksize);
  else
    luaD_reallocstack(L, L->stacksize + n);
}

static CallInfo *growCI(lua_State *L) {
  // Already past the limit means the overflow happened again while the first one was being
  // handled, so no further message is attempted.
  if (L->size_ci > LUAI_MAXCALLS)
    luaD_throw(L, LUA_ERRERR);
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUAI_MAXCALLS) luaG_runerror(L, "stack overflow");
  return ++L->ci;
}

static inline CallInfo *inc_ci(lua_State *L) {
  return (L->ci == L->end_ci) ? growCI(L) : ++L->ci;
}

void luaD_callhook(lua_State *L, int event, int line) {
  lua_Hook hook = L->hook;
  if (hook && L->allowhook) {
    // The hook may grow and so move the stack, hence offsets instead of pointers.
    ptrdiff_t top = savestack(L, L->top);
    ptrdiff_t ci_top = savestack(L, L->ci->top);
    lua_Debug ar;
    ar.event = event;
    ar.currentline = line;
    // A tail-called function has no activation of its own left to point at.
    if (event == LUA_HOOKTAILRET) ar.i_ci = 0;
    else ar.i_ci = cast_int(L->ci - L->base_ci);
    luaD_checkstack(L, LUA_MINSTACK);
    L->ci->top = L->top + LUA_MINSTACK;
    // Keeps the hook from triggering itself. If the hook raises an error, luaD_pcall puts the old
    // value back.
    L->allowhook = 0;
    (*hook)(L, &ar);
    L->allowhook = 1;
    L->ci->top = restorestack(L, ci_top);
    L->top = restorestack(L, top);
  }
}

/* the fixed parameters move above the actual arguments; the extra ones stay below */
static StkId adjust_varargs(lua_State *L, Proto *p, int actual) {
  int nfixargs = p->numparams;
  // With two parameters and arguments a, b, c the slots after the function become nil, nil, c, a,
  // b, and base points at the second a. With a single argument, one nil is pushed first, so actual
  // is never below nfixargs.
  for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  StkId fixed = L->top - actual;
  StkId base = L->top;
  for (int i = 0; i < nfixargs; i++) {
    setobjs2s(L, L->top++, fixed + i);
    setnilvalue(fixed + i);
  }
  return base;
}

// Makes a non-function callable: its "call" metamethod takes the function slot and the object
// itself becomes the first argument. The metamethod must be a real function; it is not looked up a
// second time.
static StkId tryfuncTM(lua_State *L, StkId func) {
  const TValue *tm = luaT_gettmbyobj(L, func, TM_CALL);
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  // Copies from the top down so that no argument is overwritten before it has moved.
  for (StkId p = L->top; p > func; p--) setobjs2s(L, p, p - 1);
  incr_top(L);
  func = restorestack(L, funcr);
  setobj2s(L, func, tm);
  return func;
}

// Prepares a call whose arguments lie between func and L->top. A script function only gets its
// frame, and the caller must then run luaV_execute; a C function is run here to its end or to a
// yield.
int luaD_precall(lua_State *L, StkId func, int nresults) {
  if (!ttisfunction(func))
    func = tryfuncTM(L, func);
  ptrdiff_t funcr = savestack(L, func);
  LClosure *cl = &clvalue(func)->l;
  // Stored in the caller's activation, from which luaD_poscall and luaD_pcall reload it.
  L->ci->savedpc = L->savedpc;
  if (!cl->isC) {
    Proto *p = cl->p;
    /* room for the frame, and for the fixed parameters moved above the arguments */
    luaD_checkstack(L, p->maxstacksize + (p->is_vararg ? p->numparams : 0));
    func = restorestack(L, funcr);
    StkId base;
    if (!p->is_vararg) {
      base = func + 1;
      if (L->top > base + p->numparams) L->top = base + p->numparams;
    } else {
      int nargs = cast_int(L->top - func) - 1;
      base = adjust_varargs(L, p, nargs);
      func = restorestack(L, funcr);
    }
    CallInfo *ci = inc_ci(L);
    ci->func = func;
    L->base = ci->base = base;
    ci->top = L->base + p->maxstacksize;
    L->savedpc = p->code;
    ci->tailcalls = 0;
    ci->nresults = nresults;
    // Gives missing parameters their nil and clears stale values out of the frame.
    for (StkId st = L->top; st < ci->top; st++) setnilvalue(st);
    L->top = ci->top;
    if (L->hookmask & LUA_MASKCALL) {
      // Hooks expect the pc to be one past the current instruction, as pcRel subtracts one.
      L->savedpc++;
      luaD_callhook(L, LUA_HOOKCALL, -1);
      L->savedpc--;
    }
    return PCRLUA;
  } else {
    luaD_checkstack(L, LUA_MINSTACK);
    CallInfo *ci = inc_ci(L);
    ci->func = restorestack(L, funcr);
    L->base = ci->base = ci->func + 1;
    ci->top = L->top + LUA_MINSTACK;
    ci->nresults = nresults;
    if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
    int n = (*curr_func(L)->c.f)(L);
    // A negative count comes from lua_yield. The activation stays in place so that resume can
    // finish the call later.
    if (n < 0) return PCRYIELD;
    luaD_poscall(L, L->top - n);
    return PCRC;
  }
}

static StkId callrethooks(lua_State *L, StkId firstResult) {
  ptrdiff_t fr = savestack(L, firstResult);
  luaD_callhook(L, LUA_HOOKRET, -1);
  if (f_isLua(L->ci)) {
    // One extra event for each activation that tail calls replaced in this frame.
    while (L->ci->tailcalls--)
      luaD_callhook(L, LUA_HOOKTAILRET, -1);
  }
  return restorestack(L, fr);
}

/* the results go where the function was, padded with nil to the count the caller wants */
int luaD_poscall(lua_State *L, StkId firstResult) {
  if (L->hookmask & LUA_MASKRET) firstResult = callrethooks(L, firstResult);
  CallInfo *ci = L->ci--;
  StkId res = ci->func;
  int wanted = ci->nresults;
  L->base = (ci - 1)->base;
  L->savedpc = (ci - 1)->savedpc;
  int i;
  // Wanting 3 with 1 result copies one value and leaves i at 2, so two nils follow. LUA_MULTRET is
  // negative, so i never reaches 0: all results are copied and no nil is added.
  for (i = wanted; i != 0 && firstResult < L->top; i--) setobjs2s(L, res++, firstResult++);
  while (i-- > 0) setnilvalue(res++);
  L->top = res;
  // Zero means LUA_MULTRET: L->top then marks the end of the results, otherwise the caller may
  // reset it to its frame's top.
  return (wanted - LUA_MULTRET);
}

/* a call from C: the nesting counts guard the C stack (200 calls, 225 while reporting that) */
void luaD_call(lua_State *L, StkId func, int nResults) {
  if (++L->nCcalls >= LUAI_MAXCCALLS) {
    // Only the exact limit raises the ordinary error; the calls just above it go through so that a
    // message handler has room to run.
    if (L->nCcalls == LUAI_MAXCCALLS) luaG_runerror(L, "C stack overflow");
    else if (L->nCcalls >= (LUAI_MAXCCALLS + (LUAI_MAXCCALLS >> 3)))
      luaD_throw(L, LUA_ERRERR);
  }
  G(L)->cdepth++;
  if (luaD_precall(L, func, nResults) == PCRLUA)
    luaV_execute(L, 1);
  // An error skips these decrements; luaD_pcall and lua_resume restore the counts they saved.
  L->nCcalls--;
  G(L)->cdepth--;
  luaC_checkGC(L);
}

static void resume(lua_State *L, void *ud) {
  StkId firstArg = cast(StkId, ud);
  CallInfo *ci = L->ci;
  if (L->status == 0) {
    // On a first start the function lies just below its arguments. Anything but PCRLUA means a C
    // body that has already finished or yielded.
    if (luaD_precall(L, firstArg - 1, LUA_MULTRET) != PCRLUA) return;
  } else {
    L->status = 0;
    if (!f_isLua(ci)) {
      // Completes the C call that yielded, with the resume arguments as its results.
      if (luaD_poscall(L, firstArg))
        L->top = L->ci->top;
      if (L->ci == L->base_ci) return; /* the coroutine's body itself was that C function */
    } else {
      // lua_yield moved L->base to the yielded values, so the script frame's own base is put back.
      L->base = L->ci->base;
    }
  }
  luaV_execute(L, cast_int(L->ci - L->base_ci));
}

// Replaces the arguments with the message but leaves L->status alone, so a refused resume does not
// kill the coroutine.
static int resume_error(lua_State *L, const char *msg) {
  L->top = L->ci->base;
  setsvalue2s(L, L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

int lua_resume(lua_State *L, int nargs) {
  if (L->status != LUA_YIELD) {
    if (L->status != 0) return resume_error(L, "cannot resume dead coroutine");
    // Status 0 with an activation above the base one means the coroutine is already running or is
    // itself waiting on another.
    if (L->ci != L->base_ci) return resume_error(L, "cannot resume non-suspended coroutine");
  }
  /* resumes nest the C stack: bound them with the calls of all threads */
  if (G(L)->cdepth >= LUAI_MAXCCALLS) return resume_error(L, "C stack overflow");
  int olddepth = G(L)->cdepth++;
  int status = luaD_rawrunprotected(L, resume, L->top - nargs);
  G(L)->cdepth = olddepth;
  if (status != 0) {
    // A nonzero status other than LUA_YIELD marks the coroutine dead. Its activations are not
    // unwound.
    L->status = cast_byte(status);
    luaD_seterrorobj(L, status, L->top);
    L->ci->top = L->top;
  } else {
    status = L->status;
  }
  return status;
}

int lua_yield(lua_State *L, int nresults) {
  // A yield must return through the C stack to lua_resume, which a luaD_call in between would
  // prevent.
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  L->base = L->top - nresults;
  L->status = LUA_YIELD;
  return -1;
}

// Saves positions as offsets because both arrays may move during the call. After an error it
// rewinds the thread to this point, with the message at old_top; ef is the stack offset of the
// message handler, 0 for none.
int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  int oldcdepth = G(L)->cdepth;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    // Must come before the message is stored, since that overwrites the slot at oldtop.
    luaF_close(L, oldtop);
    luaD_seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    G(L)->cdepth = oldcdepth;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->savedpc = L->ci->savedpc;
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

struct SParser {
  ZIO *z;
  Mbuffer buff;
  const char *name;
};

static void f_parser(lua_State *L, void *ud) {
  struct SParser *p = cast(struct SParser *, ud);
  // Peeks at the first character without consuming it: the first character of LUA_SIGNATURE
  // selects the precompiled loader, anything else the source parser.
  int c = luaZ_lookahead(p->z);
  luaC_checkGC(L);
  Proto *tf = ((c == LUA_SIGNATURE[0]) ? luaU_undump : luaY_parser)(L, p->z, &p->buff, p->name);
  Closure *cl = luaF_newLclosure(L, tf->nups, hvalue(gt(L)));
  cl->l.p = tf;
  for (int i = 0; i < tf->nups; i++)
    cl->l.upvals[i] = luaF_newupval(L);
  setclvalue(L, L->top, cl);
  incr_top(L);
}

int luaD_protectedparser(lua_State *L, ZIO *z, const char *name) {
  struct SParser p;
  p.z = z;
  p.name = name;
  luaZ_initbuffer(L, &p.buff);
  // The buffer lives in this frame, outside the protected run, so it is freed whether parsing
  // succeeds or fails.
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), 0);
  luaZ_freebuffer(L, &p.buff);
  return status;
}
