#pragma once
// What controller input needs of the host: the state of up to four gamepads
// in the record layout games know from the desktop (packet number, button
// bits, triggers, sticks with y up) and their rumble motors. The real
// provider runs on SDL's game-controller API; tests give their own.
#include <cstdint>
#include <memory>

namespace Platform {

struct GamepadState {
    uint32_t uPacketNumber = 0;
    uint16_t uButtons = 0;
    uint8_t uLeftTrigger = 0;
    uint8_t uRightTrigger = 0;
    int16_t iThumbLX = 0;
    int16_t iThumbLY = 0;
    int16_t iThumbRX = 0;
    int16_t iThumbRY = 0;
    bool operator==(const GamepadState&) const = default;
};

// Button bits of GamepadState::uButtons.
inline constexpr uint16_t kPadUp = 0x0001, kPadDown = 0x0002, kPadLeft = 0x0004, kPadRight = 0x0008;
inline constexpr uint16_t kPadStart = 0x0010, kPadBack = 0x0020;
inline constexpr uint16_t kPadLeftThumb = 0x0040, kPadRightThumb = 0x0080;
inline constexpr uint16_t kPadLeftShoulder = 0x0100, kPadRightShoulder = 0x0200;
inline constexpr uint16_t kPadA = 0x1000, kPadB = 0x2000, kPadX = 0x4000, kPadY = 0x8000;

class IControllerProvider {
public:
    virtual ~IControllerProvider() = default;
    // False when no controller answers at the index (0 to 3). The packet
    // number changes whenever the state does.
    virtual bool GetState(uint32_t uIndex, GamepadState& state) = 0;
    // Motor speeds, 0 stops; false when no controller answers.
    virtual bool SetRumble(uint32_t uIndex, uint16_t uLeft, uint16_t uRight) = 0;
};

// Null when the game-controller subsystem did not start.
std::unique_ptr<IControllerProvider> CreateSdlControllerProvider();

} // namespace Platform
