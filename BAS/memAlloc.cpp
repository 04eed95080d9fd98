// The process-wide allocator and the global operators that route through it.
// The operators live in this file on purpose: whatever uses the allocator
// pulls this object out of the static library, and with it the operators, so
// no program ends up mixing the runtime's operators with ours.
#include "BAS/memAlloc.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "BAS/memDbgAlloc.h"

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

void* operator new(std::size_t size)
{
    return BAS::AllocateOrThrow(BAS::GlobalAllocator(), size);
}

void* operator new[](std::size_t size)
{
    return BAS::AllocateOrThrow(BAS::GlobalAllocator(), size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return BAS::AllocateOrThrow(BAS::GlobalAllocator(), size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    BAS::GlobalAllocator().Free(p);
}

void operator delete[](void* p) noexcept
{
    BAS::GlobalAllocator().Free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    BAS::GlobalAllocator().Free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    BAS::GlobalAllocator().Free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    BAS::GlobalAllocator().Free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    BAS::GlobalAllocator().Free(p);
}
