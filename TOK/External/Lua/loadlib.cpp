/*
** Package library: require, module and the searchers. C modules are shared
** objects opened with dlopen; each stays open for the state's life, held by
** a userdata in the registry whose finaliser closes it. The package table
** is the environment of the package functions, so scripts that replace its
** fields (path, cpath, loaders, preload) change the search.
*/
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lauxlib.h"
#include "lualib.h"

namespace {

/* what ll_loadfunc failed at */
constexpr int kErrLib = 1;
constexpr int kErrFunc = 2;

constexpr const char *kLibPrefix = "LOADLIB: ";
constexpr const char *kFunctionPrefix = "luaopen_";
constexpr const char *kFunctionSeparator = "_";

/*
** Replaces each "!" in the string on top by the program's folder: the
** executable's path cut at its last '/'.
*/
void setProgramDir(lua_State *L) {
  char buff[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buff, sizeof(buff) - 1);
  char *lb = (n > 0 && n < static_cast<ssize_t>(sizeof(buff) - 1)) ? buff + n : NULL;
  if (lb != NULL) {
    *lb = '\0';
    lb = strrchr(buff, '/');
  }
  if (lb == NULL)
    luaL_error(L, "unable to get ModuleFileName");
  *lb = '\0';
  luaL_gsub(L, lua_tostring(L, -1), LUA_EXECDIR, buff);
  lua_remove(L, -2); /* the original string */
}

void pushLibraryError(lua_State *L) {
  const char *msg = dlerror();
  lua_pushstring(L, msg ? msg : "unknown dynamic library error");
}

void *ll_load(lua_State *L, const char *path) {
  void *lib = dlopen(path, RTLD_NOW);
  if (lib == NULL)
    pushLibraryError(L);
  return lib;
}

lua_CFunction ll_sym(lua_State *L, void *lib, const char *sym) {
  lua_CFunction f = reinterpret_cast<lua_CFunction>(dlsym(lib, sym));
  if (f == NULL)
    pushLibraryError(L);
  return f;
}

/* the slot that holds the handle of the library at path, made once per path */
void **ll_register(lua_State *L, const char *path) {
  void **plib;
  lua_pushfstring(L, "%s%s", kLibPrefix, path);
  lua_gettable(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1))
    plib = static_cast<void **>(lua_touserdata(L, -1));
  else {
    lua_pop(L, 1);
    plib = static_cast<void **>(lua_newuserdata(L, sizeof(void *)));
    *plib = NULL;
    luaL_getmetatable(L, "_LOADLIB");
    lua_setmetatable(L, -2);
    lua_pushfstring(L, "%s%s", kLibPrefix, path);
    lua_pushvalue(L, -2);
    lua_settable(L, LUA_REGISTRYINDEX);
  }
  return plib;
}

/* the finaliser of a library userdata */
int gctm(lua_State *L) {
  void **lib = static_cast<void **>(luaL_checkudata(L, 1, "_LOADLIB"));
  if (*lib)
    dlclose(*lib);
  *lib = NULL;
  return 0;
}

/* pushes the function sym of the library at path (0), or an error message (kErrLib, kErrFunc) */
int ll_loadfunc(lua_State *L, const char *path, const char *sym) {
  void **reg = ll_register(L, path);
  if (*reg == NULL)
    *reg = ll_load(L, path);
  if (*reg == NULL)
    return kErrLib;
  lua_CFunction f = ll_sym(L, *reg, sym);
  if (f == NULL)
    return kErrFunc;
  lua_pushcfunction(L, f);
  return 0;
}

int ll_loadlib(lua_State *L) {
  const char *path = luaL_checkstring(L, 1);
  const char *init = luaL_checkstring(L, 2);
  int stat = ll_loadfunc(L, path, init);
  if (stat == 0)
    return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  lua_pushstring(L, (stat == kErrLib) ? "open" : "init");
  return 3; /* nil, message, where */
}

/*
** Searchers
*/

bool readable(const char *filename) {
  FILE *f = fopen(filename, "r");
  if (f == NULL)
    return false;
  fclose(f);
  return true;
}

/* pushes the next template of a path list; answers where the rest starts, or null */
const char *pushNextTemplate(lua_State *L, const char *path) {
  while (*path == *LUA_PATHSEP)
    path++; /* skip separators */
  if (*path == '\0')
    return NULL;
  const char *l = strchr(path, *LUA_PATHSEP);
  if (l == NULL)
    l = path + strlen(path);
  lua_pushlstring(L, path, l - path);
  return l;
}

