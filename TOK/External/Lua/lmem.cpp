/*
** The memory layer. Every byte goes through the state's allocation function
** (the script pool); a refusal becomes the memory error, and the byte count
** follows what the core asked for, not what the pool holds.
*/
#include "ldebug.h"
#include "ldo.h"
#include "lmem.h"
#include "lstate.h"

#define MINSIZEARRAY 4

void *luaM_growaux_(lua_State *L, void *block, int *size, size_t size_elems, int limit, const char *errormsg) {
  int newsize;
  if (*size >= limit / 2) {
    if (*size >= limit) luaG_runerror(L, "%s", errormsg);
    newsize = limit;
  } else {
    newsize = (*size) * 2;
    if (newsize < MINSIZEARRAY) newsize = MINSIZEARRAY;
  }
  void *newblock = luaM_reallocv(L, block, *size, newsize, size_elems);
  *size = newsize;
  return newblock;
}

void *luaM_toobig(lua_State *L) {
  luaG_runerror(L, "memory allocation error: block too big");
}

void *luaM_realloc_(lua_State *L, void *block, size_t osize, size_t nsize) {
  global_State *g = G(L);
  block = (*g->frealloc)(g->ud, block, osize, nsize);
  if (block == NULL && nsize > 0) luaD_throw(L, LUA_ERRMEM);
  g->totalbytes = (g->totalbytes - osize) + nsize;
  return block;
}
