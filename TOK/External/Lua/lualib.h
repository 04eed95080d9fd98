/*
** The standard libraries of the script core and their opening functions.
** There is no io, os or math library here: the engine brings its own.
*/
#ifndef lualib_h
#define lualib_h

#include "lauxlib.h"
#include "lua.h"

#define LUA_COLIBNAME "coroutine"
LUALIB_API int luaopen_base(lua_State *L); /* also opens coroutine */

#define LUA_TABLIBNAME "table"
LUALIB_API int luaopen_table(lua_State *L);

#define LUA_STRLIBNAME "string"
LUALIB_API int luaopen_string(lua_State *L);

#define LUA_DBLIBNAME "debug"
LUALIB_API int luaopen_debug(lua_State *L);

#define LUA_LOADLIBNAME "package"
LUALIB_API int luaopen_package(lua_State *L);

/* opens all of the above, in the order the engine opens them */
LUALIB_API void luaL_openlibs(lua_State *L);

/*
** The C functions that reach scripts without being stored in any table
** (the iterators of ipairs and pairs), by name, for the save-game
** persistence. Ends with a null pair.
*/
LUALIB_API const luaL_Reg luaB_persistnames[];

#endif