/* the first readable file of package[pname] for name; else pushes the tried names and answers null */
const char *findFile(lua_State *L, const char *name, const char *pname) {
  name = luaL_gsub(L, name, ".", LUA_DIRSEP);
  lua_getfield(L, LUA_ENVIRONINDEX, pname);
  const char *path = lua_tostring(L, -1);
  if (path == NULL)
    luaL_error(L, "'package.%s' must be a string", pname);
  lua_pushliteral(L, ""); /* the error accumulator */
  while ((path = pushNextTemplate(L, path)) != NULL) {
    const char *filename = luaL_gsub(L, lua_tostring(L, -1), LUA_PATH_MARK, name);
    lua_remove(L, -2); /* the template */
    if (readable(filename))
      return filename;
    lua_pushfstring(L, "\n\tno file '%s'", filename);
    lua_remove(L, -2); /* the file name */
    lua_concat(L, 2);
  }
  return NULL;
}

void loadError(lua_State *L, const char *filename) {
  luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), filename,
             lua_tostring(L, -1));
}

int loader_preload(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  lua_getfield(L, LUA_ENVIRONINDEX, "preload");
  if (!lua_istable(L, -1))
    luaL_error(L, "'package.preload' must be a table");
  lua_getfield(L, -1, name);
  if (lua_isnil(L, -1))
    lua_pushfstring(L, "\n\tno field package.preload['%s']", name);
  return 1;
}

int loader_Lua(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  const char *filename = findFile(L, name, "path");
  if (filename == NULL)
    return 1; /* the tried names */
  if (luaL_loadfile(L, filename) != 0)
    loadError(L, filename);
  return 1;
}

/* "luaopen_" and the name after its first '-', each '.' made '_' */
const char *pushFunctionName(lua_State *L, const char *modname) {
  const char *mark = strchr(modname, *LUA_IGMARK);
  if (mark)
    modname = mark + 1;
  const char *funcname = luaL_gsub(L, modname, ".", kFunctionSeparator);
  funcname = lua_pushfstring(L, "%s%s", kFunctionPrefix, funcname);
  lua_remove(L, -2);
  return funcname;
}

int loader_C(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  const char *filename = findFile(L, name, "cpath");
  if (filename == NULL)
    return 1;
  const char *funcname = pushFunctionName(L, name);
  if (ll_loadfunc(L, filename, funcname) != 0)
    loadError(L, filename);
  return 1;
}

/* a submodule a.b inside the library of its root a */
int loader_Croot(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  const char *p = strchr(name, '.');
  if (p == NULL)
    return 0; /* not a submodule */
  lua_pushlstring(L, name, p - name);
  const char *filename = findFile(L, lua_tostring(L, -1), "cpath");
  if (filename == NULL)
    return 1;
  const char *funcname = pushFunctionName(L, name);
  int stat = ll_loadfunc(L, filename, funcname);
  if (stat != 0) {
    if (stat != kErrFunc)
      loadError(L, filename);
    lua_pushfstring(L, "\n\tno module '%s' in file '%s'", name, filename);
    return 1;
  }
  return 1;
}

/* the mark in package.loaded of a module that is loading */
const char kSentinel = 's';

void *sentinel() { return const_cast<char *>(&kSentinel); }

int ll_require(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED"); /* slot 2 */
  lua_getfield(L, 2, name);
  if (lua_toboolean(L, -1)) {
    if (lua_touserdata(L, -1) == sentinel())
      luaL_error(L, "loop or previous error loading module '%s'", name);
    return 1; /* already loaded */
  }
  lua_getfield(L, LUA_ENVIRONINDEX, "loaders");
  if (!lua_istable(L, -1))
    luaL_error(L, "'package.loaders' must be a table");
  lua_pushliteral(L, ""); /* the error accumulator */
  for (int i = 1;; i++) {
    lua_rawgeti(L, -2, i);
    if (lua_isnil(L, -1))
      luaL_error(L, "module '%s' not found:%s", name, lua_tostring(L, -2));
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    if (lua_isfunction(L, -1))
      break; /* found */
    if (lua_isstring(L, -1))
      lua_concat(L, 2); /* collect the message */
    else
      lua_pop(L, 1);
  }
  lua_pushlightuserdata(L, sentinel());
  lua_setfield(L, 2, name); /* marks the module as loading */
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  if (!lua_isnil(L, -1))
    lua_setfield(L, 2, name); /* the loader's result becomes the module */
  lua_getfield(L, 2, name);
  if (lua_touserdata(L, -1) == sentinel()) { /* no value stored? */
    lua_pushboolean(L, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name); /* a loader without a result still counts as loaded */
  }
  return 1;
}

