/*
** Debug interface: positions and variable names in run-time errors, the
** activation-record queries and the code check for loaded chunks.
*/
#ifndef ldebug_h
#define ldebug_h

#include "lstate.h"

#define pcRel(pc, p) (cast(int, (pc) - (p)->code) - 1)
#define getfuncline(f, pc) (((f)->lineinfo) ? (f)->lineinfo[pc] : 0)
#define resethookcount(L) ((L)->hookcount = (L)->basehookcount)

[[noreturn]] void luaG_typeerror(lua_State *L, const TValue *o, const char *opname);
[[noreturn]] void luaG_concaterror(lua_State *L, StkId p1, StkId p2);
[[noreturn]] void luaG_aritherror(lua_State *L, const TValue *p1, const TValue *p2);
[[noreturn]] int luaG_ordererror(lua_State *L, const TValue *p1, const TValue *p2);
[[noreturn]] void luaG_runerror(lua_State *L, const char *fmt, ...);
[[noreturn]] void luaG_errormsg(lua_State *L);
int luaG_checkcode(const Proto *pt);
int luaG_checkopenop(Instruction i);
int luaG_checklocvars(const LocVar *vars, int n, int maxstacksize);

#endif
