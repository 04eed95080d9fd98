/*
** Reads a binary chunk. A chunk is outside input: every count and constant
** type is checked before use, every prototype passes the code check, and
** any fault raises "<name>: <reason> in precompiled chunk" as a syntax
** error. A partly read prototype stays reachable from the stack while it is
** read, so the collector can free it after the error.
*/
#include "lundump.h"

#include <cstdint>
#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "lzio.h"

namespace {

struct LoadState {
  lua_State *L;
  ZIO *Z;
  Mbuffer *b;
  const char *name;
  int depth; /* nesting of functions, bounded so a chunk cannot exhaust the C stack */
};

[[noreturn]] void loadError(LoadState *S, const char *why) {
  luaO_pushfstring(S->L, "%s: %s in precompiled chunk", S->name, why);
  luaD_throw(S->L, LUA_ERRSYNTAX);
}

void loadBlock(LoadState *S, void *b, size_t size) {
  if (luaZ_read(S->Z, b, size) != 0) loadError(S, "unexpected end");
}

int loadByte(LoadState *S) {
  unsigned char c;
  loadBlock(S, &c, 1);
  return c;
}

uint32_t loadU32(LoadState *S) {
  unsigned char b[4];
  loadBlock(S, b, sizeof(b));
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int32_t loadI32(LoadState *S) {
  uint32_t u = loadU32(S);
  int32_t x;
  std::memcpy(&x, &u, sizeof(x));
  return x;
}

int loadInt(LoadState *S) {
  int32_t x = loadI32(S);
  if (x < 0) loadError(S, "bad integer");
  return x;
}

TString *loadString(LoadState *S) {
  uint32_t size = loadU32(S);
  if (size == 0) return nullptr;
  char *s = luaZ_openspace(S->L, S->b, size);
  loadBlock(S, s, size);
  return luaS_newlstr(S->L, s, size - 1); /* the stored zero is not part of it */
}

Proto *loadFunction(LoadState *S, TString *parentSource);

void loadCode(LoadState *S, Proto *f) {
  int n = loadInt(S);
  f->code = luaM_newvector(S->L, n, Instruction);
  f->sizecode = n;
  for (int i = 0; i < n; i++) f->code[i] = loadU32(S);
}

void loadConstants(LoadState *S, Proto *f) {
  lua_State *L = S->L;
  int n = loadInt(S);
  f->k = luaM_newvector(L, n, TValue);
  f->sizek = n;
  for (int i = 0; i < n; i++) setnilvalue(&f->k[i]);
  for (int i = 0; i < n; i++) {
    TValue *o = &f->k[i];
    switch (loadByte(S)) {
      case LUA_TNIL:
        setnilvalue(o);
        break;
      case LUA_TBOOLEAN:
        setbvalue(o, loadByte(S) != 0); /* one true value, whatever byte stood for it */
        break;
      case LUA_TNUMBER:
        setnvalue(o, loadI32(S));
        break;
      case LUA_TSTRING: {
        TString *s = loadString(S);
        if (s == nullptr) loadError(S, "bad constant");
        setsvalue2n(L, o, s);
        break;
      }
      default:
        loadError(S, "bad constant");
    }
  }
  n = loadInt(S);
  f->p = luaM_newvector(L, n, Proto *);
  f->sizep = n;
  for (int i = 0; i < n; i++) f->p[i] = nullptr;
  for (int i = 0; i < n; i++) f->p[i] = loadFunction(S, f->source);
}

/* Names in the debug information are looked at by error messages and the
** debug interface, so a missing one is refused rather than kept. */
TString *loadName(LoadState *S) {
  TString *s = loadString(S);
  if (s == nullptr) loadError(S, "bad code");
  return s;
}

void loadDebug(LoadState *S, Proto *f) {
  lua_State *L = S->L;
  int n = loadInt(S);
  f->lineinfo = luaM_newvector(L, n, int);
  f->sizelineinfo = n;
  for (int i = 0; i < n; i++) f->lineinfo[i] = loadI32(S);
  n = loadInt(S);
  f->locvars = luaM_newvector(L, n, LocVar);
  f->sizelocvars = n;
  for (int i = 0; i < n; i++) f->locvars[i].varname = nullptr;
  for (int i = 0; i < n; i++) {
    f->locvars[i].varname = loadName(S);
    f->locvars[i].startpc = loadInt(S);
    f->locvars[i].endpc = loadInt(S);
  }
  n = loadInt(S);
  f->upvalues = luaM_newvector(L, n, TString *);
  f->sizeupvalues = n;
  for (int i = 0; i < n; i++) f->upvalues[i] = nullptr;
  for (int i = 0; i < n; i++) f->upvalues[i] = loadName(S);
}

Proto *loadFunction(LoadState *S, TString *parentSource) {
  lua_State *L = S->L;
  if (++S->depth > LUAI_MAXCCALLS) loadError(S, "bad code");
  Proto *f = luaF_newproto(L);
  setptvalue2s(L, L->top, f);
  incr_top(L);
  f->source = loadString(S);
  if (f->source == nullptr) f->source = parentSource;
  f->linedefined = loadInt(S);
  f->lastlinedefined = loadInt(S);
  f->nups = cast_byte(loadByte(S));
  f->numparams = cast_byte(loadByte(S));
  f->is_vararg = cast_byte(loadByte(S));
  f->maxstacksize = cast_byte(loadByte(S));
  loadCode(S, f);
  loadConstants(S, f);
  loadDebug(S, f);
  if (!luaG_checkcode(f)) loadError(S, "bad code");
  L->top--;
  S->depth--;
  return f;
}

void loadHeader(LoadState *S) {
  char h[LUAC_HEADERSIZE];
  char s[LUAC_HEADERSIZE];
  luaU_header(h);
  loadBlock(S, s, LUAC_HEADERSIZE);
  if (std::memcmp(h, s, LUAC_HEADERSIZE) != 0) loadError(S, "bad header");
}

}  // namespace

Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff, const char *name) {
  LoadState S;
  if (*name == '@' || *name == '=')
    S.name = name + 1;
  else if (*name == '\x1b')
    S.name = "binary string";
  else
    S.name = name;
  S.L = L;
  S.Z = Z;
  S.b = buff;
  S.depth = 0;
  loadHeader(&S);
  return loadFunction(&S, luaS_newliteral(L, "=?"));
}
