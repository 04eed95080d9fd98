/*
** Build configuration of the script core: integer numbers, limits and the
** few platform hooks. Shared by the core, the libraries and C callers.
*/
#ifndef luaconf_h
#define luaconf_h

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LUA_EXTERN_C extern "C"
#else
#define LUA_EXTERN_C extern
#endif

#define LUA_API LUA_EXTERN_C
#define LUALIB_API LUA_EXTERN_C
#define LUAI_FUNC
#define LUAI_DATA extern

/* search paths of the package library: the program folder ("!") first */
#define LUA_PATH_DEFAULT "./?.lua;!/lua/?.lua;!/lua/?/init.lua;!/?.lua;!/?/init.lua"
#define LUA_CPATH_DEFAULT "./?.so;!/?.so;!/loadall.so"
#define LUA_DIRSEP "/"
#define LUA_PATHSEP ";"
#define LUA_PATH_MARK "?"
#define LUA_EXECDIR "!"
#define LUA_IGMARK "-"
#define LUA_PATH "LUA_PATH"
#define LUA_CPATH "LUA_CPATH"
#define LUA_INIT "LUA_INIT"

#define LUA_QL(x) "'" x "'"
#define LUA_QS LUA_QL("%s")

/* size of chunk names shown in messages */
#define LUA_IDSIZE 60

/* integer numbers: lua_Number and lua_Integer are one 32-bit type */
#define LUA_NUMBER int32_t
#define LUA_NUMBER_SCAN "%d"
#define LUA_NUMBER_FMT "%d"
#define LUAI_MAXNUMBER2STR 32
#define LUA_INTEGER int32_t
#define LUAI_UMEM size_t
#define LUAI_MEM ptrdiff_t
#define LUAI_BITSINT 32
#define LUAI_UINT32 uint32_t
#define LUAI_INT32 int32_t
#define LUAI_MAXINT32 INT_MAX
#define LUAI_USER_ALIGNMENT_T max_align_t
#define LUA_INTFRMLEN "l"
#define LUA_INTFRM_T long

/* limits */
#define LUAI_MAXCALLS 20000
#define LUAI_MAXCSTACK 2048
#define LUAI_MAXCCALLS 200
#define LUAI_MAXVARS 200
#define LUAI_MAXUPVALUES 60
#define LUAL_BUFFERSIZE 32768
#define LUA_MAXCAPTURES 32
#define LUAI_GCPAUSE 200
#define LUAI_GCMUL 200
#define LUAI_EXTRASPACE 0

/* size of the script pool when a state is made before any pool exists */
#define LUA_DEFAULTPOOLSIZE (64u << 20)

#endif
