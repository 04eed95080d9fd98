// The script pool and the memory layer: exhaustion, reuse and the growth rules.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "luaTestState.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"

namespace {

// Tests the memory layer from the bottom up: a bare tlsf pool inside a buffer, then the script
// pool beneath a Lua state, then array growth and byte accounting. Comparing the free bytes before
// and after is the main check that nothing stays allocated. The script pool is shared by the whole
// process, so the LuaPool tests release what may be there before creating their own and release
// that at the end. Tests on LuaStateTest leave this to their fixture, which closes the state
// before it releases the pool.
class TlsfTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The pool lives inside this vector, so the vector gets its full size first and must not be
    // resized afterwards.
    m_block.resize(kBytes);
    m_pool = tlsf_create(m_block.data(), kBytes);
    ASSERT_NE(m_pool, nullptr);
    m_initialFree = tlsf_free_bytes(m_pool);
  }
  static constexpr size_t kBytes = 1 << 20;
  std::vector<unsigned char> m_block;
  tlsf_pool m_pool = nullptr;
  size_t m_initialFree = 0;
};

TEST_F(TlsfTest, FreeingEverythingRestoresOneFreeBlock) {
  std::vector<void *> blocks;
  for (size_t size : {1, 16, 17, 100, 255, 256, 1000, 4096, 65536, 3}) {
    void *p = tlsf_malloc(m_pool, size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // Fills all the bytes asked for; a block smaller than promised would have its neighbour's data
    // overwritten.
    memset(p, 0xAB, size);
    blocks.push_back(p);
  }
  // Freeing the even places first means that the odd ones, freed afterwards, meet free neighbours
  // they have to merge with.
  for (size_t i = 0; i < blocks.size(); i += 2) tlsf_free(m_pool, blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) tlsf_free(m_pool, blocks[i]);
  EXPECT_EQ(tlsf_free_bytes(m_pool), m_initialFree);
  // The byte count alone would also match if the memory were still in pieces. The request stays an
  // eighth below the total because TLSF rounds sizes up when it searches, and could refuse the
  // full amount even with one free block.
  EXPECT_NE(tlsf_malloc(m_pool, m_initialFree - m_initialFree / 8), nullptr) << "free blocks must merge again";
}

TEST_F(TlsfTest, ExhaustionAndRefusedSizes) {
  // The pool's own bookkeeping takes part of the buffer, so a block of the full buffer size cannot
  // fit.
  EXPECT_EQ(tlsf_malloc(m_pool, kBytes), nullptr);
  EXPECT_EQ(tlsf_malloc(m_pool, size_t(1) << 30), nullptr);
  std::vector<void *> blocks;
  while (void *p = tlsf_malloc(m_pool, 1000)) blocks.push_back(p);
  // 1048576 bytes hold at most 1048 blocks of 1000, so the bound leaves roughly 160 bytes a block
  // for headers and rounding.
  EXPECT_GT(blocks.size(), 900u);
  tlsf_free(m_pool, blocks.back());
  EXPECT_NE(tlsf_malloc(m_pool, 1000), nullptr) << "a freed block is found again";
  tlsf_free(m_pool, nullptr);
}

TEST_F(TlsfTest, ReallocGrowsInPlaceOrMovesKeepingTheBytes) {
  char *a = static_cast<char *>(tlsf_malloc(m_pool, 100));
  strcpy(a, "payload");
  EXPECT_EQ(tlsf_realloc(m_pool, a, 50), a) << "shrinking never moves";
  EXPECT_EQ(tlsf_realloc(m_pool, a, 5000), a) << "the follower is free: grows in place";
  void *b = tlsf_malloc(m_pool, 100); // now a has a used follower
  // After a successful move the old block belongs to the pool again, so a is only compared as an
  // address from here on.
  char *moved = static_cast<char *>(tlsf_realloc(m_pool, a, 20000));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, a);
  EXPECT_STREQ(moved, "payload");
  EXPECT_EQ(tlsf_realloc(m_pool, moved, kBytes), nullptr);
  EXPECT_STREQ(moved, "payload") << "a failed reallocation keeps the old block";
  tlsf_free(m_pool, moved);
  tlsf_free(m_pool, b);
  // Also shows that the move gave back the block it came from.
  EXPECT_EQ(tlsf_free_bytes(m_pool), m_initialFree);
}

