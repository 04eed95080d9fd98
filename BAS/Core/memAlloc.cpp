// The process-wide allocator and the global operators that route through it.
// The operators live in this file on purpose: whatever uses the allocator
// pulls this object out of the static library, and with it the operators, so
// no program ends up mixing the runtime's operators with ours.
#include "BAS/Core/memAlloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "BAS/Core/memDbgAlloc.h"

#if VL_CHECK_DELETE_KIND
#include <sanitizer/common_interface_defs.h>
#endif

namespace BAS {

namespace {

std::atomic<IAllocator*> g_pAllocator{nullptr};
std::atomic<bool> g_bCrashed{false};

IAllocator& InstalledAllocator()
{
    IAllocator* pAllocator = g_pAllocator.load(std::memory_order_acquire);
    if (pAllocator)
        return *pAllocator;
    InitGlobalAllocator();
    return *g_pAllocator.load(std::memory_order_acquire);
}

void ExitReport()
{
    IAllocator* pAllocator = g_pAllocator.load(std::memory_order_acquire);
    if (!pAllocator || IsProcessCrashed())
        return;
    if (auto* pDebug = dynamic_cast<CDbgAllocator*>(pAllocator))
        pDebug->MarkLeakWindowEnd();
    pAllocator->ReportLeaks();
}

// The first static initialiser of the program: it installs the allocator
// before anything else needs memory and queues the exit report.
struct Bootstrap {
    Bootstrap()
    {
        InitGlobalAllocator();
        std::atexit(ExitReport);
    }
};
[[gnu::init_priority(101)]] Bootstrap g_bootstrap;

} // namespace

void* CStdAllocator::Alloc(uint32_t uSize)
{
    return std::malloc(uSize);
}

void CStdAllocator::Free(void* p)
{
    std::free(p);
}

IAllocator* GetStdAllocator()
{
    alignas(CStdAllocator) static unsigned char storage[sizeof(CStdAllocator)];
    static CStdAllocator* const pAllocator = new (storage) CStdAllocator;
    return pAllocator;
}

void InitGlobalAllocator()
{
    IAllocator* pExpected = nullptr;
    g_pAllocator.compare_exchange_strong(pExpected, GetStdAllocator(), std::memory_order_acq_rel);
    // A debug allocator counts leaks from here on.
    if (auto* pDebug = dynamic_cast<CDbgAllocator*>(g_pAllocator.load(std::memory_order_acquire)))
        pDebug->MarkLeakWindowStart();
}

IAllocator& GlobalAllocator()
{
    return InstalledAllocator();
}

void* AllocateOrThrow(IAllocator& allocator, std::size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    void* p = allocator.Alloc(size == 0 ? 1 : static_cast<uint32_t>(size));
    if (!p)
        throw std::bad_alloc();
    return p;
}

void MarkProcessCrashed()
{
    g_bCrashed.store(true, std::memory_order_release);
}

bool IsProcessCrashed()
{
    return g_bCrashed.load(std::memory_order_acquire);
}

} // namespace BAS

// Every replaceable form is replaced, sized and nothrow ones included: a
// form left to the runtime would free our blocks through its own heap, which
// the address sanitizer reports as a mismatch. The aligned forms stay with
// the runtime, which pairs them with each other.

namespace {

enum class NewKind : uint32_t { Scalar, Array };

#if VL_CHECK_DELETE_KIND
// Sanitizer builds: once both forms go through the allocator the heap cannot
// tell new from new[], so each block carries its form in front of it and a
// delete of the other form is reported, as the plain heap's checks would.
struct alignas(16) NewHeader {
    uint32_t uMark;
};
constexpr uint32_t kMarks[] = {0x5CA1A2ED, 0xA22A7ED5};
constexpr uint32_t kFreedMark = 0xF2EED0FF;
const char* const kForms[] = {"operator new", "operator new []"};
const char* const kDeletes[] = {"operator delete", "operator delete []"};

void* New(std::size_t size, NewKind kind)
{
    auto* pHeader = static_cast<NewHeader*>(BAS::AllocateOrThrow(BAS::GlobalAllocator(), size + sizeof(NewHeader)));
    pHeader->uMark = kMarks[static_cast<int>(kind)];
    return pHeader + 1;
}

void Delete(void* p, NewKind kind)
{
    if (!p)
        return;
    NewHeader* pHeader = static_cast<NewHeader*>(p) - 1;
    const int iKind = static_cast<int>(kind);
    if (pHeader->uMark != kMarks[iKind]) {
        const char* szMade = pHeader->uMark == kMarks[1 - iKind] ? kForms[1 - iKind] : "no operator new (freed twice, or never made so)";
        std::fprintf(stderr, "ERROR: engine allocator: alloc-dealloc-mismatch (%s vs %s) at %p\n", szMade, kDeletes[iKind], p);
        __sanitizer_print_stack_trace();
        std::abort();
    }
    pHeader->uMark = kFreedMark;
    BAS::GlobalAllocator().Free(pHeader);
}
#else
void* New(std::size_t size, NewKind)
{
    return BAS::AllocateOrThrow(BAS::GlobalAllocator(), size);
}

void Delete(void* p, NewKind)
{
    BAS::GlobalAllocator().Free(p);
}
#endif

void* NewOrNull(std::size_t size, NewKind kind) noexcept
{
    try {
        return New(size, kind);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size) { return New(size, NewKind::Scalar); }
void* operator new[](std::size_t size) { return New(size, NewKind::Array); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewOrNull(size, NewKind::Scalar); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewOrNull(size, NewKind::Array); }
void operator delete(void* p) noexcept { Delete(p, NewKind::Scalar); }
void operator delete[](void* p) noexcept { Delete(p, NewKind::Array); }
void operator delete(void* p, std::size_t) noexcept { Delete(p, NewKind::Scalar); }
void operator delete[](void* p, std::size_t) noexcept { Delete(p, NewKind::Array); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Delete(p, NewKind::Scalar); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Delete(p, NewKind::Array); }
