#include "BAS/Files/fsRefCounted.h"

#include <atomic>

namespace BAS {

namespace {

// Atomic because a reader thread may release its last block while the main
// thread installs or removes the lock.
std::atomic<CriticalSection*> g_pGlobalFSLock{nullptr};

} // namespace

CriticalSection* GetGlobalFSLock() noexcept
{
    return g_pGlobalFSLock.load(std::memory_order_acquire);
}

void SetGlobalFSLock(CriticalSection* pLock) noexcept
{
    g_pGlobalFSLock.store(pLock, std::memory_order_release);
}

int32_t CFSRefCounted::AddRef()
{
    ScopedLock lock(GetGlobalFSLock());
    return ++m_iRefCount;
}

int32_t CFSRefCounted::Release()
{
    // The lock is held through the destructor, which may close handles or
    // write back folders.
    ScopedLock lock(GetGlobalFSLock());
    if (--m_iRefCount != 0)
        return m_iRefCount;
    delete this;
    return 0;
}

} // namespace BAS
