/*
** Buffered chunk input: the reader hands out pieces, the stream serves bytes.
*/
#ifndef lzio_h
#define lzio_h

#include "lua.h"
#include "lmem.h"

/* A negative value cannot clash with a byte, since char2int yields 0 to 255: a 0xFF byte comes out
   as 255, not -1. */
#define EOZ (-1)

typedef struct Zio ZIO;

#define char2int(c) cast(int, cast(unsigned char, (c)))
/* While the current piece has bytes left, this takes one without a call. With n at 1 it returns
   that byte and leaves 0; the next use goes to luaZ_fill, which loads another piece and returns
   its first byte. */
#define zgetc(z) (((z)->n--) > 0 ? char2int(*(z)->p++) : luaZ_fill(z))

struct Mbuffer {
  char *buffer;
  size_t n;
  size_t buffsize;
};

#define luaZ_initbuffer(L, buff) ((buff)->buffer = NULL, (buff)->buffsize = 0)
#define luaZ_buffer(buff) ((buff)->buffer)
#define luaZ_sizebuffer(buff) ((buff)->buffsize)
#define luaZ_bufflen(buff) ((buff)->n)
#define luaZ_resetbuffer(buff) ((buff)->n = 0)
/* The reallocation needs the old size, so buffsize changes only afterwards. */
#define luaZ_resizebuffer(L, buff, size) \
  (luaM_reallocvector(L, (buff)->buffer, (buff)->buffsize, size, char), (buff)->buffsize = size)
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)

LUAI_FUNC char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n);
LUAI_FUNC void luaZ_init(lua_State *L, ZIO *z, lua_Reader reader, void *data);
LUAI_FUNC size_t luaZ_read(ZIO *z, void *b, size_t n);
LUAI_FUNC int luaZ_lookahead(ZIO *z);

struct Zio {
  size_t n;
  const char *p;
  lua_Reader reader;
  void *data;
  lua_State *L;
};

LUAI_FUNC int luaZ_fill(ZIO *z);

#endif
