#pragma once
// The free flying camera: the mouse turns it, the cursor hidden and
// recentred each frame; the keys fly it along its own axes. It ignores the
// terrain and the map's bounds, and polls its input instead of listening.
#include "GFX/Scene/gfxFrameController.h"

namespace GFX {

class FlyingCam final : public FrameController {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("cfly");

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    void Update(float fSeconds) override;
    // Game units; yaw and pitch follow the new view, the cursor stays.
    void SetCamera(const BAS::Point& eye, const BAS::Point& target);
    // From "gfx.FlyCameraSpeed" and "gfx.FlyCameraScrollSpeed".
    void ReadSpeeds();

    // Radians: pitch -pi/2..pi/2, positive looking down; yaw -pi..pi.
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    float m_fFastSpeed = 150.0f;
    float m_fSpeed = 80.0f;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void DeriveAngles();
};

} // namespace GFX
