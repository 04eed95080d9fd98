/*
 * Runs the XInput script functions against a real service whose controllers are played by the
 * test. The test writes pad states into a shared record, the provider hands them to the service,
 * and the Lua calls read them back from the service as text. Rumble goes the other way, from the
 * script through the service into the same record. Both sides take the record's mutex for each
 * access. The service is a global that a test starts itself, so each case can choose between no
 * service, a service without a provider and a working one.
 */
#include "TOK/Script/luaXInputLib.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaPointLib.h"

namespace {

// Controllers whose states the test sets; every read answers them.
class ScriptedControllers : public Platform::IControllerProvider {
public:
    // Kept apart from the provider because the service owns that object; the test reaches the
    // states and the recorded rumble through this record.
    struct Shared {
        std::mutex mutex;
        bool abConnected[4] = {};
        Platform::GamepadState states[4];
        std::vector<std::pair<uint16_t, uint16_t>> rumble;
    };

    explicit ScriptedControllers(Shared& shared) : m_shared(shared) {}

    bool GetState(uint32_t uIndex, Platform::GamepadState& state) override
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        // The state is filled in even for an unconnected controller, and the result alone tells
        // the two apart. uIndex must be below 4, the size of both arrays.
        state = m_shared.states[uIndex];
        return m_shared.abConnected[uIndex];
    }

    bool SetRumble(uint32_t, uint16_t uLeft, uint16_t uRight) override
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        // The controller's index is not recorded, so tests can check the speeds and their order
        // but not which pad they went to.
        m_shared.rumble.emplace_back(uLeft, uRight);
        return true;
    }

private:
    Shared& m_shared;
};

// The library over a service with no controller thread: the test feeds the
// service's state through the provider and waits for nothing, since it
// reads only what Update and the current record give.
class XInputLib : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        // Thumb positions reach the script as points, and the checks call their x, y and IsValidZ
        // methods.
        OpenPointLib(L);
        RegisterXInputLib(L);
    }

    void TearDown() override
    {
        // Null in the test that starts no service. Done comes before the pointer is dropped, and
        // clearing the global lets that test find no service whatever ran before it.
        if (g_pXInput)
            g_pXInput->Done();
        g_pXInput = nullptr;
        ConsoleCapture::TearDown();
    }

    void StartService(bool bSubsystem)
    {
        // The factory refers to this fixture and its m_shared, so the service must be finished
        // before the fixture is destroyed. Returning null models a machine without the controller
        // runtime.
        g_pXInput = BAS::CreateXInput([this, bSubsystem]() -> std::unique_ptr<Platform::IControllerProvider> {
            if (!bSubsystem)
                return nullptr;
            return std::make_unique<ScriptedControllers>(m_shared);
        });
        g_pXInput->Init();
    }

    // The script expression's value as text.
    std::string Eval(const std::string& strExpression)
    {
        // In Lua tostring fails when it is given no value at all, so calls that may return nothing
        // are wrapped in select('#', ...) by the tests.
        Run("__result = tostring(" + strExpression + ")");
        return Global("__result");
    }

    ScriptedControllers::Shared m_shared;
};

TEST_F(XInputLib, WithoutTheServiceOnlyIsEnabledAndMaxControllersAnswer)
{
    EXPECT_EQ(Eval("XInput.IsEnabled()"), "false");
    EXPECT_EQ(Eval("XInput.MaxControllers()"), "0");
    EXPECT_EQ(Eval("XInput.IsControllerConnected(0)"), "false");
    // Without a service there are no results at all, whereas a service without a provider gives
    // two nils.
    EXPECT_EQ(Eval("select('#', XInput.__GetState(0))"), "0");
    Run("XInput.SetRumble(0, 1, 1)");
}

TEST_F(XInputLib, WithoutControllerRuntimeTheStatesAreNil)
{
    StartService(false);
    EXPECT_EQ(Eval("XInput.IsEnabled()"), "true");
    EXPECT_EQ(Eval("XInput.MaxControllers()"), "0");
    EXPECT_EQ(Eval("XInput.IsControllerConnected(0)"), "false");
    Run("__a, __b = XInput.__GetState(0); __n = select('#', XInput.__GetState(0))");
    EXPECT_EQ(Global("__a"), "nil");
    EXPECT_EQ(Global("__b"), "nil");
    EXPECT_EQ(Global("__n"), "2");
}

