/*
** The string table: every string is interned, so equal texts are one
** object and string keys and comparisons cost a pointer test. Long strings
** hash at most 32 of their bytes.
*/
#include <cstring>

#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"

void luaS_resize(lua_State *L, int newsize) {
  if (G(L)->gcstate == GCSsweepstring) return;
  stringtable *tb = &G(L)->strt;
  GCObject **newhash;
  if (newsize < tb->size) {
    /* the collector shrinks the table; in a full pool it just stays as it is */
    global_State *g = G(L);
    size_t bytes = size_t(newsize) * sizeof(GCObject *);
    newhash = static_cast<GCObject **>((*g->frealloc)(g->ud, NULL, 0, bytes));
    if (newhash == NULL) return;
    g->totalbytes += bytes;
  } else {
    newhash = luaM_newvector(L, newsize, GCObject *);
  }
  for (int i = 0; i < newsize; i++) newhash[i] = NULL;
  for (int i = 0; i < tb->size; i++) {
    GCObject *p = tb->hash[i];
    while (p) {
      GCObject *next = p->gch.next;
      unsigned int h = gco2ts(p)->hash;
      int h1 = lmod(h, newsize);
      p->gch.next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, TString *);
  tb->size = newsize;
  tb->hash = newhash;
}

static TString *newlstr(lua_State *L, const char *str, size_t l, unsigned int h) {
  if (l + 1 > (MAX_ARRAYBYTES - sizeof(TString)) / sizeof(char)) luaM_toobig(L);
  TString *ts = cast(TString *, luaM_malloc(L, (l + 1) * sizeof(char) + sizeof(TString)));
  ts->tsv.len = lu_int32(l);
  ts->tsv.hash = h;
  ts->tsv.marked = luaC_white(G(L));
  ts->tsv.tt = LUA_TSTRING;
  ts->tsv.reserved = 0;
  memcpy(ts + 1, str, l * sizeof(char));
  ((char *)(ts + 1))[l] = '\0';
  stringtable *tb = &G(L)->strt;
  int h1 = lmod(h, tb->size);
  ts->tsv.next = tb->hash[h1];
  tb->hash[h1] = obj2gco(ts);
  tb->nuse++;
  if (tb->nuse > cast(lu_int32, tb->size) && tb->size <= (1 << 30) - 2) luaS_resize(L, tb->size * 2);
  return ts;
}

TString *luaS_newlstr(lua_State *L, const char *str, size_t l) {
  unsigned int h = cast(unsigned int, l);
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + cast(unsigned char, str[l1 - 1]));
  for (GCObject *o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != NULL; o = o->gch.next) {
    TString *ts = rawgco2ts(o);
    if (ts->tsv.len == l && memcmp(str, getstr(ts), l) == 0) {
      if (isdead(G(L), o)) changewhite(o);
      return ts;
    }
  }
  return newlstr(L, str, l, h);
}

Udata *luaS_newudata(lua_State *L, size_t s, Table *e) {
  if (s > MAX_ARRAYBYTES - sizeof(Udata)) luaM_toobig(L);
  Udata *u = cast(Udata *, luaM_malloc(L, s + sizeof(Udata)));
  u->uv.marked = luaC_white(G(L));
  u->uv.tt = LUA_TUSERDATA;
  u->uv.len = s;
  u->uv.metatable = NULL;
  u->uv.env = e;
  /* chain it after the main thread, where the finaliser separation looks */
  u->uv.next = G(L)->mainthread->next;
  G(L)->mainthread->next = obj2gco(u);
  return u;
}
