#pragma once
// Controller input: up to four gamepads polled every 16 ms on a thread of
// their own, with dead zones applied and every change folded into an
// accumulated state, so a button tapped between two frames is not lost. Once
// per frame the game takes a snapshot per controller. Without a controller
// subsystem the instance stays disabled and answers 0, false and null.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Data/dtIni.h"
#include "Platform/Controller/ControllerProvider.h"

namespace BAS {

using XInputState = Platform::GamepadState;

class IXInput : public virtual IRefCounted {
public:
    // Starts the controller subsystem and the refresh thread.
    virtual void Init() = 0;
    // Stops the refresh thread and the subsystem; later calls answer as disabled.
    virtual void Done() = 0;
    // 4 while enabled, else 0.
    virtual int32_t MaxControllers() = 0;
    // Asks the subsystem now, not the polled state.
    virtual bool IsControllerConnected(int32_t iIndex) = 0;
    virtual void SetRumble(int32_t iIndex, uint16_t uLeft, uint16_t uRight) = 0;
    // Takes the frame snapshot: what happened since the previous one, or the
    // current state when nothing did.
    virtual void Update(int32_t iIndex) = 0;
    // The button bits have a bit in common with the mask.
    virtual bool IsButtonDown(int32_t iIndex, uint16_t uMask) = 0;
    virtual bool IsButtonDownFrame(int32_t iIndex, uint16_t uMask) = 0;
    virtual uint8_t GetLeftTrigger(int32_t iIndex) = 0;
    virtual uint8_t GetLeftTriggerFrame(int32_t iIndex) = 0;
    virtual uint8_t GetRightTrigger(int32_t iIndex) = 0;
    virtual uint8_t GetRightTriggerFrame(int32_t iIndex) = 0;
    // The stick's x and y, without z.
    virtual Point GetLeftThumb(int32_t iIndex) = 0;
    virtual Point GetLeftThumbFrame(int32_t iIndex) = 0;
    virtual Point GetRightThumb(int32_t iIndex) = 0;
    virtual Point GetRightThumbFrame(int32_t iIndex) = 0;
    // Null when not available. The current record is written by the refresh
    // thread; a reader of it may see one that is being written.
    virtual const XInputState* GetFrameState(int32_t iIndex) = 0;
    virtual const XInputState* GetCurrentState(int32_t iIndex) = 0;
};

// Starts the controller subsystem; null when it does not start.
using ControllerProviderLoader = std::function<std::unique_ptr<Platform::IControllerProvider>()>;

class CXInput : public IXInput, public CRefCounted {
public:
    static constexpr int32_t kControllers = 4;
    static constexpr uint8_t kTriggerThreshold = 30;
    static constexpr uint16_t kLeftThumbDeadZone = 7849;
    static constexpr uint16_t kRightThumbDeadZone = 8689;
    static constexpr uint32_t kRefreshPeriodMs = 16;

    // The configuration, when the pointer and the object it refers to are
    // not null, may forbid rumble ("NoVibration" in "Game").
    CXInput(ControllerProviderLoader load, const RCPtr<IIni>* ppConfig);
    // An owner that forgot Done must not leave a thread running on freed memory.
    ~CXInput() override { Done(); }

    void Init() override;
    void Done() override;
    int32_t MaxControllers() override { return m_pProvider ? kControllers : 0; }
    bool IsControllerConnected(int32_t iIndex) override;
    void SetRumble(int32_t iIndex, uint16_t uLeft, uint16_t uRight) override;
    void Update(int32_t iIndex) override;
    bool IsButtonDown(int32_t iIndex, uint16_t uMask) override;
    bool IsButtonDownFrame(int32_t iIndex, uint16_t uMask) override;
    uint8_t GetLeftTrigger(int32_t iIndex) override;
    uint8_t GetLeftTriggerFrame(int32_t iIndex) override;
    uint8_t GetRightTrigger(int32_t iIndex) override;
    uint8_t GetRightTriggerFrame(int32_t iIndex) override;
    Point GetLeftThumb(int32_t iIndex) override;
    Point GetLeftThumbFrame(int32_t iIndex) override;
    Point GetRightThumb(int32_t iIndex) override;
    Point GetRightThumbFrame(int32_t iIndex) override;
    const XInputState* GetFrameState(int32_t iIndex) override;
    const XInputState* GetCurrentState(int32_t iIndex) override;

private:
    bool IsValid(int32_t iIndex) { return iIndex >= 0 && iIndex < MaxControllers(); }
    // A copy of the record taken under the lock; a zeroed one when the
    // index is not valid.
    XInputState Read(const XInputState (&states)[kControllers], int32_t iIndex);
    void RefreshThread();
    void Refresh(int32_t iIndex);

    XInputState m_current[kControllers] = {};
    XInputState m_frame[kControllers] = {};
    XInputState m_accumulated[kControllers] = {};
    bool m_abRestart[kControllers] = {};
    // Guards the accumulated states, the restart flags and the records.
    CriticalSection m_lock;

    std::thread m_thread;
    std::mutex m_quitMutex;
    std::condition_variable m_quitSignal;
    bool m_bQuit = false;

    ControllerProviderLoader m_load;
    const RCPtr<IIni>* m_ppConfig;
    std::unique_ptr<Platform::IControllerProvider> m_pProvider;
};

// Nothing starts until Init. The default loader starts SDL's game controllers.
RCPtr<IXInput> CreateXInput(ControllerProviderLoader load = Platform::CreateSdlControllerProvider,
                            const RCPtr<IIni>* ppConfig = nullptr);

} // namespace BAS
