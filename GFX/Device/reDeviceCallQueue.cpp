/*
 * Holds the lock only while calls are moved in or out, never while one runs, so a queued call may
 * itself use Queue.
 */
#include "GFX/Device/reDeviceCallQueue.h"

namespace GFX {

void DeviceCallQueue::Queue(std::function<void()> fnCall)
{
    BAS::ScopedLock lock(&m_lock);
    m_calls.push_back(std::move(fnCall));
}

void DeviceCallQueue::RunQueued()
{
    std::vector<std::function<void()>> calls;
    {
        BAS::ScopedLock lock(&m_lock);
        calls.swap(m_calls);
    }
    for (const std::function<void()>& fnCall : calls) fnCall();
}

bool DeviceCallQueue::IsEmpty()
{
    BAS::ScopedLock lock(&m_lock);
    // Already true while RunQueued is still working through its batch.
    return m_calls.empty();
}

} // namespace GFX
