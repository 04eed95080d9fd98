#pragma once
// Every holder of default-pool resources: released before a device reset,
// restored after it in the passes it asks for. The device's list of them and
// its two lists of plain callbacks are process-wide.
#include <cstdint>
#include <vector>

namespace GFX {

// Restore passes a restorer asks for.
inline constexpr uint32_t kRestorePass1 = 0x1;
inline constexpr uint32_t kRestorePass2 = 0x2;

class DeviceLostRestorer {
public:
    // Joins the restorer list.
    explicit DeviceLostRestorer(uint32_t uRestorePasses);
    virtual ~DeviceLostRestorer();
    DeviceLostRestorer(const DeviceLostRestorer&) = delete;
    DeviceLostRestorer& operator=(const DeviceLostRestorer&) = delete;

    // Releases every default-pool resource.
    virtual void OnDeviceLost() = 0;
    // Recreates them; true on success.
    virtual bool OnDeviceReset(int32_t iPass) = 0;

    uint32_t m_uRestorePasses;
};

using DeviceLostCallback = void (*)();
using DeviceResetCallback = bool (*)();

// The restorers in the order they joined, and the two callback lists.
std::vector<DeviceLostRestorer*>& Restorers();
std::vector<DeviceLostCallback>& DeviceLostCallbacks();
std::vector<DeviceResetCallback>& DeviceResetCallbacks();

} // namespace GFX
