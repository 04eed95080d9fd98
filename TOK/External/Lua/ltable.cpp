/*
** Tables keep their entries in two parts: an array part for the integer
** keys 1..n and a hash part. The hash part is a chained scatter table with
** Brent's variation: a key that is not in its main position is moved away
** when the owner of that position arrives, so every chain starts at its
** main position. Finding a free node walks `lastfree' down and never back,
** so a full hash part is detected in amortised constant time; only then is
** the table rehashed, and the sizes are recomputed from the keys present.
*/
#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "ltlsf.h"

#define MAXBITS 26
#define MAXASIZE (1 << MAXBITS)

#define hashpow2(t, n) (gnode(t, lmod((n), sizenode(t))))
#define hashstr(t, str) hashpow2(t, (str)->tsv.hash)
#define hashboolean(t, p) hashpow2(t, p)
#define hashmod(t, n) (gnode(t, ((n) % ((sizenode(t) - 1) | 1))))
#define hashpointer(t, p) hashmod(t, IntPoint(p))
/* objects are placed by their offset in the pool, so the order of pairs repeats across processes */
#define hashobject(t, o) hashmod(t, LuaPoolPlace(o))

static Node dummynode_ = {
    {{NULL}, LUA_TNIL},
    {{{NULL}, LUA_TNIL, NULL}}
};
#define dummynode (&dummynode_)

Node *luaH_dummynode(void) { return dummynode; }

static Node *hashnum(const Table *t, lua_Number n) {
  return hashmod(t, lu_int32(n) + 1u);
}

/* the main position of a key: the node where its chain starts */
static Node *mainposition(const Table *t, const TValue *key) {
  switch (ttype(key)) {
    case LUA_TNUMBER: return hashnum(t, nvalue(key));
    case LUA_TSTRING: return hashstr(t, rawtsvalue(key));
    case LUA_TBOOLEAN: return hashboolean(t, bvalue(key));
    case LUA_TLIGHTUSERDATA: return hashpointer(t, pvalue(key));
    default: return hashobject(t, gcvalue(key));
  }
}

/* the key's index in the array part, or -1 */
static int arrayindex(const TValue *key) {
  if (ttisnumber(key)) return nvalue(key);
  return -1;
}

/*
** The index of a key for traversal: array slots come first (1..sizearray),
** then the nodes. A removed entry's dead key still counts for its object.
*/
static int findindex(lua_State *L, Table *t, StkId key) {
  if (ttisnil(key)) return -1;
  int i = arrayindex(key);
  if (0 < i && i <= t->sizearray) return i - 1;
  Node *n = mainposition(t, key);
  do {
    if (luaO_rawequalObj(key2tval(n), key) ||
        (ttype(gkey(n)) == LUA_TDEADKEY && iscollectable(key) && gcvalue(gkey(n)) == gcvalue(key))) {
      i = cast_int(n - gnode(t, 0));
      return i + t->sizearray;
    }
    n = gnext(n);
  } while (n);
  luaG_runerror(L, "invalid key to " LUA_QL("next"));
}

int luaH_next(lua_State *L, Table *t, StkId key) {
  int i = findindex(L, t, key);
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, cast_num(i + 1));
      setobj2s(L, key + 1, &t->array[i]);
      return 1;
    }
  }
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj2s(L, key, key2tval(gnode(t, i)));
      setobj2s(L, key + 1, gval(gnode(t, i)));
      return 1;
    }
  }
  return 0;
}

static int computesizes(int nums[], int *narray) {
  int a = 0;
  int na = 0;
  int n = 0;
  for (int i = 0, twotoi = 1; twotoi / 2 < *narray; i++, twotoi *= 2) {
    if (nums[i] > 0) {
      a += nums[i];
      if (a > twotoi / 2) {
        n = twotoi;
        na = a;
      }
    }
    if (a == *narray) break;
  }
  *narray = n;
  return na;
}

