/*
** Auxiliary library. Everything here goes through the public C API only, so
** the same functions serve the standard libraries and the engine's own
** script functions. Buffers collect bytes on the C stack and spill them to
** the script stack as strings, keeping the count of spilled parts small.
*/
#include "lauxlib.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

/* a stack index that stays right while values are pushed */
int absIndex(lua_State *L, int i) {
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

/* raises; callers go on only to satisfy the compiler */
void typeError(lua_State *L, int narg, int tag) { luaL_typerror(L, narg, lua_typename(L, tag)); }

} // namespace

/*
** Argument checks
*/

LUALIB_API int luaL_argerror(lua_State *L, int narg, const char *extramsg) {
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) /* no running function? */
    return luaL_error(L, "bad argument #%d (%s)", narg, extramsg);
  lua_getinfo(L, "n", &ar);
  if (strcmp(ar.namewhat, "method") == 0) {
    narg--; /* the object is not counted */
    if (narg == 0)
      return luaL_error(L, "calling '%s' on bad self (%s)", ar.name, extramsg);
  }
  if (ar.name == NULL)
    ar.name = "?";
  return luaL_error(L, "bad argument #%d to '%s' (%s)", narg, ar.name, extramsg);
}

LUALIB_API int luaL_typerror(lua_State *L, int narg, const char *tname) {
  const char *msg = lua_pushfstring(L, "%s expected, got %s", tname, luaL_typename(L, narg));
  return luaL_argerror(L, narg, msg);
}

LUALIB_API void luaL_checkany(lua_State *L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE)
    luaL_argerror(L, narg, "value expected");
}

LUALIB_API void luaL_checktype(lua_State *L, int narg, int t) {
  if (lua_type(L, narg) != t)
    typeError(L, narg, t);
}

LUALIB_API const char *luaL_checklstring(lua_State *L, int narg, size_t *len) {
  const char *s = lua_tolstring(L, narg, len);
  if (!s)
    typeError(L, narg, LUA_TSTRING);
  return s;
}

