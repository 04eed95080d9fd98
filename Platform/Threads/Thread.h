#pragma once
// A joinable thread with a stack of a chosen size, which std::thread cannot
// set.
#include <cstddef>
#include <pthread.h>

namespace Platform {

class Thread {
public:
    using Body = void (*)(void* pContext);

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread could not be made, or one runs already.
    bool Start(size_t uStackBytes, Body pfnBody, void* pContext);
    // Waits without a time-out; nothing to wait for is no error.
    void Join();
    bool IsStarted() const { return m_bStarted; }

private:
    pthread_t m_thread{};
    bool m_bStarted = false;
};

} // namespace Platform