static int countint(const TValue *key, int *nums) {
  int k = arrayindex(key);
  if (0 < k && k <= MAXASIZE) {
    nums[ceillog2(k)]++;
    return 1;
  }
  return 0;
}

static int numusearray(const Table *t, int *nums) {
  int ause = 0;
  int i = 1;
  for (int lg = 0, ttlg = 1; lg <= MAXBITS; lg++, ttlg *= 2) {
    int lc = 0;
    int lim = ttlg;
    if (lim > t->sizearray) {
      lim = t->sizearray;
      if (i > lim) break;
    }
    for (; i <= lim; i++)
      if (!ttisnil(&t->array[i - 1])) lc++;
    nums[lg] += lc;
    ause += lc;
  }
  return ause;
}

static int numusehash(const Table *t, int *nums, int *pnasize) {
  int totaluse = 0;
  int ause = 0;
  int i = sizenode(t);
  while (i--) {
    Node *n = &t->node[i];
    if (!ttisnil(gval(n))) {
      ause += countint(key2tval(n), nums);
      totaluse++;
    }
  }
  *pnasize += ause;
  return totaluse;
}

static void setarrayvector(lua_State *L, Table *t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size, TValue);
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

static void setnodevector(lua_State *L, Table *t, int size) {
  int lsize;
  if (size == 0) {
    t->node = cast(Node *, dummynode);
    lsize = 0;
  } else {
    lsize = ceillog2(size);
    if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
    size = twoto(lsize);
    t->node = luaM_newvector(L, size, Node);
    for (int i = 0; i < size; i++) {
      Node *n = gnode(t, i);
      gnext(n) = NULL;
      setnilvalue(gkey(n));
      setnilvalue(gval(n));
    }
  }
  t->lsizenode = cast_byte(lsize);
  t->lastfree = gnode(t, size);
}

static void resize(lua_State *L, Table *t, int nasize, int nhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  Node *nold = t->node;
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, nhsize);
  if (nasize < oldasize) {
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++)
      if (!ttisnil(&t->array[i])) setobjt2t(L, luaH_setnum(L, t, i + 1), &t->array[i]);
    luaM_reallocvector(L, t->array, oldasize, nasize, TValue);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node *old = nold + i;
    if (!ttisnil(gval(old))) setobjt2t(L, luaH_set(L, t, key2tval(old)), gval(old));
  }
  if (nold != dummynode) luaM_freearray(L, nold, twoto(oldhsize), Node);
}

void luaH_resizearray(lua_State *L, Table *t, int nasize) {
  int nsize = (t->node == dummynode) ? 0 : sizenode(t);
  resize(L, t, nasize, nsize);
}

static void rehash(lua_State *L, Table *t, const TValue *ek) {
  int nums[MAXBITS + 1];
  for (int i = 0; i <= MAXBITS; i++) nums[i] = 0;
  int nasize = numusearray(t, nums);
  int totaluse = nasize;
  totaluse += numusehash(t, nums, &nasize);
  nasize += countint(ek, nums);
  totaluse++;
  int na = computesizes(nums, &nasize);
  resize(L, t, nasize, totaluse - na);
}

Table *luaH_new(lua_State *L, int narray, int nhash) {
  Table *t = luaM_new(L, Table);
  luaC_link(L, obj2gco(t), LUA_TTABLE);
  t->metatable = NULL;
  t->flags = cast_byte(~0);
  t->array = NULL;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->node = cast(Node *, dummynode);
  setarrayvector(L, t, narray);
  setnodevector(L, t, nhash);
  return t;
}

void luaH_free(lua_State *L, Table *t) {
  if (t->node != dummynode) luaM_freearray(L, t->node, sizenode(t), Node);
  luaM_freearray(L, t->array, t->sizearray, TValue);
  luaM_free(L, t);
}

static Node *getfreepos(Table *t) {
  while (t->lastfree-- > t->node) {
    if (ttisnil(gkey(t->lastfree))) return t->lastfree;
  }
  return NULL;
}

