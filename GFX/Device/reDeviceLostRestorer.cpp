/*
 * Keeps the process-wide lists of restorers and device callbacks; a restorer enters its list on
 * construction and leaves it on destruction.
 */
#include "GFX/Device/reDeviceLostRestorer.h"

#include <algorithm>

namespace GFX {

std::vector<DeviceLostRestorer*>& Restorers()
{
    // Created on first use, so restorers that are globals can register whatever the initialisation
    // order.
    static std::vector<DeviceLostRestorer*> s_restorers;
    return s_restorers;
}

std::vector<DeviceLostCallback>& DeviceLostCallbacks()
{
    static std::vector<DeviceLostCallback> s_callbacks;
    return s_callbacks;
}

std::vector<DeviceResetCallback>& DeviceResetCallbacks()
{
    static std::vector<DeviceResetCallback> s_callbacks;
    return s_callbacks;
}

DeviceLostRestorer::DeviceLostRestorer(uint32_t uRestorePasses) : m_uRestorePasses(uRestorePasses)
{
    Restorers().push_back(this);
}

DeviceLostRestorer::~DeviceLostRestorer()
{
    std::vector<DeviceLostRestorer*>& list = Restorers();
    // Keeps the others' order, but shifts entries, so no restorer may be destroyed while the list
    // is being iterated.
    if (!list.empty()) list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace GFX
