#pragma once
// Calls that touch the device but were made on another thread (a script on
// the simulation thread asking for the terrain pack's files): kept in order
// and run on the device thread by the next pre-render. The caller never
// waits for them, so none is awaited under the game lock.
#include <functional>
#include <vector>

#include "BAS/Core/crCriticalSection.h"

namespace GFX {

class DeviceCallQueue {
public:
    void Queue(std::function<void()> fnCall);
    // Runs what was queued before this call began, in order; calls queued
    // meanwhile wait for the next run.
    void RunQueued();
    bool IsEmpty();

private:
    BAS::CriticalSection m_lock;
    std::vector<std::function<void()>> m_calls;
};

} // namespace GFX
