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
  VVOID,        /* nothing: an empty expression list */
  VNIL,
  VTRUE,
  VFALSE,
  VK,           /* u.s.info is the constant's index */
  VKNUM,        /* u.nval holds the number itself */
  VLOCAL,       /* u.s.info is the local's register */
  VUPVAL,       /* u.s.info is the upvalue's index */
  VGLOBAL,      /* u.s.info is the constant holding the name */
  VINDEXED,     /* u.s.info holds the table, u.s.aux the key as an RK operand */
  VJMP,         /* u.s.info is where the comparison's jump is */
  VRELOCABLE,   /* u.s.info is an instruction whose A can still be chosen */
  VNONRELOC,    /* u.s.info is the register that holds the value */
  VCALL,        /* u.s.info is where the call is */
  VVARARG       /* u.s.info is where the VARARG instruction is */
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
  FuncState *prev;          /* the function this one is nested in */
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