LUALIB_API const char *luaL_optlstring(lua_State *L, int narg, const char *def, size_t *len) {
  if (lua_isnoneornil(L, narg)) {
    if (len)
      *len = def ? strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

LUALIB_API lua_Number luaL_checknumber(lua_State *L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  if (d == 0 && !lua_isnumber(L, narg)) /* 0 is also the answer for "not a number" */
    typeError(L, narg, LUA_TNUMBER);
  return d;
}

LUALIB_API lua_Number luaL_optnumber(lua_State *L, int narg, lua_Number def) {
  return luaL_opt(L, luaL_checknumber, narg, def);
}

/* numbers are integers: the integer forms are the number forms */
LUALIB_API lua_Integer luaL_checkinteger(lua_State *L, int narg) { return luaL_checknumber(L, narg); }

LUALIB_API lua_Integer luaL_optinteger(lua_State *L, int narg, lua_Integer def) {
  return luaL_optnumber(L, narg, def);
}

LUALIB_API int luaL_checkoption(lua_State *L, int narg, const char *def, const char *const lst[]) {
  const char *name = def ? luaL_optstring(L, narg, def) : luaL_checkstring(L, narg);
  for (int i = 0; lst[i]; i++)
    if (strcmp(lst[i], name) == 0)
      return i;
  return luaL_argerror(L, narg, lua_pushfstring(L, "invalid option '%s'", name));
}

LUALIB_API void *luaL_checkudata(lua_State *L, int ud, const char *tname) {
  void *p = lua_touserdata(L, ud);
  if (p != NULL && lua_getmetatable(L, ud)) {
    lua_getfield(L, LUA_REGISTRYINDEX, tname);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    if (same)
      return p;
  }
  luaL_typerror(L, ud, tname);
  return NULL;
}

LUALIB_API void luaL_checkstack(lua_State *L, int space, const char *mes) {
  if (!lua_checkstack(L, space))
    luaL_error(L, "stack overflow (%s)", mes);
}

/*
** Errors and metatables
*/

LUALIB_API void luaL_where(lua_State *L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

LUALIB_API int luaL_error(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

LUALIB_API int luaL_newmetatable(lua_State *L, const char *tname) {
  lua_getfield(L, LUA_REGISTRYINDEX, tname);
  if (!lua_isnil(L, -1))
    return 0; /* the name is taken: leave its value */
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, tname);
  return 1;
}

LUALIB_API int luaL_getmetafield(lua_State *L, int obj, const char *event) {
  if (!lua_getmetatable(L, obj))
    return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2); /* the metatable */
  return 1;
}

LUALIB_API int luaL_callmeta(lua_State *L, int obj, const char *event) {
  obj = absIndex(L, obj);
  if (!luaL_getmetafield(L, obj, event))
    return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

/*
** Registration
*/

LUALIB_API const char *luaL_findtable(lua_State *L, int idx, const char *fname, int szhint) {
  const char *e;
  lua_pushvalue(L, idx);
  do {
    e = strchr(fname, '.');
    if (e == NULL)
      e = fname + strlen(fname);
    lua_pushlstring(L, fname, e - fname);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) { /* no such field: make a table for it */
      lua_pop(L, 1);
      lua_createtable(L, 0, (*e == '.' ? 1 : szhint));
      lua_pushlstring(L, fname, e - fname);
      lua_pushvalue(L, -2);
      lua_settable(L, -4);
    } else if (!lua_istable(L, -1)) {
      lua_pop(L, 2);
      return fname; /* the part that is in the way */
    }
    lua_remove(L, -2); /* the enclosing table */
    fname = e + 1;
  } while (*e == '.');
  return NULL;
}

LUALIB_API void luaI_openlib(lua_State *L, const char *libname, const luaL_Reg *l, int nup) {
  if (libname) {
    int size = 0;
    for (const luaL_Reg *r = l; r->name; r++)
      size++;
    luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", 1);
    lua_getfield(L, -1, libname); /* the library's entry in the loaded table */
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      if (luaL_findtable(L, LUA_GLOBALSINDEX, libname, size) != NULL)
        luaL_error(L, "name conflict for module '%s'", libname);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, libname); /* a fresh table becomes the library's entry */
    }
    lua_remove(L, -2); /* _LOADED */
    lua_insert(L, -(nup + 1)); /* the table goes below the upvalues */
  }
  for (; l->name; l++) {
    for (int i = 0; i < nup; i++)
      lua_pushvalue(L, -nup);
    lua_pushcclosure(L, l->func, nup);
    lua_setfield(L, -(nup + 2), l->name);
  }
  lua_pop(L, nup);
}

LUALIB_API void luaL_register(lua_State *L, const char *libname, const luaL_Reg *l) {
  luaI_openlib(L, libname, l, 0);
}

/*
** String buffers
*/

namespace {

/* parts may pile up to this count before they are joined regardless of size */
constexpr int kMaxParts = LUA_MINSTACK / 2;

size_t bufferLength(const luaL_Buffer *B) { return B->p - B->buffer; }
size_t bufferFree(const luaL_Buffer *B) { return LUAL_BUFFERSIZE - bufferLength(B); }

bool emptyBuffer(luaL_Buffer *B) {
  size_t l = bufferLength(B);
  if (l == 0)
    return false;
  lua_pushlstring(B->L, B->buffer, l);
  B->p = B->buffer;
  B->lvl++;
  return true;
}

/* joins the top parts while they are shorter than what lies above them */
void adjustStack(luaL_Buffer *B) {
  if (B->lvl <= 1)
    return;
  lua_State *L = B->L;
  int toget = 1;
  size_t toplen = lua_objlen(L, -1);
  do {
    size_t l = lua_objlen(L, -(toget + 1));
    if (B->lvl - toget + 1 >= kMaxParts || toplen > l) {
      toplen += l;
      toget++;
    } else
      break;
  } while (toget < B->lvl);
  lua_concat(L, toget);
  B->lvl = B->lvl - toget + 1;
}

} // namespace

LUALIB_API void luaL_buffinit(lua_State *L, luaL_Buffer *B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
}

LUALIB_API char *luaL_prepbuffer(luaL_Buffer *B) {
  if (emptyBuffer(B))
    adjustStack(B);
  return B->buffer;
}

