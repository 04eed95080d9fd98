/*
** A two-level segregated-fit allocator over one fixed block. Free blocks
** sit in lists indexed by size class (first level: power of two, second
** level: 16 equal steps within it); two bitmaps find a fitting non-empty
** list with two bit scans, so every operation takes constant time.
** Each block starts with a 16-byte header: the physically previous block
** and the payload size with two flags (this block free, previous free).
** Freed small blocks first go to a cache list per size, from which the
** next request of that size is served without splitting or merging; the
** caches go back to the free lists whenever a request cannot be met.
*/
#include <cstdint>
#include <cstring>

#include "BAS/Core/memAlloc.h"
#include "ltlsf.h"

#if VL_SCRIPT_POOL_ON_HEAP
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#endif

namespace {

constexpr size_t kAlign = 16;
constexpr int kSlLog2 = 4;
constexpr int kSlCount = 1 << kSlLog2;
constexpr int kFlShift = kSlLog2 + 4; /* sizes below 256 form first level 0 */
constexpr size_t kSmallSize = size_t(1) << kFlShift;
constexpr int kFlCount = 30 - kFlShift + 2;
constexpr size_t kMaxAlloc = size_t(1) << 30;

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;

struct Block {
  Block *prevPhys;
  size_t sizeFlags;
  /* only while free: the links of its size-class list */
  Block *nextFree;
  Block *prevFree;
};

constexpr size_t kHeader = offsetof(Block, nextFree);
constexpr size_t kMinPayload = sizeof(Block) - kHeader;

constexpr size_t kCachedMax = 256;
constexpr int kCacheClasses = int(kCachedMax / kAlign);

struct Control {
  Block *cache[kCacheClasses]; /* used blocks of payload 16 * (i + 1), linked by nextFree */
  uint32_t flBitmap;
  uint32_t slBitmap[kFlCount];
  Block *lists[kFlCount][kSlCount];
  Block *first; /* first physical block */
};

size_t blockSize(const Block *b) { return b->sizeFlags & ~(kFreeBit | kPrevFreeBit); }
bool isFree(const Block *b) { return b->sizeFlags & kFreeBit; }
bool isPrevFree(const Block *b) { return b->sizeFlags & kPrevFreeBit; }
void setSize(Block *b, size_t s) { b->sizeFlags = s | (b->sizeFlags & (kFreeBit | kPrevFreeBit)); }
void *payload(Block *b) { return reinterpret_cast<char *>(b) + kHeader; }
Block *fromPayload(void *p) { return reinterpret_cast<Block *>(static_cast<char *>(p) - kHeader); }
Block *nextPhys(Block *b) { return reinterpret_cast<Block *>(static_cast<char *>(payload(b)) + blockSize(b)); }

void markFree(Block *b) {
  b->sizeFlags |= kFreeBit;
  Block *n = nextPhys(b);
  n->prevPhys = b;
  n->sizeFlags |= kPrevFreeBit;
}

void markUsed(Block *b) {
  b->sizeFlags &= ~kFreeBit;
  nextPhys(b)->sizeFlags &= ~kPrevFreeBit;
}

int msb(size_t x) { return 63 - __builtin_clzll(static_cast<unsigned long long>(x)); }
int lsb(uint32_t x) { return __builtin_ctz(x); }

void mapping(size_t size, int *fl, int *sl) {
  if (size < kSmallSize) {
    *fl = 0;
    *sl = int(size / (kSmallSize / kSlCount));
  } else {
    int m = msb(size);
    *sl = int(size >> (m - kSlLog2)) ^ kSlCount;
    *fl = m - kFlShift + 1;
  }
}

size_t alignUp(size_t x) { return (x + kAlign - 1) & ~(kAlign - 1); }

void removeFree(Control *c, Block *b) {
  int fl, sl;
  mapping(blockSize(b), &fl, &sl);
  if (b->prevFree) b->prevFree->nextFree = b->nextFree;
  else c->lists[fl][sl] = b->nextFree;
  if (b->nextFree) b->nextFree->prevFree = b->prevFree;
  if (c->lists[fl][sl] == nullptr) {
    c->slBitmap[fl] &= ~(1u << sl);
    if (c->slBitmap[fl] == 0) c->flBitmap &= ~(1u << fl);
  }
}

void insertFree(Control *c, Block *b) {
  int fl, sl;
  mapping(blockSize(b), &fl, &sl);
  b->prevFree = nullptr;
  b->nextFree = c->lists[fl][sl];
  if (b->nextFree) b->nextFree->prevFree = b;
  c->lists[fl][sl] = b;
  c->slBitmap[fl] |= 1u << sl;
  c->flBitmap |= 1u << fl;
}

/* a free block of at least size bytes, taken out of its list */
Block *findFree(Control *c, size_t size) {
  int fl, sl;
  if (size >= kSmallSize) size += (size_t(1) << (msb(size) - kSlLog2)) - 1; /* round up to the class */
  mapping(size, &fl, &sl);
  if (fl >= kFlCount) return nullptr;
  uint32_t slMap = c->slBitmap[fl] & (~0u << sl);
  if (slMap == 0) {
    uint32_t flMap = fl + 1 < 32 ? c->flBitmap & (~0u << (fl + 1)) : 0;
    if (flMap == 0) return nullptr;
    fl = lsb(flMap);
    slMap = c->slBitmap[fl];
  }
  Block *b = c->lists[fl][lsb(slMap)];
  removeFree(c, b);
  return b;
}

/* splits off what a used block does not need into a new free block */
void trim(Control *c, Block *b, size_t size) {
  if (blockSize(b) < size + kHeader + kMinPayload) return;
  Block *rest = reinterpret_cast<Block *>(static_cast<char *>(payload(b)) + size);
  rest->sizeFlags = blockSize(b) - size - kHeader;
  setSize(b, size);
  rest->prevPhys = b;
  markFree(rest); /* its follower is used: no two free blocks ever touch */
  insertFree(c, rest);
}

size_t requestSize(size_t bytes) {
  size_t s = alignUp(bytes);
  return s < kMinPayload ? kMinPayload : s;
}

void releaseBlock(Control *c, Block *b);

/* gives every cached block back to the free lists */
void flushCaches(Control *c) {
  for (Block *&head : c->cache) {
    while (Block *b = head) {
      head = b->nextFree;
      releaseBlock(c, b);
    }
  }
}

Block *allocBlock(Control *c, size_t size) {
  Block *b = findFree(c, size);
  if (b == nullptr) return nullptr;
  markUsed(b);
  trim(c, b, size);
  return b;
}

void releaseBlock(Control *c, Block *b) {
  if (isPrevFree(b)) {
    Block *p = b->prevPhys;
    removeFree(c, p);
    p->sizeFlags += kHeader + blockSize(b);
    b = p;
  }
  Block *n = nextPhys(b);
  if (isFree(n)) {
    removeFree(c, n);
    b->sizeFlags += kHeader + blockSize(n);
  }
  markFree(b);
  insertFree(c, b);
}

} // namespace

