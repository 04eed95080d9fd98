#pragma once
// The persistent, lockable base of the camera controllers. The game owns the
// active controller and lends it its 13-float camera state while it is
// active; a controller never owns that state. The lock flag outlives
// attachment: it is saved, and the game carries it over to the next
// controller.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "BAS/Files/psPersistStream.h"
#include "GFX/Device/gfxTransform.h"
#include "TOK/App/appCameraController.h"

namespace GFX {

// Metres to game units: v x 100 + 0.1, truncated. Values beyond the 32-bit
// range saturate (short of the unset value), NaN gives 0.
int32_t MetresToGameUnits(float fMetres);
BAS::Point MetresToGamePoint(const D3DXVECTOR3& v);
// Truncation toward zero, saturating the same way.
int32_t SaturatingTruncate(float f);
D3DXVECTOR3 GamePointToMetres(const BAS::Point& p);

class FrameController : public TOK::ICameraController, public BAS::IPersistent {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("fctl");

    // The lock flag; a reading stream leaves the controller detached.
    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }

    void Activate(float* pCameraState) final;
    void Deactivate() final;
    float* GetCameraState() const final { return m_pState ? &m_pState->R0.x : nullptr; }
    bool IsLocked() const final { return m_bLocked; }
    void Lock() final { m_bLocked = true; }
    void Unlock() final { m_bLocked = false; }

    Transform* GetTransform() const { return m_pState; }

protected:
    // Called once the state is lent, and before it is taken back.
    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;

    Transform* m_pState = nullptr;
    bool m_bLocked = false;
};

} // namespace GFX
