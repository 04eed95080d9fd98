#pragma once
// The engine's critical section and the scoped lock that leaves it on every
// way out of a scope, exceptions included.
#include "Platform/Threads/CriticalSection.h"

namespace BAS {

using CriticalSection = Platform::CriticalSection;

// Holds a critical section for the lifetime of the scope; a null pointer is
// skipped, so callers can pass a lock that may not exist yet.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection* pLock) : m_pLock(pLock)
    {
        if (m_pLock)
            m_pLock->Enter();
    }
    ~ScopedLock()
    {
        if (m_pLock)
            m_pLock->Leave();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection* m_pLock;
};

} // namespace BAS