tlsf_pool tlsf_create(void *mem, size_t bytes) {
  char *start = static_cast<char *>(mem);
  char *aligned = reinterpret_cast<char *>(alignUp(reinterpret_cast<uintptr_t>(start)));
  size_t controlSize = alignUp(sizeof(Control));
  if (bytes < size_t(aligned - start) + controlSize + 2 * kHeader + kMinPayload) return nullptr;
  size_t usable = (bytes - size_t(aligned - start) - controlSize) & ~(kAlign - 1);
  size_t payloadSize = usable - 2 * kHeader;
  if (payloadSize >= (size_t(1) << (kFlCount + kFlShift - 1))) return nullptr;
  Control *c = reinterpret_cast<Control *>(aligned);
  memset(c, 0, sizeof(Control));
  Block *b = reinterpret_cast<Block *>(aligned + controlSize);
  b->prevPhys = nullptr;
  b->sizeFlags = payloadSize;
  Block *sentinel = nextPhys(b);
  sentinel->sizeFlags = 0; /* used, size 0: merging stops here */
  markFree(b);
  insertFree(c, b);
  c->first = b;
  return c;
}

void *tlsf_malloc(tlsf_pool pool, size_t bytes) {
  if (bytes >= kMaxAlloc) return nullptr;
  Control *c = static_cast<Control *>(pool);
  size_t size = requestSize(bytes);
  if (size <= kCachedMax) {
    Block *&head = c->cache[size / kAlign - 1];
    if (Block *b = head) {
      head = b->nextFree;
      return payload(b);
    }
  }
  Block *b = allocBlock(c, size);
  if (b == nullptr) {
    flushCaches(c);
    b = allocBlock(c, size);
    if (b == nullptr) return nullptr;
  }
  return payload(b);
}

void tlsf_free(tlsf_pool pool, void *ptr) {
  if (ptr == nullptr) return;
  Control *c = static_cast<Control *>(pool);
  Block *b = fromPayload(ptr);
  size_t size = blockSize(b);
  if (size <= kCachedMax) {
    Block *&head = c->cache[size / kAlign - 1];
    b->nextFree = head;
    head = b;
    return;
  }
  releaseBlock(c, b);
}

void *tlsf_realloc(tlsf_pool pool, void *ptr, size_t bytes) {
  if (ptr == nullptr) return tlsf_malloc(pool, bytes);
  if (bytes >= kMaxAlloc) return nullptr;
  Control *c = static_cast<Control *>(pool);
  Block *b = fromPayload(ptr);
  size_t size = requestSize(bytes);
  size_t current = blockSize(b);
  if (size <= current) return ptr;
  Block *n = nextPhys(b);
  if (isFree(n) && current + kHeader + blockSize(n) >= size) { /* grow in place */
    removeFree(c, n);
    b->sizeFlags += kHeader + blockSize(n);
    markUsed(b);
    trim(c, b, size);
    return ptr;
  }
  void *moved = tlsf_malloc(pool, bytes);
  if (moved == nullptr) return nullptr;
  memcpy(moved, ptr, current);
  tlsf_free(pool, ptr);
  return moved;
}

