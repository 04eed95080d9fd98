#include "BAS/Core/memAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

namespace {

// Answers null for every request, as an exhausted heap does.
struct ExhaustedAllocator : BAS::CStdAllocator {
    void* Alloc(uint32_t) override { return nullptr; }
};

// Records the size it was asked for.
struct RecordingAllocator : BAS::CStdAllocator {
    void* Alloc(uint32_t uSize) override
    {
        m_uAsked = uSize;
        return BAS::CStdAllocator::Alloc(uSize);
    }
    uint32_t m_uAsked = 0;
};

TEST(Allocator, StandardAllocatorIsInstalledAndKeepsNoBooks)
{
    BAS::IAllocator& allocator = BAS::GlobalAllocator();
    EXPECT_EQ(&allocator, BAS::GetStdAllocator());
    EXPECT_EQ(allocator.CurrentBytes(), 0u);
    EXPECT_TRUE(allocator.CheckAll());
    void* p = allocator.Alloc(16);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allocator.CheckBlock(p));
    allocator.Free(p);
    allocator.Free(nullptr);
}

TEST(Allocator, FailuresThrowBadAllocWhileAllocItselfAnswersNull)
{
    ExhaustedAllocator exhausted;
    EXPECT_EQ(exhausted.Alloc(8), nullptr);
    EXPECT_THROW(BAS::AllocateOrThrow(exhausted, 8), std::bad_alloc);

    // Sizes the 32-bit interface cannot express never reach it truncated.
    RecordingAllocator recording;
    const std::size_t tooLarge = std::size_t(std::numeric_limits<uint32_t>::max()) + 2;
    EXPECT_THROW(BAS::AllocateOrThrow(recording, tooLarge), std::bad_alloc);
    EXPECT_EQ(recording.m_uAsked, 0u);
}

TEST(Allocator, ZeroSizedRequestsYieldDistinctBlocks)
{
    RecordingAllocator recording;
    void* a = BAS::AllocateOrThrow(recording, 0);
    void* b = BAS::AllocateOrThrow(recording, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    recording.Free(a);
    recording.Free(b);
}

TEST(Allocator, GlobalOperatorsThrowOrAnswerNullByForm)
{
    const std::size_t tooLarge = std::size_t(std::numeric_limits<uint32_t>::max()) + 2;
    EXPECT_THROW(::operator delete(::operator new(tooLarge)), std::bad_alloc);
    EXPECT_THROW(::operator delete[](::operator new[](tooLarge)), std::bad_alloc);
    EXPECT_EQ(::operator new(tooLarge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](tooLarge, std::nothrow), nullptr);

    int* p = new int[4]{1, 2, 3, 4};
    EXPECT_EQ(p[3], 4);
    delete[] p;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The sanitizer build must still see a delete of the other form, although
// both forms go through the engine's allocator.
TEST(AllocatorDeathTest, DeleteOfTheOtherFormIsReportedUnderTheSanitizer)
{
    if (!kAddressSanitizer)
        GTEST_SKIP() << "needs the address sanitizer";
    // Through a volatile pointer, so the compiler cannot pair or drop the calls.
    EXPECT_DEATH(
        {
            int* volatile p = new int[4];
            delete p;
        },
        "alloc-dealloc-mismatch \\(operator new \\[\\] vs operator delete\\)");
    EXPECT_DEATH(
        {
            int* volatile p = new int;
            delete[] p;
        },
        "alloc-dealloc-mismatch \\(operator new vs operator delete \\[\\]\\)");
    int* volatile pArray = new int[4];
    delete[] pArray;
}
