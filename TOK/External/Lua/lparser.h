/*
** Parser: a single pass from tokens to a prototype. Expressions are kept in
** descriptors as long as possible so that the code generator can pick the
** cheapest form (constant, register, jump) when the value is finally used.
*/
#ifndef lparser_h
#define lparser_h

#include "llimits.h"
#include "lobject.h"
#include "lzio.h"

enum expkind {
  VVOID,        /* no value (empty expression list) */
  VNIL,
  VTRUE,
  VFALSE,
  VK,           /* info = index of the constant */
  VKNUM,        /* nval = numerical value */
  VLOCAL,       /* info = local register */
  VUPVAL,       /* info = index of the upvalue */
  VGLOBAL,      /* info = index of the name constant */
  VINDEXED,     /* info = table register, aux = key RK */
  VJMP,         /* info = pc of the comparison's jump */
  VRELOCABLE,   /* info = pc of an instruction whose A can still be set */
  VNONRELOC,    /* info = result register */
  VCALL,        /* info = pc of the call */
  VVARARG       /* info = pc of the vararg instruction */
};

struct expdesc {
  expkind k;
  union {
    struct { int info, aux; } s;
    lua_Number nval;
  } u;
  int t;  /* jumps taken when the expression is true */
  int f;  /* jumps taken when the expression is false */
};

struct upvaldesc {
  lu_byte k;
  lu_byte info;
};

struct BlockCnt;
struct LexState;

/* State of one function being compiled. */
struct FuncState {
  Proto *f;
  Table *h;                 /* constant -> index; also anchors the lexer's strings */
  FuncState *prev;          /* enclosing function */
  LexState *ls;
  lua_State *L;
  BlockCnt *bl;             /* innermost block */
  int pc;                   /* next instruction */
  int lasttarget;           /* pc of the last jump target */
  int jpc;                  /* jumps pending to pc */
  int freereg;
  int nk;                   /* constants in f->k */
  int np;                   /* prototypes in f->p */
  short nlocvars;           /* records in f->locvars */
  lu_byte nactvar;          /* active locals */
  upvaldesc upvalues[LUAI_MAXUPVALUES];
  unsigned short actvar[LUAI_MAXVARS];
};

Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff, const char *name);

#endif
