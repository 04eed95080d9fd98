// Gamepads on SDL's game-controller API. The four slots are filled with the
// controllers SDL knows, in its order, and refilled as they come and go.
// SDL has no packet number: one is counted up whenever a slot's state
// differs from the last one read.
#include <SDL2/SDL.h>

#include <array>
#include <mutex>

#include "Platform/Controller/ControllerProvider.h"

namespace Platform {
namespace {

constexpr uint32_t kSlots = 4;

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t uBit;
};

constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kPadA},
    {SDL_CONTROLLER_BUTTON_B, kPadB},
    {SDL_CONTROLLER_BUTTON_X, kPadX},
    {SDL_CONTROLLER_BUTTON_Y, kPadY},
};

// SDL's triggers run 0 to 32767.
uint8_t TriggerByte(Sint16 iAxis)
{
    return static_cast<uint8_t>(iAxis <= 0 ? 0 : iAxis * 255 / 32767);
}

// SDL's y grows downwards; the record's grows upwards. -1 - y maps the whole
// 16-bit range onto itself.
int16_t Upwards(Sint16 iAxis)
{
    return static_cast<int16_t>(-1 - iAxis);
}

class SdlControllerProvider final : public IControllerProvider {
public:
    ~SdlControllerProvider() override
    {
        for (Slot& slot : m_slots) {
            if (slot.pController)
                SDL_GameControllerClose(slot.pController);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool GetState(uint32_t uIndex, GamepadState& state) override
    {
        if (uIndex >= kSlots)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        SDL_GameControllerUpdate();
        SDL_GameController* pController = Attached(uIndex);
        if (!pController)
            return false;
        GamepadState now;
        for (const ButtonBit& entry : kButtons) {
            if (SDL_GameControllerGetButton(pController, entry.button))
                now.uButtons |= entry.uBit;
        }
        now.uLeftTrigger = TriggerByte(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        now.uRightTrigger = TriggerByte(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        now.iThumbLX = SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTX);
        now.iThumbLY = Upwards(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTY));
        now.iThumbRX = SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_RIGHTX);
        now.iThumbRY = Upwards(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_RIGHTY));
        Slot& slot = m_slots[uIndex];
        now.uPacketNumber = slot.last.uPacketNumber;
        if (!(now == slot.last))
            ++now.uPacketNumber;
        slot.last = now;
        state = now;
        return true;
    }

    bool SetRumble(uint32_t uIndex, uint16_t uLeft, uint16_t uRight) override
    {
        if (uIndex >= kSlots)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        SDL_GameController* pController = Attached(uIndex);
        // The speeds hold until changed, so the duration is the longest SDL takes.
        return pController && SDL_GameControllerRumble(pController, uLeft, uRight, SDL_HAPTIC_INFINITY) == 0;
    }

private:
    struct Slot {
        SDL_GameController* pController = nullptr;
        GamepadState last;
    };

    // The slot's controller, opening the next free one SDL knows when the
    // slot is empty or its controller went away.
    SDL_GameController* Attached(uint32_t uIndex)
    {
        Slot& slot = m_slots[uIndex];
        if (slot.pController && SDL_GameControllerGetAttached(slot.pController))
            return slot.pController;
        if (slot.pController)
            SDL_GameControllerClose(slot.pController);
        slot = Slot{};
        for (int iDevice = 0; iDevice < SDL_NumJoysticks(); ++iDevice) {
            if (!SDL_IsGameController(iDevice) || IsOpen(SDL_JoystickGetDeviceInstanceID(iDevice)))
                continue;
            slot.pController = SDL_GameControllerOpen(iDevice);
            break;
        }
        return slot.pController;
    }

    bool IsOpen(SDL_JoystickID id) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.pController && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.pController)) == id)
                return true;
        }
        return false;
    }

    std::mutex m_mutex;
    std::array<Slot, kSlots> m_slots;
};

} // namespace

std::unique_ptr<IControllerProvider> CreateSdlControllerProvider()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    return std::make_unique<SdlControllerProvider>();
}

} // namespace Platform