TEST(LuaPool, StateThatCannotOpenLeavesThePoolFree) {
  ReleaseLuaPool();
  // Enough for a pool but too little for a state, so lua_newstate fails and has to return whatever
  // it had taken.
  ASSERT_TRUE(CreateLuaPool(4500));
  size_t before = tlsf_free_bytes(GetLuaPool());
  EXPECT_EQ(lua_newstate(), nullptr);
  EXPECT_EQ(tlsf_free_bytes(GetLuaPool()), before);
  ReleaseLuaPool();
}

TEST(LuaPool, ClosingAStateGivesBackEveryByte) {
  ReleaseLuaPool();
  ASSERT_TRUE(CreateLuaPool(4 << 20));
  size_t before = tlsf_free_bytes(GetLuaPool());
  for (int round = 0; round < 3; round++) {
    lua_State *L = lua_newstate();
    ASSERT_NE(L, nullptr);
    // Leaves a thread on the main stack, a string on that thread's own stack and a userdata in a
    // registry table; lua_close has to free them all without a collection beforehand.
    lua_State *co = lua_newthread(L);
    lua_pushstring(co, "kept by a thread");
    lua_newtable(L);
    void *block = lua_newuserdata(L, 100);
    EXPECT_NE(block, nullptr);
    lua_setfield(L, -2, "userdata");
    lua_setfield(L, LUA_REGISTRYINDEX, "table");
    lua_close(L);
    EXPECT_EQ(tlsf_free_bytes(GetLuaPool()), before) << round;
  }
  ReleaseLuaPool();
}

