/*
** Tagged values and the layout of every collectable object. A value is a
** pointer-sized payload plus a 32-bit tag; numbers are 32-bit integers.
*/
#ifndef lobject_h
#define lobject_h

#include <cstdarg>

#include "llimits.h"

/* tags of the internal kinds, after the public ones */
#define LAST_TAG LUA_TTHREAD
#define NUM_TAGS (LAST_TAG + 1)
#define LUA_TPROTO (LAST_TAG + 1)
#define LUA_TUPVAL (LAST_TAG + 2)
#define LUA_TDEADKEY (LAST_TAG + 3)

union GCObject;

/* common header of every collectable object */
#define CommonHeader GCObject *next; lu_byte tt; lu_byte marked

struct GCheader {
  CommonHeader;
};

union Value {
  GCObject *gc;
  void *p;
  lua_Number n;
  int b;
};

#define TValuefields Value value; int tt

struct lua_TValue {
  TValuefields;
};
typedef lua_TValue TValue;

#define ttisnil(o) (ttype(o) == LUA_TNIL)
#define ttisnumber(o) (ttype(o) == LUA_TNUMBER)
#define ttisstring(o) (ttype(o) == LUA_TSTRING)
#define ttistable(o) (ttype(o) == LUA_TTABLE)
#define ttisfunction(o) (ttype(o) == LUA_TFUNCTION)
#define ttisboolean(o) (ttype(o) == LUA_TBOOLEAN)
#define ttisuserdata(o) (ttype(o) == LUA_TUSERDATA)
#define ttisthread(o) (ttype(o) == LUA_TTHREAD)
#define ttislightuserdata(o) (ttype(o) == LUA_TLIGHTUSERDATA)

#define ttype(o) ((o)->tt)
#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define rawtsvalue(o) (&(o)->value.gc->ts)
#define tsvalue(o) (&rawtsvalue(o)->tsv)
#define rawuvalue(o) (&(o)->value.gc->u)
#define uvalue(o) (&rawuvalue(o)->uv)
#define clvalue(o) (&(o)->value.gc->cl)
#define hvalue(o) (&(o)->value.gc->h)
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (&(o)->value.gc->th)

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define checkconsistency(obj) ((void)0)
#define checkliveness(g, obj) ((void)0)

#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)
#define setnvalue(obj, x) { TValue *i_o = (obj); i_o->value.n = (x); i_o->tt = LUA_TNUMBER; }
#define setpvalue(obj, x) { TValue *i_o = (obj); i_o->value.p = (x); i_o->tt = LUA_TLIGHTUSERDATA; }
#define setbvalue(obj, x) { TValue *i_o = (obj); i_o->value.b = (x); i_o->tt = LUA_TBOOLEAN; }
#define setgcvalue_(obj, x, t) { TValue *i_o = (obj); i_o->value.gc = cast(GCObject *, (x)); i_o->tt = (t); }
#define setsvalue(L, obj, x) setgcvalue_(obj, x, LUA_TSTRING)
#define setuvalue(L, obj, x) setgcvalue_(obj, x, LUA_TUSERDATA)
#define setthvalue(L, obj, x) setgcvalue_(obj, x, LUA_TTHREAD)
#define setclvalue(L, obj, x) setgcvalue_(obj, x, LUA_TFUNCTION)
#define sethvalue(L, obj, x) setgcvalue_(obj, x, LUA_TTABLE)
#define setptvalue(L, obj, x) setgcvalue_(obj, x, LUA_TPROTO)
#define setobj(L, obj1, obj2) { const TValue *o2 = (obj2); TValue *o1 = (obj1); o1->value = o2->value; o1->tt = o2->tt; }

/* the copies differ only in where they write, which the collector ignores */
#define setobjs2s setobj
#define setobj2s setobj
#define setsvalue2s setsvalue
#define sethvalue2s sethvalue
#define setptvalue2s setptvalue
#define setobjt2t setobj
#define setobj2t setobj
#define setobj2n setobj
#define setsvalue2n setsvalue

#define setttype(obj, t) ((obj)->tt = (t))

#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

typedef TValue *StkId;

/* interned string; the bytes and a terminating zero follow the record */
union TString {
  L_Umaxalign dummy;
  struct {
    CommonHeader;
    lu_byte reserved;
    unsigned int hash;
    lu_int32 len;
  } tsv;
};

#define getstr(ts) cast(const char *, (ts) + 1)
#define svalue(o) getstr(rawtsvalue(o))

union Udata {
  L_Umaxalign dummy;
  struct {
    CommonHeader;
    struct Table *metatable;
    struct Table *env;
    size_t len;
  } uv;
};

struct LocVar {
  TString *varname;
  int startpc;
  int endpc;
};

struct Proto {
  CommonHeader;
  TValue *k;
  Instruction *code;
  struct Proto **p;
  int *lineinfo;
  LocVar *locvars;
  TString **upvalues;
  TString *source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int linedefined;
  int lastlinedefined;
  GCObject *gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

/* masks of is_vararg */
#define VARARG_HASARG 1
#define VARARG_ISVARARG 2
#define VARARG_NEEDSARG 4

struct UpVal {
  CommonHeader;
  TValue *v; /* points to the stack slot or to its own value */
  union {
    TValue value; /* closed */
    struct {      /* open: links of the global list */
      struct UpVal *prev;
      struct UpVal *next;
    } l;
  } u;
};

#define ClosureHeader CommonHeader; lu_byte isC; lu_byte nupvalues; GCObject *gclist; struct Table *env

struct CClosure {
  ClosureHeader;
  lua_CFunction f;
  TValue upvalue[1];
};

struct LClosure {
  ClosureHeader;
  struct Proto *p;
  UpVal *upvals[1];
};

union Closure {
  CClosure c;
  LClosure l;
};

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->c.isC)
#define isLfunction(o) (ttype(o) == LUA_TFUNCTION && !clvalue(o)->c.isC)

union TKey {
  struct {
    TValuefields;
    struct Node *next;
  } nk;
  TValue tvk;
};

struct Node {
  TValue i_val;
  TKey i_key;
};

struct Table {
  CommonHeader;
  lu_byte flags; /* bit e set: no metamethod for event e */
  lu_byte lsizenode; /* log2 of the hash part's size */
  struct Table *metatable;
  TValue *array;
  Node *node;
  Node *lastfree; /* every position after this one is taken */
  GCObject *gclist;
  int sizearray;
};

/* index in a power-of-two sized array */
#define lmod(s, size) (check_exp((size & (size - 1)) == 0, (cast(int, (s) & ((size) - 1)))))
#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

#define luaO_nilobject (&luaO_nilobject_)
LUAI_DATA const TValue luaO_nilobject_;

#define ceillog2(x) (luaO_log2((x) - 1) + 1)

LUAI_FUNC int luaO_log2(unsigned int x);
LUAI_FUNC int luaO_int2fb(unsigned int x);
LUAI_FUNC int luaO_fb2int(int x);
LUAI_FUNC int luaO_rawequalObj(const TValue *t1, const TValue *t2);
LUAI_FUNC int luaO_str2d(const char *s, lua_Number *result);
/* "%d" text of a number into a buffer of LUAI_MAXNUMBER2STR bytes; returns its length */
LUAI_FUNC int luaO_num2str(char *buf, lua_Number n);
LUAI_FUNC const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp);
LUAI_FUNC const char *luaO_pushfstring(lua_State *L, const char *fmt, ...);
LUAI_FUNC void luaO_chunkid(char *out, const char *source, size_t len);

#endif
