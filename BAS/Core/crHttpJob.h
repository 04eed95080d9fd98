#pragma once
// The worker thread shared by the HTTP download and post: started afresh on
// every Start, stopped by a cooperative cancel and a join, so a stopped
// transfer never writes into its owner again and no lock is left held.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "BAS/Core/crCriticalSection.h"

namespace BAS {

class HttpJob {
public:
    // Answers whether the transfer succeeded; it watches the cancel flag.
    using Work = std::function<bool(const std::atomic<bool>& bCancel)>;
    // Records the outcome in the owner's fields, under the lock, in the same
    // step as the flags.
    using Settle = std::function<void(bool bSucceeded)>;

    HttpJob() = default;
    ~HttpJob() { Stop(); }
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    // Stops a running transfer, then runs one on a new thread. The owner
    // resets its own fields in prepare, under the lock, before it starts.
    void Start(const std::function<void()>& prepare, Work work, Settle settle);
    // Any thread may stop; afterwards the job is idle (neither running nor failed).
    void Stop();
    bool IsRunning();
    bool HasFailed();

    // Guards the flags and the owner's fields that the worker writes.
    CriticalSection& Lock() { return m_lock; }

private:
    void StopLocked();
    void Run(const Work& work, const Settle& settle);

    CriticalSection m_lock;
    bool m_bRunning = false;
    bool m_bFailed = false;
    // Serialises Start and Stop between threads.
    std::mutex m_control;
    std::thread m_thread;
    std::atomic<bool> m_bCancel{false};
};

} // namespace BAS
