#pragma once
// Stands in for a Win32 critical section: a lock the owning thread may enter
// again, as the file layer relies on (a block destructor may call back into
// a file system while the global lock is held).
#include <mutex>

namespace Platform {

class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace Platform
