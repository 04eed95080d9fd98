/*
** Writes a prototype as a binary chunk. Every multi-byte field is written
** little-endian with its fixed width, so a chunk does not depend on the
** build's pointer size or byte order.
*/
#include <cstdint>

#include "lobject.h"
#include "lstate.h"
#include "lundump.h"

namespace {

struct DumpState {
  lua_State *L;
  lua_Writer writer;
  void *data;
  int status; /* the first non-zero writer status stops the dump */
};

void dumpBlock(const void *b, size_t size, DumpState *D) {
  if (D->status == 0) D->status = (*D->writer)(D->L, b, size, D->data);
}

void dumpByte(int x, DumpState *D) {
  unsigned char c = static_cast<unsigned char>(x);
  dumpBlock(&c, 1, D);
}

void dumpU32(uint32_t x, DumpState *D) {
  unsigned char b[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(x >> 8),
                        static_cast<unsigned char>(x >> 16), static_cast<unsigned char>(x >> 24)};
  dumpBlock(b, sizeof(b), D);
}

void dumpInt(int x, DumpState *D) { dumpU32(static_cast<uint32_t>(x), D); }

void dumpString(const TString *s, DumpState *D) {
  if (s == nullptr) {
    dumpU32(0, D);
    return;
  }
  uint32_t size = s->tsv.len + 1; /* with the terminating zero */
  dumpU32(size, D);
  dumpBlock(getstr(s), size, D);
}

void dumpFunction(const Proto *f, const TString *parentSource, DumpState *D);

void dumpConstants(const Proto *f, DumpState *D) {
  dumpInt(f->sizek, D);
  for (int i = 0; i < f->sizek; i++) {
    const TValue *o = &f->k[i];
    dumpByte(ttype(o), D);
    switch (ttype(o)) {
      case LUA_TBOOLEAN:
        dumpByte(bvalue(o), D);
        break;
      case LUA_TNUMBER:
        dumpInt(nvalue(o), D);
        break;
      case LUA_TSTRING:
        dumpString(rawtsvalue(o), D);
        break;
      default: /* nil has no value */
        break;
    }
  }
  dumpInt(f->sizep, D);
  for (int i = 0; i < f->sizep; i++) dumpFunction(f->p[i], f->source, D);
}

void dumpDebug(const Proto *f, DumpState *D) {
  dumpInt(f->sizelineinfo, D);
  for (int i = 0; i < f->sizelineinfo; i++) dumpInt(f->lineinfo[i], D);
  dumpInt(f->sizelocvars, D);
  for (int i = 0; i < f->sizelocvars; i++) {
    dumpString(f->locvars[i].varname, D);
    dumpInt(f->locvars[i].startpc, D);
    dumpInt(f->locvars[i].endpc, D);
  }
  dumpInt(f->sizeupvalues, D);
  for (int i = 0; i < f->sizeupvalues; i++) dumpString(f->upvalues[i], D);
}

void dumpFunction(const Proto *f, const TString *parentSource, DumpState *D) {
  dumpString(f->source == parentSource ? nullptr : f->source, D);
  dumpInt(f->linedefined, D);
  dumpInt(f->lastlinedefined, D);
  dumpByte(f->nups, D);
  dumpByte(f->numparams, D);
  dumpByte(f->is_vararg, D);
  dumpByte(f->maxstacksize, D);
  dumpInt(f->sizecode, D);
  for (int i = 0; i < f->sizecode; i++) dumpU32(f->code[i], D);
  dumpConstants(f, D);
  dumpDebug(f, D);
}

}  // namespace

void luaU_header(char *h) {
  const char header[LUAC_HEADERSIZE] = {
      '\x1b', 'L', 'u', 'a', LUAC_VERSION, LUAC_FORMAT,
      1, /* little endian */
      4, /* int */
      4, /* size */
      4, /* instruction */
      4, /* number */
      1  /* numbers are integral */
  };
  for (int i = 0; i < LUAC_HEADERSIZE; i++) h[i] = header[i];
}

int luaU_dump(lua_State *L, const Proto *f, lua_Writer w, void *data) {
  DumpState D{L, w, data, 0};
  char h[LUAC_HEADERSIZE];
  luaU_header(h);
  dumpBlock(h, LUAC_HEADERSIZE, &D);
  dumpFunction(f, nullptr, &D);
  return D.status;
}
