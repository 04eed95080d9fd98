/*
 * Tests SoundPool over a buffer the caller hands to Reset: blocks stay inside it, freed neighbours
 * merge, and a pool without usable memory still serves requests.
 */
#include "Platform/FSound/SoundPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(SoundPool, FreedNeighboursJoinAndTheEndIsRespected)
{
    alignas(16) static unsigned char s_memory[1024];
    SoundPool pool;
    pool.Reset(s_memory, sizeof s_memory);
    void* a = pool.Allocate(200);
    void* b = pool.Allocate(200);
    void* c = pool.Allocate(200);
    ASSERT_TRUE(a && b && c);
    for (void* p : {a, b, c}) {
        EXPECT_GE(static_cast<unsigned char*>(p), s_memory);
        EXPECT_LE(static_cast<unsigned char*>(p) + 200, s_memory + sizeof s_memory);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    }
    std::memset(a, 1, 200);
    std::memset(b, 2, 200);
    std::memset(c, 3, 200);
    // Three blocks of 200 leave at most 1024 - 600 = 424 bytes.
    EXPECT_EQ(pool.Allocate(500), nullptr) << "not enough left";
    pool.Free(a);
    pool.Free(b);
    // Neither freed block holds 400 bytes alone, so this succeeds at the old address only if they
    // were joined.
    void* ab = pool.Allocate(400);
    EXPECT_EQ(ab, a) << "the two freed blocks serve as one";
    EXPECT_EQ(static_cast<unsigned char*>(c)[199], 3) << "the block after is untouched";
    pool.Free(ab);
    pool.Free(c);
    EXPECT_NE(pool.Allocate(900), nullptr) << "everything joined again";
}

TEST(SoundPool, WithoutMemoryTheHeapServes)
{
    SoundPool pool;
    for (size_t uTooSmall : {size_t{0}, size_t{8}}) {
        alignas(16) unsigned char memory[16];
        pool.Reset(uTooSmall ? memory : nullptr, uTooSmall);
        // 1 MiB is far beyond the 16-byte buffer, so the block can only come from elsewhere, and
        // Free has to accept it too.
        void* p = pool.Allocate(1 << 20);
        ASSERT_NE(p, nullptr);
        pool.Free(p);
    }
}

} // namespace
