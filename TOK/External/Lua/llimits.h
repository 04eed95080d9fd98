/*
** Internal limits and basic types of the core. Numbers are 32-bit
** integers; every operation that can overflow wraps through unsigned
** arithmetic, so no script value ever causes undefined behaviour.
*/
#ifndef llimits_h
#define llimits_h

#include <climits>
#include <cstddef>
#include <cstdint>

#include "lua.h"

typedef LUAI_UINT32 lu_int32;
typedef LUAI_UMEM lu_mem;
typedef LUAI_MEM l_mem;
typedef unsigned char lu_byte;

/* largest size the core hands to the allocator */
#define MAX_SIZET ((size_t)(~(size_t)0) - 2)
/* array sizes are kept within this bound on every build */
#define MAX_ARRAYBYTES ((size_t)0xFFFFFFFDu)
#define MAX_LUMEM ((lu_mem)(~(lu_mem)0) - 2)
#define MAX_INT (INT_MAX - 2)

/* fold a pointer to 32 bits for hashing */
#define IntPoint(p) ((unsigned int)(lu_mem)(p))

typedef LUAI_USER_ALIGNMENT_T L_Umaxalign;
typedef lu_int32 Instruction;

/* maximum stack slots of a script function */
#define MAXSTACK 250
/* minimum size of the string table */
#define MINSTRTABSIZE 32
/* minimum size of the shared text buffer */
#define LUA_MINBUFFER 32

#define cast(t, exp) ((t)(exp))
#define cast_byte(i) cast(lu_byte, (i))
#define cast_num(i) cast(lua_Number, (i))
#define cast_int(i) cast(int, (i))

#define check_exp(c, e) (e)
#define lua_assert(c) ((void)0)
#define UNUSED(x) ((void)(x))

#define luai_threadyield(L) ((void)L)

/* integer arithmetic of script numbers */
inline lua_Number luai_numadd(lua_Number a, lua_Number b) { return (lua_Number)((lu_int32)a + (lu_int32)b); }
inline lua_Number luai_numsub(lua_Number a, lua_Number b) { return (lua_Number)((lu_int32)a - (lu_int32)b); }
inline lua_Number luai_nummul(lua_Number a, lua_Number b) { return (lua_Number)((lu_int32)a * (lu_int32)b); }
inline lua_Number luai_numunm(lua_Number a) { return (lua_Number)(0u - (lu_int32)a); }
/* b is never 0 here; INT_MIN / -1 wraps to INT_MIN */
inline lua_Number luai_numdiv(lua_Number a, lua_Number b) { return b == -1 ? luai_numunm(a) : a / b; }
inline lua_Number luai_nummod(lua_Number a, lua_Number b) { return b == -1 ? 0 : a % b; }
lua_Number luai_numpow(lua_Number a, lua_Number b);
#define luai_numeq(a, b) ((a) == (b))
#define luai_numlt(a, b) ((a) < (b))
#define luai_numle(a, b) ((a) <= (b))

#endif
