/*
** The script pool: one fixed block carved by a two-level segregated-fit
** allocator, so allocation, free and in-place growth take constant time.
** One pool per process serves the main script state and all its threads.
*/
#ifndef ltlsf_h
#define ltlsf_h

#include <cstddef>
#include <cstdint>

typedef void *tlsf_pool;

/* the pool's four operations; sizes of 2^30 bytes or more are refused */
tlsf_pool tlsf_create(void *mem, size_t bytes); /* null when the block is too small */
void *tlsf_malloc(tlsf_pool pool, size_t bytes);
void tlsf_free(tlsf_pool pool, void *ptr);
void *tlsf_realloc(tlsf_pool pool, void *ptr, size_t bytes);
/* bytes that are free in the pool (sum of free blocks' payloads) */
size_t tlsf_free_bytes(tlsf_pool pool);

/*
** The process-wide script pool. CreateLuaPool takes a block of that size
** and lays the pool over it (false when either fails); ReleaseLuaPool gives
** the block back once every state in it is closed.
*/
bool CreateLuaPool(size_t bytes);
void ReleaseLuaPool();
tlsf_pool GetLuaPool();

/* the allocation function of every state: never moves a shrinking block */
void *LuaPoolAlloc(void *ud, void *block, size_t osize, size_t nsize);

/*
** A block's offset from the pool's start: the same in every process for the
** same allocations, where its address is not.
*/
uint32_t LuaPoolPlace(const void *block);

/*
** While set, the allocation function counts into these: the blocks it
** handed out or grew, and the bytes the states hold with their peak, in
** the sizes the core asks for. Null stops the counting.
*/
struct LuaPoolCounters {
  uint32_t allocations;
  uint32_t bytesInUse;
  uint32_t peakBytes;
};
void SetLuaPoolCounters(LuaPoolCounters *counters);

#endif
