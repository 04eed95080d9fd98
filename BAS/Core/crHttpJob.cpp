/*
 * Runs one transfer at a time on its own thread and publishes the outcome under a lock. One mutex
 * orders Start and Stop, while a second lock covers the flags shared with the worker.
 */
#include "BAS/Core/crHttpJob.h"

namespace BAS {

void HttpJob::Start(const std::function<void()>& prepare, Work work, Settle settle)
{
    std::lock_guard<std::mutex> control(m_control);
    StopLocked();
    {
        ScopedLock lock(&m_lock);
        m_bRunning = true;
        m_bFailed = false;
        prepare();
    }
    // Cleared only after the old worker has been joined, which might otherwise miss its cancel.
    m_bCancel.store(false, std::memory_order_release);
    m_thread = std::thread(&HttpJob::Run, this, std::move(work), std::move(settle));
}

void HttpJob::Run(const Work& work, const Settle& settle)
{
    bool bSucceeded = work(m_bCancel);
    ScopedLock lock(&m_lock);
    // A stopped transfer leaves the outcome Stop has set.
    if (m_bCancel.load(std::memory_order_acquire))
        return;
    settle(bSucceeded);
    m_bRunning = false;
    m_bFailed = !bSucceeded;
}

void HttpJob::Stop()
{
    std::lock_guard<std::mutex> control(m_control);
    StopLocked();
}

void HttpJob::StopLocked()
{
    {
        ScopedLock lock(&m_lock);
        // Raised under the lock, so the worker has either settled already or will see it.
        m_bCancel.store(true, std::memory_order_release);
        m_bRunning = false;
        m_bFailed = false;
    }
    // Joined without the lock, which the worker needs in order to finish.
    if (m_thread.joinable())
        m_thread.join();
}

bool HttpJob::IsRunning()
{
    ScopedLock lock(&m_lock);
    return m_bRunning;
}

bool HttpJob::HasFailed()
{
    ScopedLock lock(&m_lock);
    return m_bFailed;
}

} // namespace BAS