LUALIB_API void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l) {
  while (l > 0) {
    if (bufferFree(B) == 0)
      luaL_prepbuffer(B);
    size_t n = l < bufferFree(B) ? l : bufferFree(B);
    memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

LUALIB_API void luaL_addstring(luaL_Buffer *B, const char *s) { luaL_addlstring(B, s, strlen(s)); }

LUALIB_API void luaL_addvalue(luaL_Buffer *B) {
  lua_State *L = B->L;
  size_t vl;
  const char *s = lua_tolstring(L, -1, &vl);
  if (vl <= bufferFree(B)) { /* room left on the C side? */
    memcpy(B->p, s, vl);
    B->p += vl;
    lua_pop(L, 1);
  } else {
    if (emptyBuffer(B))
      lua_insert(L, -2); /* the value goes above the flushed part */
    B->lvl++;
    adjustStack(B);
  }
}

LUALIB_API void luaL_pushresult(luaL_Buffer *B) {
  emptyBuffer(B);
  lua_concat(B->L, B->lvl);
  B->lvl = 1;
}

LUALIB_API const char *luaL_gsub(lua_State *L, const char *s, const char *p, const char *r) {
  size_t l = strlen(p);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  const char *wild;
  while ((wild = strstr(s, p)) != NULL) {
    luaL_addlstring(&b, s, wild - s);
    luaL_addstring(&b, r);
    s = wild + l;
  }
  luaL_addstring(&b, s);
  luaL_pushresult(&b);
  return lua_tostring(L, -1);
}

/*
** Loading
*/

namespace {

struct FileReader {
  bool extraLine; /* a line break is due before the file's bytes */
  FILE *f;
  char buff[LUAL_BUFFERSIZE];
};

const char *readFile(lua_State *, void *ud, size_t *size) {
  FileReader *lf = static_cast<FileReader *>(ud);
  if (lf->extraLine) {
    lf->extraLine = false;
    *size = 1;
    return "\n";
  }
  if (feof(lf->f))
    return NULL;
  *size = fread(lf->buff, 1, sizeof(lf->buff), lf->f);
  return (*size > 0) ? lf->buff : NULL;
}

int fileError(lua_State *L, const char *what, int fnameindex) {
  const char *serr = strerror(errno);
  const char *filename = lua_tostring(L, fnameindex) + 1; /* skip the '@' */
  lua_pushfstring(L, "cannot %s %s: %s", what, filename, serr);
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

struct StringReader {
  const char *s;
  size_t size;
};

const char *readString(lua_State *, void *ud, size_t *size) {
  StringReader *ls = static_cast<StringReader *>(ud);
  if (ls->size == 0)
    return NULL;
  *size = ls->size;
  ls->size = 0;
  return ls->s;
}

} // namespace

LUALIB_API int luaL_loadfile(lua_State *L, const char *filename) {
  FileReader lf;
  int fnameindex = lua_gettop(L) + 1; /* the chunk name's slot */
  lf.extraLine = false;
  if (filename == NULL) {
    lua_pushliteral(L, "=stdin");
    lf.f = stdin;
  } else {
    lua_pushfstring(L, "@%s", filename);
    lf.f = fopen(filename, "r");
    if (lf.f == NULL)
      return fileError(L, "open", fnameindex);
  }
  int c = getc(lf.f);
  if (c == '#') { /* a Unix exec line: skip it, but keep the line count */
    lf.extraLine = true;
    while ((c = getc(lf.f)) != EOF && c != '\n') {
    }
    if (c == '\n')
      c = getc(lf.f);
  }
  if (c == LUA_SIGNATURE[0] && filename) { /* a binary chunk: read it untranslated */
    lf.f = freopen(filename, "rb", lf.f);
    if (lf.f == NULL)
      return fileError(L, "reopen", fnameindex);
    while ((c = getc(lf.f)) != EOF && c != LUA_SIGNATURE[0]) {
    }
    lf.extraLine = false;
  }
  ungetc(c, lf.f);
  int status = lua_load(L, readFile, &lf, lua_tostring(L, -1));
  int readstatus = ferror(lf.f);
  if (filename)
    fclose(lf.f);
  if (readstatus) {
    lua_settop(L, fnameindex); /* drop what lua_load left */
    return fileError(L, "read", fnameindex);
  }
  lua_remove(L, fnameindex);
  return status;
}

LUALIB_API int luaL_loadbuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  StringReader ls = {buff, size};
  return lua_load(L, readString, &ls, name);
}

LUALIB_API int luaL_loadstring(lua_State *L, const char *s) { return luaL_loadbuffer(L, s, strlen(s), s); }