TEST_F(XInputLib, StateTablesCarryPressedButtonsTriggersAndThumbs)
{
    StartService(true);
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.abConnected[1] = true;
    }
    EXPECT_EQ(Eval("XInput.MaxControllers()"), "4");
    EXPECT_EQ(Eval("XInput.IsControllerConnected(1)"), "true");
    EXPECT_EQ(Eval("XInput.IsControllerConnected(2)"), "false");
    Run("__frame, __now = XInput.__GetState(1)");
    // A button that is not pressed is missing from the table rather than stored as false.
    EXPECT_EQ(Eval("__frame.A"), "nil");
    EXPECT_EQ(Eval("__now.LeftThumb:x() .. ',' .. __now.LeftThumb:y()"), "0,0");
    EXPECT_EQ(Eval("__now.LeftThumb:IsValidZ()"), "false");
    EXPECT_EQ(Eval("__now.RightTrigger"), "0");
    // Controllers are numbered 0 to 3, so 4 is the first index out of range.
    Run("__a, __b = XInput.__GetState(4)");
    EXPECT_EQ(Global("__a"), "nil");
}

TEST_F(XInputLib, ButtonTappedBetweenTwoCallsShowsInTheSnapshotOnly)
{
    StartService(true);
    // Opens the interval: the next __GetState reports what happened after this call.
    Run("XInput.__GetState(0)");
    auto setState = [&](uint32_t uPacket, uint16_t uButtons, int16_t iLeftX) {
        // One lock covers all the fields, so the provider cannot return a state that is half old
        // and half new.
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.abConnected[0] = true;
        m_shared.states[0].uPacketNumber = uPacket;
        m_shared.states[0].uButtons = uButtons;
        m_shared.states[0].iThumbLX = iLeftX;
        m_shared.states[0].uRightTrigger = 200;
    };
    setState(1, Platform::kPadA | Platform::kPadStart, -20000);
    // Waits until the service has seen the press; writing the release at once could overwrite it
    // unread, and the tap would be lost.
    while (!g_pXInput->IsButtonDown(0, Platform::kPadA))
        std::this_thread::yield();
    setState(2, 0, 0);
    while (g_pXInput->IsButtonDown(0, Platform::kPadA))
        std::this_thread::yield();
    Run("__frame, __now = XInput.__GetState(0)");
    // The snapshot joins both packets: the number is that of the latest, 2, while the buttons and
    // the thumb's -20000 come from packet 1. The second table holds just the current state.
    EXPECT_EQ(Eval("__frame.packetId"), "2");
    EXPECT_EQ(Eval("__frame.A"), "true");
    EXPECT_EQ(Eval("__frame.Start"), "true");
    EXPECT_EQ(Eval("__frame.B"), "nil");
    EXPECT_EQ(Eval("__frame.LeftThumb:x()"), "-20000");
    EXPECT_EQ(Eval("__frame.RightTrigger"), "200");
    EXPECT_EQ(Eval("__now.A"), "nil");
    EXPECT_EQ(Eval("__now.LeftThumb:x()"), "0");
    // The tables are copies: a later call leaves them alone.
    Run("XInput.__GetState(0)");
    EXPECT_EQ(Eval("__frame.A"), "true");
}

TEST_F(XInputLib, RumbleSpeedsKeepTheirLow16Bits)
{
    StartService(true);
    Run("XInput.SetRumble(0, 65536, 70000)");
    std::lock_guard<std::mutex> lock(m_shared.mutex);
    // 65536 is 0x10000, whose low 16 bits are 0, and 70000 - 65536 = 4464.
    EXPECT_EQ(m_shared.rumble, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 4464}}));
}

TEST_F(XInputLib, ArgumentErrorsAreReportedAndGiveNothing)
{
    StartService(true);
    EXPECT_EQ(Eval("select('#', XInput.__GetState('one'))"), "0");
    std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("arg 1 - 'number' expected, got 'string'."), std::string::npos) << lines[0];
    // A missing argument still yields false here, while __GetState with a wrong type gives no
    // result; both leave a report on the console.
    EXPECT_EQ(Eval("XInput.IsControllerConnected()"), "false");
    lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Invalid number of arguments - 1 expected, got 0"), std::string::npos) << lines[0];
}

} // namespace
