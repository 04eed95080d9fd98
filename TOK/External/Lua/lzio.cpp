/*
** The chunk input stream over a reader that hands out pieces.
*/
#include <cstring>

#include "llimits.h"
#include "lmem.h"
#include "lstate.h"
#include "lzio.h"

namespace {

/* Asks the reader for the next piece. The size handed in says how many bytes
** the caller still wants (0 for single bytes), so a reader over a stream can
** read no further than needed. */
bool refill(ZIO *z, size_t wanted) {
  size_t size = wanted;
  const char *buff = z->reader(z->L, z->data, &size);
  if (buff == NULL || size == 0) return false;
  z->n = size;
  z->p = buff;
  return true;
}

} // namespace

int luaZ_fill(ZIO *z) {
  if (!refill(z, 0)) return EOZ;
  z->n--;
  return char2int(*(z->p++));
}

int luaZ_lookahead(ZIO *z) {
  if (z->n == 0 && !refill(z, 0)) return EOZ;
  return char2int(*z->p);
}

void luaZ_init(lua_State *L, ZIO *z, lua_Reader reader, void *data) {
  z->L = L;
  z->reader = reader;
  z->data = data;
  z->n = 0;
  z->p = NULL;
}

size_t luaZ_read(ZIO *z, void *b, size_t n) {
  while (n) {
    if (z->n == 0 && !refill(z, n)) return n; /* bytes still missing */
    size_t m = (n <= z->n) ? n : z->n;
    memcpy(b, z->p, m);
    z->n -= m;
    z->p += m;
    b = (char *)b + m;
    n -= m;
  }
  return 0;
}

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n) {
  if (n > buff->buffsize) {
    if (n < LUA_MINBUFFER) n = LUA_MINBUFFER;
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}
