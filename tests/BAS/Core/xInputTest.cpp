/*
 * Runs the controller input object against a scripted provider and checks what it answers. The
 * test thread writes controller states into a shared struct under its mutex, and the refresh
 * thread reads them through the provider. Press waits for those reads, so the expectations after
 * it do not race with the thread. The plain getters answer the latest state, while the Frame
 * getters answer what was gathered between the last two Update calls. The last tests use a factory
 * that yields no provider, and the default one.
 */
#include "BAS/Core/xInput.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using Platform::GamepadState;

// Scripted controllers. Each SetState gives a new packet; WaitPolled returns
// once the refresh thread has read the latest state of that controller.
class FakeProvider : public Platform::IControllerProvider {
public:
    // Lives in the fixture, not in the provider, so a test can still reach it after the factory
    // has handed the provider over. The mutex guards the other fields.
    struct Shared {
        std::mutex mutex;
        std::condition_variable polled;
        bool abConnected[4] = {};
        GamepadState states[4];
        uint32_t auReads[4] = {};
        std::vector<std::pair<uint16_t, uint16_t>> rumble;
    };

    explicit FakeProvider(Shared& shared) : m_shared(shared) {}

    bool GetState(uint32_t uIndex, GamepadState& state) override
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        // Counted even for a disconnected controller, so the counter shows polling and not
        // success.
        ++m_shared.auReads[uIndex];
        m_shared.polled.notify_all();
        if (!m_shared.abConnected[uIndex])
            return false;
        state = m_shared.states[uIndex];
        return true;
    }

    bool SetRumble(uint32_t uIndex, uint16_t uLeft, uint16_t uRight) override
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        // Recorded before the connection is looked at, so a request to a disconnected controller
        // shows up too. The index is not recorded.
        m_shared.rumble.emplace_back(uLeft, uRight);
        return m_shared.abConnected[uIndex];
    }

private:
    // Not owned: the struct must outlive the provider.
    Shared& m_shared;
};

class Controllers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Passes the address of the config pointer, which is still null here; a test can fill it
        // in later and the input object sees it.
        m_pInput = BAS::CreateXInput([this] { return std::make_unique<FakeProvider>(m_shared); }, &m_pConfig);
        m_pInput->Init();
    }
    void TearDown() override { m_pInput->Done(); }

    // Gives controller 0 a new packet and waits until it has been read.
    void Press(const GamepadState& state, int32_t iIndex = 0)
    {
        std::unique_lock<std::mutex> lock(m_shared.mutex);
        m_shared.abConnected[iIndex] = true;
        m_shared.states[iIndex] = state;
        // One counter serves all controllers and only grows, so a repeated state still counts as a
        // new packet.
        m_shared.states[iIndex].uPacketNumber = ++m_uPacket;
        // Two reads: the one under way may have started before the change.
        uint32_t uTarget = m_shared.auReads[iIndex] + 2;
        // Waiting releases the mutex, which GetState needs. With 7 reads so far it waits for the
        // ninth: the eighth is the first sure to see the new state, and the ninth shows that the
        // thread has come round again. There is no time limit, so the refresh thread must be
        // running.
        m_shared.polled.wait(lock, [&] { return m_shared.auReads[iIndex] >= uTarget; });
    }

    FakeProvider::Shared m_shared;
    BAS::RCPtr<BAS::IIni> m_pConfig;
    // Declared after the struct and the config pointer, so it is released before the two things it
    // refers to.
    BAS::RCPtr<BAS::IXInput> m_pInput;
    uint32_t m_uPacket = 0;
};

GamepadState Buttons(uint16_t uButtons)
{
    GamepadState state;
    state.uButtons = uButtons;
    return state;
}

TEST_F(Controllers, TapBetweenTwoSnapshotsIsSeenInTheNextOne)
{
    // Starts a fresh interval, so that the press and the release both fall between this snapshot
    // and the next.
    m_pInput->Update(0);
    Press(Buttons(Platform::kPadA));
    Press(Buttons(0));
    EXPECT_FALSE(m_pInput->IsButtonDown(0, Platform::kPadA));
    m_pInput->Update(0);
    // A mask with several buttons is answered with true when at least one of them was down; B
    // never was.
    EXPECT_TRUE(m_pInput->IsButtonDownFrame(0, Platform::kPadA | Platform::kPadB));
    EXPECT_FALSE(m_pInput->IsButtonDownFrame(0, Platform::kPadB));
    // Nothing new: the next snapshot is the current state.
    m_pInput->Update(0);
    EXPECT_FALSE(m_pInput->IsButtonDownFrame(0, Platform::kPadA));
}

// Raw readings first, then the values the getters should give.
struct DeadZoneCase {
    int16_t iLX, iLY, iRX, iRY;
    uint8_t uLeftTrigger, uRightTrigger;
    BAS::Point left, right;
    uint8_t uLeftRead, uRightRead;
};

