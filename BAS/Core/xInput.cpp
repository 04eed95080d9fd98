/*
 * Polls the controllers on a thread of its own and offers their state in two views. Refresh stores
 * the latest filtered state in m_current and folds it into m_accumulated; Update then freezes what
 * has gathered since the previous Update into m_frame, which the getters ending in Frame read.
 * m_lock guards the hand-over between the threads, while m_quitMutex serves only to stop the
 * thread. Init must have obtained a provider before controllers can be polled.
 */
#include "BAS/Core/xInput.h"

#include <algorithm>

#include "BAS/Core/crDebug.h"

namespace BAS {
namespace {

// Both bounds are exclusive, so a value exactly at the dead zone is kept. Each axis is cut on its
// own.
void ApplyDeadZone(int16_t& iAxis, uint16_t uDeadZone)
{
    if (iAxis > -int32_t(uDeadZone) && iAxis < int32_t(uDeadZone))
        iAxis = 0;
}

// Two axes at -32768 add up to 2147483648, one more than a 32-bit int can hold.
int64_t LengthSquared(int16_t iX, int16_t iY)
{
    return int64_t(iX) * iX + int64_t(iY) * iY;
}

// Keeps the longer of the two sticks; the accumulated one on a tie.
void FoldStick(int16_t& iAccX, int16_t& iAccY, int16_t iX, int16_t iY)
{
    if (LengthSquared(iX, iY) > LengthSquared(iAccX, iAccY)) {
        iAccX = iX;
        iAccY = iY;
    }
}

Point LeftThumbOf(const XInputState& state)
{
    return Point(state.iThumbLX, state.iThumbLY);
}

Point RightThumbOf(const XInputState& state)
{
    return Point(state.iThumbRX, state.iThumbRY);
}

} // namespace

CXInput::CXInput(ControllerProviderLoader load, const RCPtr<IIni>* ppConfig)
    : m_load(std::move(load)), m_ppConfig(ppConfig)
{
}

// Does nothing while a provider is held. When the loader is empty or yields none, no thread starts
// and a later call may try again.
void CXInput::Init()
{
    if (m_pProvider)
        return;
    m_pProvider = m_load ? m_load() : nullptr;
    if (!m_pProvider)
        return;
    m_bQuit = false;
    m_thread = std::thread(&CXInput::RefreshThread, this);
}

void CXInput::Done()
{
    if (m_thread.joinable()) {
        {
            // Setting the flag under the mutex keeps the thread from missing the signal between
            // testing the flag and going to sleep.
            std::lock_guard<std::mutex> lock(m_quitMutex);
            m_bQuit = true;
        }
        m_quitSignal.notify_all();
        BAS_LOG(g_catDebug, "Waiting for the XBox 360 Controller refresh thread to end...");
        m_thread.join();
        m_bQuit = false;
        BAS_LOG(g_catDebug, "XBox 360 Controller refresh thread closed!");
    }
    // The thread calls the provider, so it must have been joined before the provider goes.
    m_pProvider.reset();
}

void CXInput::RefreshThread()
{
    std::unique_lock<std::mutex> lock(m_quitMutex);
    while (!m_bQuit) {
        // The mutex is free during polling, so Done can set the flag without waiting for the
        // provider.
        lock.unlock();
        for (int32_t i = 0; i < kControllers; ++i)
            Refresh(i);
        lock.lock();
        m_quitSignal.wait_for(lock, std::chrono::milliseconds(kRefreshPeriodMs), [this] { return m_bQuit; });
    }
    BAS_LOG(g_catDebug, "Exit XBox 360 Controller refresh thread");
}

void CXInput::Refresh(int32_t iIndex)
{
    XInputState state{};
    if (!m_pProvider->GetState(static_cast<uint32_t>(iIndex), state))
        return;
    // Only the refresh thread writes the packet number, so it reads it unlocked.
    XInputState& accumulated = m_accumulated[iIndex];
    // An unchanged packet number means the controller reported nothing new, so the pass ends
    // without taking the lock.
    if (state.uPacketNumber == accumulated.uPacketNumber)
        return;
    ScopedLock lock(&m_lock);
    // Update only raises this flag and leaves the clearing to the next new packet, so the
    // accumulated state is written by this thread alone.
    if (m_abRestart[iIndex]) {
        accumulated = XInputState{};
        m_abRestart[iIndex] = false;
    }
    if (state.uLeftTrigger < kTriggerThreshold)
        state.uLeftTrigger = 0;
    if (state.uRightTrigger < kTriggerThreshold)
        state.uRightTrigger = 0;
    ApplyDeadZone(state.iThumbLX, kLeftThumbDeadZone);
    ApplyDeadZone(state.iThumbLY, kLeftThumbDeadZone);
    ApplyDeadZone(state.iThumbRX, kRightThumbDeadZone);
    ApplyDeadZone(state.iThumbRY, kRightThumbDeadZone);
    // Stored after the thresholds and dead zones, so both views hold filtered values.
    m_current[iIndex] = state;
    accumulated.uPacketNumber = state.uPacketNumber;
    // Buttons are collected, not replaced: one pressed and released between two Updates still
    // shows in the frame. Triggers likewise keep their highest value.
    accumulated.uButtons |= state.uButtons;
    accumulated.uLeftTrigger = std::max(accumulated.uLeftTrigger, state.uLeftTrigger);
    accumulated.uRightTrigger = std::max(accumulated.uRightTrigger, state.uRightTrigger);
    FoldStick(accumulated.iThumbLX, accumulated.iThumbLY, state.iThumbLX, state.iThumbLY);
    FoldStick(accumulated.iThumbRX, accumulated.iThumbRY, state.iThumbRX, state.iThumbRY);
}

bool CXInput::IsControllerConnected(int32_t iIndex)
{
    XInputState state;
    return IsValid(iIndex) && m_pProvider->GetState(static_cast<uint32_t>(iIndex), state);
}

void CXInput::SetRumble(int32_t iIndex, uint16_t uLeft, uint16_t uRight)
{
    // The setting is looked up on each call, so a change applies from the next one. Either pointer
    // may be null, and vibration then stays enabled.
    if (m_ppConfig && *m_ppConfig && (*m_ppConfig)->GetInt("Game", "NoVibration") != 0)
        return;
    if (IsValid(iIndex))
        m_pProvider->SetRumble(static_cast<uint32_t>(iIndex), uLeft, uRight);
}

void CXInput::Update(int32_t iIndex)
{
    if (!IsValid(iIndex))
        return;
    ScopedLock lock(&m_lock);
    // A flag still raised means no packet has come since the last Update, so the accumulated state
    // is stale. The current state takes its place, which keeps a steadily held button down from
    // frame to frame.
    m_frame[iIndex] = m_abRestart[iIndex] ? m_current[iIndex] : m_accumulated[iIndex];
    m_abRestart[iIndex] = true;
}

// Returns a copy made under the lock, so the fields belong to one and the same state. A rejected
// index gives a zeroed state, which the getters turn into no button, 0 or a centred stick.
XInputState CXInput::Read(const XInputState (&states)[kControllers], int32_t iIndex)
{
    if (!IsValid(iIndex))
        return XInputState{};
    ScopedLock lock(&m_lock);
    return states[iIndex];
}

bool CXInput::IsButtonDown(int32_t iIndex, uint16_t uMask)
{
    return (Read(m_current, iIndex).uButtons & uMask) != 0;
}

bool CXInput::IsButtonDownFrame(int32_t iIndex, uint16_t uMask)
{
    return (Read(m_frame, iIndex).uButtons & uMask) != 0;
}

uint8_t CXInput::GetLeftTrigger(int32_t iIndex)
{
    return Read(m_current, iIndex).uLeftTrigger;
}

uint8_t CXInput::GetLeftTriggerFrame(int32_t iIndex)
{
    return Read(m_frame, iIndex).uLeftTrigger;
}

uint8_t CXInput::GetRightTrigger(int32_t iIndex)
{
    return Read(m_current, iIndex).uRightTrigger;
}

uint8_t CXInput::GetRightTriggerFrame(int32_t iIndex)
{
    return Read(m_frame, iIndex).uRightTrigger;
}

Point CXInput::GetLeftThumb(int32_t iIndex)
{
    return LeftThumbOf(Read(m_current, iIndex));
}

Point CXInput::GetLeftThumbFrame(int32_t iIndex)
{
    return LeftThumbOf(Read(m_frame, iIndex));
}

Point CXInput::GetRightThumb(int32_t iIndex)
{
    return RightThumbOf(Read(m_current, iIndex));
}

Point CXInput::GetRightThumbFrame(int32_t iIndex)
{
    return RightThumbOf(Read(m_frame, iIndex));
}

// Hands out a pointer into m_frame, not a copy: its contents change with the next Update of that
// controller.
const XInputState* CXInput::GetFrameState(int32_t iIndex)
{
    return IsValid(iIndex) ? &m_frame[iIndex] : nullptr;
}

const XInputState* CXInput::GetCurrentState(int32_t iIndex)
{
    return IsValid(iIndex) ? &m_current[iIndex] : nullptr;
}

RCPtr<IXInput> CreateXInput(ControllerProviderLoader load, const RCPtr<IIni>* ppConfig)
{
    return new CXInput(std::move(load), ppConfig);
}

} // namespace BAS