/*
** Inserts a new key. If its main position is taken by a key that does not
** belong there, that key moves to a free node; otherwise the new key takes
** the free node and joins the chain of its main position.
*/
static TValue *newkey(lua_State *L, Table *t, const TValue *key) {
  Node *mp = mainposition(t, key);
  if (!ttisnil(gval(mp)) || mp == dummynode) {
    Node *n = getfreepos(t);
    if (n == NULL) {
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    Node *othern = mainposition(t, key2tval(mp));
    if (othern != mp) {
      while (gnext(othern) != mp) othern = gnext(othern);
      gnext(othern) = n;
      *n = *mp;
      gnext(mp) = NULL;
      setnilvalue(gval(mp));
    } else {
      gnext(n) = gnext(mp);
      gnext(mp) = n;
      mp = n;
    }
  }
  gkey(mp)->value = key->value;
  gkey(mp)->tt = key->tt;
  luaC_barriert(L, t, key);
  return gval(mp);
}

const TValue *luaH_getnum(Table *t, int key) {
  if (const TValue *slot = luaH_arrayslot(t, key)) return slot;
  Node *n = hashnum(t, key);
  do {
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == key) return gval(n);
    n = gnext(n);
  } while (n);
  return luaO_nilobject;
}

const TValue *luaH_getstr(Table *t, TString *key) {
  Node *n = hashstr(t, key);
  do {
    if (ttisstring(gkey(n)) && rawtsvalue(gkey(n)) == key) return gval(n);
    n = gnext(n);
  } while (n);
  return luaO_nilobject;
}

const TValue *luaH_get(Table *t, const TValue *key) {
  switch (ttype(key)) {
    case LUA_TNIL: return luaO_nilobject;
    case LUA_TSTRING: return luaH_getstr(t, rawtsvalue(key));
    case LUA_TNUMBER: return luaH_getnum(t, nvalue(key));
    default: {
      Node *n = mainposition(t, key);
      do {
        if (luaO_rawequalObj(key2tval(n), key)) return gval(n);
        n = gnext(n);
      } while (n);
      return luaO_nilobject;
    }
  }
}

TValue *luaH_set(lua_State *L, Table *t, const TValue *key) {
  const TValue *p = luaH_get(t, key);
  t->flags = 0;
  if (p != luaO_nilobject) return cast(TValue *, p);
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  return newkey(L, t, key);
}

TValue *luaH_setnum(lua_State *L, Table *t, int key) {
  const TValue *p = luaH_getnum(t, key);
  if (p != luaO_nilobject) return cast(TValue *, p);
  TValue k;
  setnvalue(&k, cast_num(key));
  return newkey(L, t, &k);
}

TValue *luaH_setstr(lua_State *L, Table *t, TString *key) {
  const TValue *p = luaH_getstr(t, key);
  if (p != luaO_nilobject) return cast(TValue *, p);
  TValue k;
  setsvalue(L, &k, key);
  return newkey(L, t, &k);
}

static int unbound_search(Table *t, unsigned int j) {
  unsigned int i = j;
  j++;
  while (!ttisnil(luaH_getnum(t, j))) {
    i = j;
    j *= 2;
    if (j > cast(unsigned int, MAX_INT)) {
      i = 1;
      while (!ttisnil(luaH_getnum(t, i))) i++;
      return i - 1;
    }
  }
  while (j - i > 1) {
    unsigned int m = (i + j) / 2;
    if (ttisnil(luaH_getnum(t, m))) j = m;
    else i = m;
  }
  return i;
}

int luaH_getn(Table *t) {
  unsigned int j = t->sizearray;
  if (j > 0 && ttisnil(&t->array[j - 1])) {
    unsigned int i = 0;
    while (j - i > 1) {
      unsigned int m = (i + j) / 2;
      if (ttisnil(&t->array[m - 1])) j = m;
      else i = m;
    }
    return i;
  }
  if (t->node == dummynode) return j;
  return unbound_search(t, j);
}
