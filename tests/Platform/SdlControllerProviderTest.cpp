/*
 * Drives the SDL controller provider with a virtual gamepad made by SDL and reads the result
 * through GetState. The test sets buttons and axes through its own joystick handle, while the
 * provider opens the same device for itself. It follows one gamepad from absent to attached,
 * changed and detached, so the steps cannot be reordered.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Platform/Controller/ControllerProvider.h"

namespace {

// An SDL virtual gamepad stands in for a real one.
TEST(SdlControllerProvider, MapsAVirtualGamepadToTheStateRecord)
{
    std::unique_ptr<Platform::IControllerProvider> pProvider = Platform::CreateSdlControllerProvider();
    if (!pProvider)
        GTEST_SKIP() << "the game-controller subsystem did not start";
    Platform::GamepadState state;
    // Nothing is attached yet, so the test counts on a machine without a gamepad of its own.
    EXPECT_FALSE(pProvider->GetState(0, state));

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full count of axes and buttons, every SDL_CONTROLLER code used below is a valid
    // index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int iDevice = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(iDevice, 0) << SDL_GetError();
    SDL_Joystick* pJoystick = SDL_JoystickOpen(iDevice);
    ASSERT_NE(pJoystick, nullptr);
    SDL_JoystickSetVirtualButton(pJoystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pJoystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(pJoystick, SDL_CONTROLLER_AXIS_LEFTX, 12000);
    SDL_JoystickSetVirtualAxis(pJoystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);

    // The first read opens the gamepad; the next one sees the values set.
    ASSERT_TRUE(pProvider->GetState(0, state));
    ASSERT_TRUE(pProvider->GetState(0, state));
    EXPECT_EQ(state.uButtons, Platform::kPadA | Platform::kPadLeft);
    EXPECT_EQ(state.iThumbLX, 12000);
    // The sign is turned round, and -(-32768) = 32768 does not fit 16 bits, so it has to stop at
    // 32767.
    EXPECT_EQ(state.iThumbLY, 32767); // SDL's up is the record's up
    EXPECT_EQ(state.uRightTrigger, 255);
    EXPECT_EQ(state.uLeftTrigger, 0);
    // The packet number stays while the state is the same and moves once button A is let go.
    uint32_t uPacket = state.uPacketNumber;
    ASSERT_TRUE(pProvider->GetState(0, state));
    EXPECT_EQ(state.uPacketNumber, uPacket);
    SDL_JoystickSetVirtualButton(pJoystick, SDL_CONTROLLER_BUTTON_A, 0);
    ASSERT_TRUE(pProvider->GetState(0, state));
    EXPECT_NE(state.uPacketNumber, uPacket);
    EXPECT_FALSE(pProvider->GetState(1, state));

    SDL_JoystickClose(pJoystick);
    SDL_JoystickDetachVirtual(iDevice);
    // A gamepad that was open in the provider has to read as absent once it is detached.
    EXPECT_FALSE(pProvider->GetState(0, state));
}

} // namespace