/*
** module
*/

void setCallerEnvironment(lua_State *L) {
  lua_Debug ar;
  if (lua_getstack(L, 1, &ar) == 0) /* called from the host, outside any function */
    luaL_error(L, "function 'module' not called from a Lua function");
  lua_getinfo(L, "f", &ar);
  lua_pushvalue(L, -2);
  lua_setfenv(L, -2);
  lua_pop(L, 1);
}

void doOptions(lua_State *L, int n) {
  for (int i = 2; i <= n; i++) {
    lua_pushvalue(L, i); /* an option function */
    lua_pushvalue(L, -2); /* the module */
    lua_call(L, 1, 0);
  }
}

void moduleInit(lua_State *L, const char *modname) {
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "_M");
  lua_pushstring(L, modname);
  lua_setfield(L, -2, "_NAME");
  const char *dot = strrchr(modname, '.');
  dot = (dot == NULL) ? modname : dot + 1;
  lua_pushlstring(L, modname, dot - modname);
  lua_setfield(L, -2, "_PACKAGE");
}

int ll_module(lua_State *L) {
  const char *modname = luaL_checkstring(L, 1);
  int loaded = lua_gettop(L) + 1; /* the slot of _LOADED */
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, loaded, modname);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    if (luaL_findtable(L, LUA_GLOBALSINDEX, modname, 1) != NULL)
      return luaL_error(L, "name conflict for module '%s'", modname);
    lua_pushvalue(L, -1);
    lua_setfield(L, loaded, modname); /* the new table becomes the module's entry */
  }
  lua_getfield(L, -1, "_NAME");
  if (!lua_isnil(L, -1))
    lua_pop(L, 1); /* the table is a module already */
  else {
    lua_pop(L, 1);
    moduleInit(L, modname);
  }
  lua_pushvalue(L, -1);
  setCallerEnvironment(L);
  doOptions(L, loaded - 1);
  return 0;
}

int ll_seeall(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  if (!lua_getmetatable(L, 1)) {
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, 1);
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setfield(L, -2, "__index");
  return 0;
}

/*
** Opening
*/

/* package[fieldname] from the environment variable, ";;" standing for the default */
void setPath(lua_State *L, const char *fieldname, const char *envname, const char *def) {
  const char *path = getenv(envname);
  if (path == NULL)
    lua_pushstring(L, def);
  else {
    path = luaL_gsub(L, path, LUA_PATHSEP LUA_PATHSEP, LUA_PATHSEP "\1" LUA_PATHSEP);
    luaL_gsub(L, path, "\1", def);
    lua_remove(L, -2);
  }
  setProgramDir(L);
  lua_setfield(L, -2, fieldname);
}

const luaL_Reg pk_funcs[] = {{"loadlib", ll_loadlib}, {"seeall", ll_seeall}, {NULL, NULL}};

const luaL_Reg ll_funcs[] = {{"module", ll_module}, {"require", ll_require}, {NULL, NULL}};

const lua_CFunction loaders[] = {loader_preload, loader_Lua, loader_C, loader_Croot};

} // namespace

LUALIB_API int luaopen_package(lua_State *L) {
  luaL_newmetatable(L, "_LOADLIB");
  lua_pushcfunction(L, gctm);
  lua_setfield(L, -2, "__gc");
  luaL_register(L, LUA_LOADLIBNAME, pk_funcs);
  lua_pushvalue(L, -1);
  lua_replace(L, LUA_ENVIRONINDEX); /* functions made from here on see package */
  lua_createtable(L, sizeof(loaders) / sizeof(loaders[0]), 0);
  int i = 1;
  for (lua_CFunction loader : loaders) {
    lua_pushcfunction(L, loader);
    lua_rawseti(L, -2, i++);
  }
  lua_setfield(L, -2, "loaders");
  setPath(L, "path", LUA_PATH, LUA_PATH_DEFAULT);
  setPath(L, "cpath", LUA_CPATH, LUA_CPATH_DEFAULT);
  lua_pushliteral(L, LUA_DIRSEP "\n" LUA_PATHSEP "\n" LUA_PATH_MARK "\n" LUA_EXECDIR "\n" LUA_IGMARK);
  lua_setfield(L, -2, "config");
  luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", 2);
  lua_setfield(L, -2, "loaded");
  lua_newtable(L);
  lua_setfield(L, -2, "preload");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_register(L, NULL, ll_funcs); /* module and require go into the globals */
  lua_pop(L, 1);
  return 1;
}
