// The Mersenne twister: seeding from the runtime sequence, the untempered
// regeneration (checked against the standard library's MT19937), ranges that
// stay non-negative, and the 2,500-byte saved state.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Core/crRuntimeRand.h"
#include "BAS/Files/psPersistStream.h"

using namespace BAS;

namespace {

// Inverse of the standard MT19937 output tempering.
uint32_t Untemper(uint32_t y)
{
    // Undoes the tempering steps in reverse order. This one and the next are their own inverse,
    // because shifting twice leaves no bits to mix in.
    y ^= y >> 18;
    y ^= (y << 15) & 0xEFC60000u;
    uint32_t x = y;
    // The low seven bits are right from the start and each pass settles seven more, so five passes
    // cover the word. The loop below does the same from the top, eleven bits at a time.
    for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9D2C5680u);
    uint32_t z = x;
    for (int i = 0; i < 3; ++i) z = x ^ (z >> 11);
    return z;
}

// The untempered words the standard MT19937 produces from a given state.
std::vector<uint32_t> StandardWords(const std::vector<uint32_t>& state, int count)
{
    // The standard engine has no call that sets its state words, so they go in through its stream
    // operator as text.
    std::stringstream text;
    for (uint32_t w : state) text << w << ' ';
    text << 624;  // position: the next call regenerates
    std::mt19937 engine;
    text >> engine;
    std::vector<uint32_t> words;
    for (int i = 0; i < count; ++i) words.push_back(Untemper(static_cast<uint32_t>(engine())));
    return words;
}

RCPtr<IBlock> Save(IRandomGenerator& generator)
{
    // Persist serves both directions: a stream created with 1 saves the state, and one created
    // with 0, as in Load, restores it.
    RCPtr<IBlock> block = CreateMemBlock(256);
    generator.Persist(*CreatePersistStream(1, block));
    return block;
}

void Load(IRandomGenerator& generator, const RCPtr<IBlock>& block)
{
    generator.Persist(*CreatePersistStream(0, block));
}

// A saved state with chosen position and first words.
RCPtr<IBlock> CraftedState(int32_t position, std::vector<uint32_t> firstWords)
{
    // Four bytes of position and 624 words of four bytes make 2,500. Words not given stay zero,
    // and there may be at most 624.
    std::vector<uint8_t> bytes(2500);
    std::memcpy(bytes.data(), &position, 4);
    if (!firstWords.empty()) std::memcpy(bytes.data() + 4, firstWords.data(), firstWords.size() * 4);
    RCPtr<IBlock> block = CreateMemBlock(256);
    block->SetSize(2500);
    block->Write(0, bytes.data(), 2500);
    return block;
}

// 0x80000000 has no positive counterpart in 32 bits, so the test that uses this word writes its
// expected results out.
int32_t Abs32(uint32_t w)
{
    const int32_t i = static_cast<int32_t>(w);
    return i < 0 ? -i : i;
}

} // namespace

TEST(RuntimeRand, MatchesTheRuntimeSequence)
{
    RuntimeSrand(1);
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(RuntimeRand(), expected);
    RuntimeSrand(0);
    EXPECT_EQ(RuntimeRand(), 38);
}

TEST(MersenneTwister, SeedWordsComeFirstThenTheStandardRecurrence)
{
    RandomGenMercenneTwister generator;
    generator.Seed(1);
    // A state word is made of two runtime draws, the first in the upper half: 41 * 65536 + 18467.
    EXPECT_EQ(generator.Next(), (41 << 16) + 18467);
    EXPECT_EQ(generator.Next(), (6334 << 16) + 26500);

    // The seeding words, rebuilt from the runtime sequence.
    RuntimeSrand(1);
    std::vector<uint32_t> state(624);
    for (uint32_t& w : state) {
        // Drawn in a statement of its own, because two calls within one expression could run in
        // either order.
        const uint32_t high = static_cast<uint32_t>(RuntimeRand());
        w = (high << 16) + static_cast<uint32_t>(RuntimeRand());
    }
    generator.Seed(1);
    // The first 624 draws are the seed words themselves; only after them does the state
    // regenerate. The 1300 words that follow span more than two regenerations.
    for (int i = 0; i < 624; ++i) ASSERT_EQ(generator.Next(), Abs32(state[i])) << i;
    for (uint32_t w : StandardWords(state, 1300)) ASSERT_EQ(generator.Next(), Abs32(w));
}

