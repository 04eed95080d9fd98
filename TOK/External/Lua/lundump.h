/*
** Binary chunks: a prototype written as bytes and read back. The format
** keeps fixed widths (4-byte int, size, instruction and number, little
** endian) whatever the build's pointer size.
*/
#ifndef lundump_h
#define lundump_h

#include "lua.h"
#include "lobject.h"
#include "lzio.h"

#define LUAC_VERSION 0x51
#define LUAC_FORMAT 0
#define LUAC_HEADERSIZE 12

/* Reads a binary chunk; raises a syntax error on any fault in it. */
Proto *luaU_undump(lua_State *L, ZIO *z, Mbuffer *buff, const char *name);

/* Writes the header this build reads and writes. */
void luaU_header(char *h);

/* Writes a prototype; answers the first non-zero writer status. */
int luaU_dump(lua_State *L, const Proto *f, lua_Writer w, void *data);

#endif
