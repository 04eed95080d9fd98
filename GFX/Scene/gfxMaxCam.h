#pragma once
// The editor's free camera, driven as modelling tools drive their views:
// the middle button pans, Alt with it orbits about the selection's centre,
// the wheel moves along the view and Z recentres on the selection. It writes
// the transform directly and keeps no eye of its own.
#include <memory>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxFrameController.h"

namespace TOK {
class GameObject;
}

namespace GFX {

// The editor's selection as the camera sees it; without an editor it is empty.
using CameraSelectionSource = std::vector<TOK::GameObject*> (*)();
void SetCameraSelectionSource(CameraSelectionSource pfnSource);

class MaxCam final : public FrameController {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("cmax");

    // The persistent-class factory's: not listed for input.
    MaxCam();
    ~MaxCam() override;
    // The script constructor: listed for input.
    static MaxCam* CreateForScript();

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    void Update(float fSeconds) override;
    bool TracksTerrainCursor() const override { return true; }

    // Game units.
    void SetCamera(const BAS::Point& eye, const BAS::Point& target);
    // The selection's centre in metres, or a point ahead without one.
    D3DXVECTOR3 GetFocusPoint() const;

    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent);
    int32_t OnMouse(const BAS::Terminal::MouseEvent* pEvent);
    bool IsListedForInput() const { return m_pInput != nullptr; }

    // The cursor's relative position at the last update.
    float m_afCursor[2] = {0.0f, 0.0f};

protected:
    void OnActivate() override;
    void OnDeactivate() override {}

private:
    void ListForInput();
    void Orbit(float dx, float dy);

    std::unique_ptr<BAS::Terminal::Target> m_pInput;
};

// The wheel steps and the button flags all modelling-tool cameras share.
void ResetMaxCamSharedState();

} // namespace GFX