TEST(MersenneTwister, NewGeneratorIsSeededWithZero)
{
    auto fresh = CreateRandomGenerator();
    RandomGenMercenneTwister seeded;
    // The other seed first makes sure that Seed(0) replaces the whole state.
    seeded.Seed(123);
    seeded.Seed(0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh->Next(), seeded.Next());
}

TEST(MersenneTwister, DrawsStayNonNegative)
{
    RandomGenMercenneTwister generator;
    // Each draw takes one word, made positive: 0x80000000 gives 0, 0x80000001 gives 0x7FFFFFFF and
    // 0xFFFFFFFF gives 1. The second word goes to Range(0, 10) and the sixth to the wide range,
    // whose width does not fit in a signed 32-bit number.
    Load(generator, CraftedState(0, {0x80000000u, 0x80000000u, 0x80000001u, 0xFFFFFFFFu, 5, 0x80000000u}));
    EXPECT_EQ(generator.Next(), 0);
    const int32_t inRange = generator.Range(0, 10);
    EXPECT_GE(inRange, 0);
    EXPECT_LT(inRange, 10);
    EXPECT_EQ(generator.Next(), 0x7FFFFFFF);
    EXPECT_EQ(generator.Next(), 1);
    EXPECT_EQ(generator.Next(), 5);
    const int32_t wide = generator.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(MersenneTwister, Ranges)
{
    RandomGenMercenneTwister a, b;
    a.Seed(7);
    b.Seed(7);
    // An empty or reversed range returns its lower bound and, like Rand(0), draws nothing. Only
    // Range(0, 1) uses a value, matched by the single b.Next().
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(7, 3), 7);
    EXPECT_EQ(a.Rand(0), 0);
    EXPECT_EQ(a.Range(0, 1), 0);        // draws one value
    b.Next();
    EXPECT_EQ(a.Next(), b.Next());      // nothing else was drawn
    for (int i = 0; i < 1000; ++i) {
        const int32_t expected = b.Next() % 17 - 8;
        EXPECT_EQ(a.Range(-8, 9), expected);
    }
}

TEST(MersenneTwister, SaveAndLoadContinueTheSequence)
{
    RandomGenMercenneTwister original, restored;
    original.Seed(99);
    for (int i = 0; i < 10; ++i) original.Next();
    const RCPtr<IBlock> saved = Save(original);
    ASSERT_EQ(saved->GetSize(), 2500u);
    uint8_t head[8];
    saved->Read(0, head, 8);
    // The position is saved as a byte offset with the low byte first: ten draws of four bytes make
    // 40.
    EXPECT_EQ(std::vector<uint8_t>(head, head + 4), (std::vector<uint8_t>{40, 0, 0, 0}));

    Load(restored, saved);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(restored.Next(), original.Next());
}

TEST(MersenneTwister, CorruptStateIsRefusedAndLeavesTheGenerator)
{
    // A position must be a multiple of 4 from 0 to 2496. The last block holds only 7 bytes, so the
    // words are cut off.
    const struct {
        const char* name;
        RCPtr<IBlock> block;
    } cases[] = {
        {"past the state", CraftedState(2500, {})},
        {"negative", CraftedState(-4, {})},
        {"not a word", CraftedState(6, {})},
        {"truncated", CreateStaticMemBlock(const_cast<char*>("\0\0\0\0abc"), 7)},
    };
    for (const auto& c : cases) {
        RandomGenMercenneTwister generator, reference;
        generator.Seed(5);
        reference.Seed(5);
        EXPECT_THROW(Load(generator, c.block), Persist::Exception) << c.name;
        // 700 draws go past the 624 state words, so even a partly overwritten state would show.
        for (int i = 0; i < 700; ++i) ASSERT_EQ(generator.Next(), reference.Next()) << c.name;
    }
    RandomGenMercenneTwister atEnd;
    Load(atEnd, CraftedState(2496, {}));  // all used: the next draw regenerates
    EXPECT_GE(atEnd.Next(), 0);
}

TEST(MersenneTwister, ProcessWideGenerator)
{
    CreateAsyncRandomGenerator(42);
    RandomGenMercenneTwister reference;
    reference.Seed(42);
    // The reference must draw in step with the shared generator, one value for each call.
    EXPECT_EQ(AsyncRandNext(), reference.Next());
    EXPECT_EQ(AsyncRand(100), reference.Next() % 100);
    EXPECT_EQ(AsyncRandRange(10, 20), 10 + reference.Next() % 10);
    AsyncRandSeed(3);
    reference.Seed(3);
    EXPECT_EQ(AsyncRandNext(), reference.Next());
    DestroyAsyncRandomGenerator();
    EXPECT_EQ(g_AsyncRandomGenerator, nullptr);
}
