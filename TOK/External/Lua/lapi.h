/*
** Helpers of the C API shared with the rest of the core.
*/
#ifndef lapi_h
#define lapi_h

#include "lobject.h"

LUAI_FUNC void luaA_pushobject(lua_State *L, const TValue *o);

/*
** The raw moves t[i] = t[i - from + to] for the n keys from..from+n-1 of
** the table at idx, done at once when both ranges lie in its array part
** (no value enters or leaves the table, so no barrier); false, nothing
** moved, otherwise.
*/
LUAI_FUNC bool luaA_arraymove(lua_State *L, int idx, int from, int to, int n);

/*
** The C API's always-on precondition checks report through this function:
** the condition text, the source name and the line, then the process aborts.
*/
[[noreturn, gnu::cold]] void luaA_assertfail(const char *cond, const char *source, int line);

#define luai_apicheck(cond, text, source) \
  (__builtin_expect(!!(cond), 1) ? (void)0 : luaA_assertfail(text, source, __LINE__))

#endif