size_t tlsf_free_bytes(tlsf_pool pool) {
  flushCaches(static_cast<Control *>(pool));
  size_t total = 0;
  for (Block *b = static_cast<Control *>(pool)->first; blockSize(b) != 0; b = nextPhys(b))
    if (isFree(b)) total += blockSize(b);
  return total;
}

namespace {
void *g_poolMemory = nullptr;
tlsf_pool g_pool = nullptr;

/* the pool's block comes from the engine's global allocator */
void *AllocPoolBlock(size_t bytes) {
  if (bytes > UINT32_MAX) return nullptr;
  return BAS::GlobalAllocator().Alloc(uint32_t(bytes));
}
void FreePoolBlock(void *block) { BAS::GlobalAllocator().Free(block); }
} // namespace

bool CreateLuaPool(size_t bytes) {
  if (g_pool != nullptr) return false;
  void *mem = AllocPoolBlock(bytes);
  if (mem == nullptr) return false;
  tlsf_pool pool = tlsf_create(mem, bytes);
  if (pool == nullptr) {
    FreePoolBlock(mem);
    return false;
  }
  g_poolMemory = mem;
  g_pool = pool;
  return true;
}

void ReleaseLuaPool() {
  FreePoolBlock(g_poolMemory);
  g_poolMemory = nullptr;
  g_pool = nullptr;
}

tlsf_pool GetLuaPool() { return g_pool; }

namespace {
LuaPoolCounters *g_counters = nullptr;

#if VL_SCRIPT_POOL_ON_HEAP
/*
** Sanitizer builds: the pool cannot show the address sanitizer what it hands
** out, so each block also lives on the heap, where overflows, uses after
** free and leaks are seen. The pool still carves the same block, so its limit
** and "not enough memory" come exactly where they would without the heap.
*/
struct HeapBlock {
  void *poolBlock;
  void *pad; /* keeps the script's bytes 16-byte aligned */
};
HeapBlock *heapBlockOf(void *block) { return static_cast<HeapBlock *>(block) - 1; }

void *poolAlloc(void *block, size_t osize, size_t nsize) {
  if (nsize == 0) {
    if (block == nullptr) return nullptr;
    tlsf_free(g_pool, heapBlockOf(block)->poolBlock);
    free(heapBlockOf(block));
    return nullptr;
  }
  if (nsize <= osize) { /* the block stays; its tail is no longer the script's */
    ASAN_POISON_MEMORY_REGION(static_cast<char *>(block) + nsize, osize - nsize);
    return block;
  }
  const bool fresh = block == nullptr;
  void *poolBlock = fresh ? tlsf_malloc(g_pool, nsize) : tlsf_realloc(g_pool, heapBlockOf(block)->poolBlock, nsize);
  if (poolBlock == nullptr) return nullptr;
  HeapBlock *moved = static_cast<HeapBlock *>(malloc(sizeof(HeapBlock) + nsize));
  if (moved == nullptr) {
    if (fresh) tlsf_free(g_pool, poolBlock);
    else heapBlockOf(block)->poolBlock = poolBlock; /* the old bytes stay valid; the pool keeps the grown block */
    return nullptr;
  }
  moved->poolBlock = poolBlock;
  if (!fresh) {
    memcpy(moved + 1, block, osize);
    free(heapBlockOf(block));
  }
  return moved + 1;
}
#else
void *poolAlloc(void *block, size_t osize, size_t nsize) {
  if (nsize == 0) {
    tlsf_free(g_pool, block);
    return nullptr;
  }
  if (nsize <= osize) return block;
  if (osize == 0) return tlsf_malloc(g_pool, nsize);
  return tlsf_realloc(g_pool, block, nsize);
}
#endif

void count(LuaPoolCounters &c, size_t osize, size_t nsize) {
  if (nsize > osize) c.allocations++;
  c.bytesInUse += uint32_t(nsize) - uint32_t(osize);
  if (c.bytesInUse > c.peakBytes) c.peakBytes = c.bytesInUse;
}
} // namespace

void SetLuaPoolCounters(LuaPoolCounters *counters) { g_counters = counters; }

uint32_t LuaPoolPlace(const void *block) {
#if VL_SCRIPT_POOL_ON_HEAP
  const void *poolBlock = heapBlockOf(const_cast<void *>(block))->poolBlock;
#else
  const void *poolBlock = block;
#endif
  return uint32_t(static_cast<const char *>(poolBlock) - static_cast<const char *>(g_poolMemory));
}

void *LuaPoolAlloc(void *ud, void *block, size_t osize, size_t nsize) {
  (void)ud;
  void *result = poolAlloc(block, osize, nsize);
  if (g_counters != nullptr && (result != nullptr || nsize == 0)) count(*g_counters, osize, nsize);
  return result;
}