TEST_F(Controllers, DeadZonesAtTheEdges)
{
    // Axes are cut one by one: X 5000 reads 0 while Y 20000 stays. The left stick passes from
    // 7849, the right from 8689 and triggers from 30, with the value unchanged and not rescaled.
    // The last row holds the extremes, where -32768 has no positive counterpart in 16 bits.
    const DeadZoneCase cases[] = {
        {5000, 20000, 0, 0, 29, 30, {0, 20000}, {0, 0}, 0, 30},
        {7848, -7848, 8688, -8688, 0, 255, {0, 0}, {0, 0}, 0, 255},
        {7849, -7849, 8689, -8689, 255, 0, {7849, -7849}, {8689, -8689}, 255, 0},
        {-32768, 32767, 32767, -32768, 31, 1, {-32768, 32767}, {32767, -32768}, 31, 0},
    };
    for (const DeadZoneCase& c : cases) {
        GamepadState state;
        state.iThumbLX = c.iLX;
        state.iThumbLY = c.iLY;
        state.iThumbRX = c.iRX;
        state.iThumbRY = c.iRY;
        state.uLeftTrigger = c.uLeftTrigger;
        state.uRightTrigger = c.uRightTrigger;
        Press(state);
        EXPECT_EQ(m_pInput->GetLeftThumb(0), c.left) << c.iLX << ", " << c.iLY;
        EXPECT_FALSE(m_pInput->GetLeftThumb(0).HasZ());
        EXPECT_EQ(m_pInput->GetRightThumb(0), c.right) << c.iRX << ", " << c.iRY;
        EXPECT_EQ(m_pInput->GetLeftTrigger(0), c.uLeftRead);
        EXPECT_EQ(m_pInput->GetRightTrigger(0), c.uRightRead);
    }
}

TEST_F(Controllers, SnapshotKeepsTheHighestTriggerAndTheLongestStick)
{
    m_pInput->Update(0);
    GamepadState state;
    state.uLeftTrigger = 200;
    state.iThumbLX = 30000;
    Press(state);
    state.uLeftTrigger = 100;
    state.iThumbLX = 0;
    state.iThumbLY = -20000;
    state.iThumbRX = 9000;
    Press(state);
    m_pInput->Update(0);
    EXPECT_EQ(m_pInput->GetLeftTriggerFrame(0), 200);
    // The longer stick position is kept whole: (30000, 0) beats (0, -20000). Taking the largest
    // value of each axis would give (30000, -20000), which was never held.
    EXPECT_EQ(m_pInput->GetLeftThumbFrame(0), BAS::Point(30000, 0));
    // This comes from the second packet, so each stick is judged on its own.
    EXPECT_EQ(m_pInput->GetRightThumbFrame(0), BAS::Point(9000, 0));
    EXPECT_EQ(m_pInput->GetLeftTrigger(0), 100);
    ASSERT_NE(m_pInput->GetFrameState(0), nullptr);
    EXPECT_EQ(m_pInput->GetFrameState(0)->uLeftTrigger, 200);
    EXPECT_EQ(m_pInput->GetCurrentState(0)->iThumbLY, -20000);
}

TEST_F(Controllers, FourControllersAreReadApart)
{
    EXPECT_EQ(m_pInput->MaxControllers(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(m_pInput->IsControllerConnected(i));
    // Each controller gets a different bit, 1, 2, 4 and 8, so a mixed-up index would show.
    for (int32_t i = 0; i < 4; ++i)
        Press(Buttons(static_cast<uint16_t>(1u << i)), i);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(m_pInput->IsControllerConnected(i));
        EXPECT_EQ(m_pInput->GetCurrentState(i)->uButtons, 1u << i);
    }
    // Indexes just outside 0 to 3 answer false or null.
    EXPECT_FALSE(m_pInput->IsControllerConnected(4));
    EXPECT_FALSE(m_pInput->IsControllerConnected(-1));
    EXPECT_EQ(m_pInput->GetCurrentState(4), nullptr);
    EXPECT_FALSE(m_pInput->IsButtonDown(-1, 0xFFFF));
}

TEST_F(Controllers, RumbleReachesTheControllerUnlessVibrationIsOff)
{
    // Sent while the config pointer is still null, which does not hold rumble back.
    m_pInput->SetRumble(0, 65535, 4464);
    // Must be stopped before the provider, whose arrays have four entries.
    m_pInput->SetRumble(4, 1, 1);
    m_pConfig = BAS::CreateIni();
    m_pConfig->SetInt("Game", "NoVibration", 0);
    // Controller 1 is not connected, yet the request is passed on.
    m_pInput->SetRumble(1, 0, 0);
    m_pConfig->SetInt("Game", "NoVibration", 1);
    m_pInput->SetRumble(0, 100, 100);
    std::lock_guard<std::mutex> lock(m_shared.mutex);
    // Neither the call for index 4 nor the one made with NoVibration at 1 may appear.
    EXPECT_EQ(m_shared.rumble, (std::vector<std::pair<uint16_t, uint16_t>>{{65535, 4464}, {0, 0}}));
}

TEST(ControllersWithoutSubsystem, AnswerNothingAndDoNothing)
{
    // A null provider leaves an object that can still be called: no controllers, zero points and
    // null states.
    BAS::RCPtr<BAS::IXInput> pInput = BAS::CreateXInput([] { return nullptr; });
    pInput->Init();
    EXPECT_EQ(pInput->MaxControllers(), 0);
    EXPECT_FALSE(pInput->IsControllerConnected(0));
    pInput->SetRumble(0, 1, 1);
    pInput->Update(0);
    EXPECT_EQ(pInput->GetLeftThumb(0), BAS::Point(0, 0));
    EXPECT_FALSE(pInput->GetLeftThumb(0).HasZ());
    EXPECT_EQ(pInput->GetFrameState(0), nullptr);
    pInput->Done();
}

TEST(ControllersOnSdl, StartWithoutADisplayAndAnswerForFourSlots)
{
    BAS::RCPtr<BAS::IXInput> pInput = BAS::CreateXInput();
    pInput->Init();
    // Zero slots after Init means there is no subsystem, as in the test above, and then there is
    // nothing to check.
    if (pInput->MaxControllers() == 0)
        GTEST_SKIP() << "the game-controller subsystem did not start";
    EXPECT_EQ(pInput->MaxControllers(), 4);
    pInput->Update(0);
    // A slot has a state to read whether or not a controller is plugged in.
    EXPECT_NE(pInput->GetFrameState(3), nullptr);
    pInput->Done();
    EXPECT_EQ(pInput->MaxControllers(), 0);
}

} // namespace