TEST(LuaPool, AllocationFunctionNeverShrinks) {
  ReleaseLuaPool();
  ASSERT_TRUE(CreateLuaPool(1 << 20));
  // The arguments after the user pointer are block, old size and new size. A null block allocates,
  // a smaller size answers the same block, and a new size of 0 frees it and answers null.
  void *p = LuaPoolAlloc(nullptr, nullptr, 0, 400);
  EXPECT_EQ(LuaPoolAlloc(nullptr, p, 400, 10), p);
  EXPECT_EQ(LuaPoolAlloc(nullptr, p, 10, 0), nullptr);
  ReleaseLuaPool();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The sanitizer build must see inside the pool: one byte past a string's bytes
// and its terminator is outside what the script was given.
TEST_F(LuaStateTest, WritePastAScriptStringIsReportedUnderTheSanitizer) {
  if (!kAddressSanitizer) GTEST_SKIP() << "needs the address sanitizer";
  lua_pushstring(L, "abc");
  char *text = const_cast<char *>(lua_tostring(L, -1));
  // The letters take text[0] to text[2] and the terminator text[3], so text[4] is the first byte
  // outside. EXPECT_DEATH runs the write in a child process, so this one carries on unharmed.
  EXPECT_DEATH(text[4] = 'x', "heap-buffer-overflow");
}

class LuaPoolExhaustion : public LuaStateTest {};

// Kept outside FillPool because that function never returns normally; the test reads the count
// after the error.
int g_stored = 0;

// fills the pool with strings kept in a table until the allocator refuses
static int FillPool(lua_State *L) {
  lua_newtable(L);
  std::string chunk(4000, 'x');
  // Has no exit of its own: the loop ends when one of the Lua calls raises the memory error.
  for (int i = 1;; i++) {
    g_stored = i - 1;
    // Lua stores equal strings only once, so the first three letters count in base 26 to keep them
    // distinct: i = 27 starts with "bba". They repeat after 17576 strings, while 8 MiB holds fewer
    // than 2100 of this length.
    chunk[0] = char('a' + i % 26);
    chunk[1] = char('a' + (i / 26) % 26);
    chunk[2] = char('a' + (i / 676) % 26);
    lua_pushlstring(L, chunk.data(), chunk.size());
    lua_rawseti(L, -2, i);
  }
}

TEST_F(LuaPoolExhaustion, ProtectedCallEndsWithMemoryErrorAndStateStaysUsable) {
  int firstRound = 0;
  for (int round = 0; round < 3; round++) {
    EXPECT_EQ(lua_cpcall(L, FillPool, nullptr), LUA_ERRMEM);
    EXPECT_STREQ(lua_tostring(L, -1), "not enough memory");
    lua_pop(L, 1);
    if (round == 0) firstRound = g_stored;
    // Ninety percent of the first round in whole numbers. The garbage has to be reused almost
    // completely, but not to the last string.
    EXPECT_GE(g_stored * 10, firstRound * 9) << "garbage of the failed call is found again";
    EXPECT_GT(g_stored, 1000);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // LUA_GCCOUNT answers kilobytes. After a full collection the strings are gone and less than 2
    // MiB may remain in use.
    EXPECT_LT(size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024, kPoolBytes / 4);
    lua_pushstring(L, "still works");
    EXPECT_STREQ(lua_tostring(L, -1), "still works");
    lua_pop(L, 1);
  }
}

// A size doubles, but to no less than 4 and no more than the limit: 1 becomes 4, 3 becomes 6 and
// 60 becomes 100. An array already at its limit raises an error with the text passed in.
TEST_F(LuaStateTest, GrowingArraysFollowTheDoublingRule) {
  struct Case {
    int size, limit, grown;
  } cases[] = {{0, 100, 4}, {1, 100, 4}, {3, 100, 6}, {10, 100, 20}, {50, 100, 100}, {60, 100, 100}};
  for (const Case &c : cases) {
    int size = c.size;
    void *block = luaM_growaux_(L, nullptr, &size, sizeof(int), c.limit, "too many");
    EXPECT_EQ(size, c.grown) << c.size;
    // luaM_growaux_ has written the new size back, and the block must be given up with that size
    // for the byte count to be right.
    luaM_freemem(L, block, size * sizeof(int));
  }
  struct Grow {
    static int AtLimit(lua_State *L) {
      int size = 100;
      luaM_growaux_(L, nullptr, &size, sizeof(int), 100, "constant table overflow");
      return 0;
    }
    static int TooBig(lua_State *L) {
      // Doubling gives 2^21 elements of 2^12 bytes, which is 8 GiB. The element limit is not
      // reached, so the error is about the block size and the text "unused" does not appear.
      int size = 1 << 20;
      luaM_growaux_(L, nullptr, &size, 1 << 12, INT32_MAX, "unused");
      return 0;
    }
  };
  ASSERT_EQ(lua_cpcall(L, Grow::AtLimit, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "constant table overflow");
  ASSERT_EQ(lua_cpcall(L, Grow::TooBig, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "memory allocation error: block too big");
}

TEST_F(LuaStateTest, ShrinkingATableKeepsItsBlockButNotItsBytes) {
  lua_newtable(L);
  for (int i = 1; i <= 100; i++) {
    lua_pushnumber(L, i);
    lua_rawseti(L, -2, i);
  }
  Table *t = hvalue(L->top - 1);
  TValue *array = t->array;
  int oldSize = t->sizearray;
  // Storing nil in existing slots does not resize the table; only inserting a new key below makes
  // Lua count the entries again. With 10 numbers left, an array part of 16 is the largest power of
  // two more than half full.
  for (int i = 11; i <= 100; i++) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  size_t before = G(L)->totalbytes;
  lua_pushnumber(L, 1);
  lua_setfield(L, -2, "x"); // the hash part is full: the rehash shrinks the mostly empty array part
  ASSERT_LT(t->sizearray, oldSize);
  ASSERT_GT(t->sizearray, 0);
  EXPECT_EQ(t->array, array) << "a block never shrinks in the pool";
  // The count follows the sizes asked for, so it drops although the block stays where it is.
  EXPECT_LT(G(L)->totalbytes, before);
}

TEST_F(LuaStateTest, ByteCountSplitsIntoKilobytesAndRest) {
  // A total of 5000 bytes, for example, is answered as 4 kilobytes and a rest of 904.
  size_t total = G(L)->totalbytes;
  EXPECT_EQ(size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0)), total);
}

} // namespace
