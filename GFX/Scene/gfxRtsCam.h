#pragma once
// The strategy camera: it looks down from an eye above and behind a look-at
// point on the landscape, scrolls with the keys, the screen edges, a pad or
// an editor drag, turns about a point on its line of sight, follows the
// ground under the eye and keeps the look-at off the map's edge. Locked, it
// ignores the user and only flies a scripted move. It sees keys and the
// wheel before the script terminal does, through an input target that
// exists only while it can take input (the script constructor, a read).
#include <memory>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxFrameController.h"

namespace GFX {

class RtsCam final : public FrameController {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("crts");

    // The persistent-class factory's: defaults, no key bindings, no input.
    RtsCam();
    ~RtsCam() override;
    // The script constructor: defaults, key bindings, listed for input.
    static RtsCam* CreateForScript();

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    void Update(float fSeconds) override;
    bool TracksTerrainCursor() const override { return true; }

    void ReloadKeys();
    // Game units (with bPrecise thousandths of one); 0 s places at once.
    void SetCamera(const BAS::Point& eye, const BAS::Point& lookAt, float fSeconds, bool bPrecise);
    void SetLookatDist(float fMetres);
    D3DXVECTOR3 GetRotateCenter() const;
    void Rotate(float fRadians);
    void SetMouseLook(bool bOn);
    void SetYawRestore(bool bOn);

    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent);
    int32_t OnMouse(const BAS::Terminal::MouseEvent* pEvent);
    bool IsListedForInput() const { return m_pInput != nullptr; }

    D3DXVECTOR3 m_eye{0, 0, 0};
    D3DXVECTOR3 m_lookAt{0, 0, 0};
    float m_fLookatDist = 40.0f;
    float m_fHeight = 0.0f;
    float m_fMaxHeight = 75.0f;
    float m_fMinHeight = 20.0f;
    float m_fHeightInertia = 4.0f;
    float m_fPendingHeight = 0.0f;
    float m_fMoveSpeedNormal = 40.0f;
    float m_fMoveSpeedFast = 160.0f;
    float m_fDragFactor = 25.0f;
    float m_fRotateSpeed = 3.0f;
    float m_fLowRotationRadius = 10.0f;
    float m_fHighRotationRadius = 20.0f;
    float m_fZoomScale = 1.0f;
    bool m_bYawRestore = true;
    bool m_bInvertX = false;
    bool m_bInvertY = false;
    bool m_bMouseLook = false;
    float m_fMinZoom = 0.7f;
    float m_fMaxZoom = 1.5f;
    // Forward, back, left, right.
    int32_t m_aiKeys[4] = {0x26, 0x28, 0x25, 0x27};
    int32_t m_aiCentreCursor[2] = {-1, -1};
    int32_t m_aiRestoreCursor[2] = {-1, -1};
    int32_t m_iUpDownSpeed = 25;
    D3DXVECTOR3 m_targetEye{0, 0, 0};
    D3DXVECTOR3 m_targetLookAt{0, 0, 0};
    // Seconds left of a scripted move; 0: none.
    float m_fMoveTime = 0.0f;

protected:
    void OnActivate() override;
    void OnDeactivate() override {}

private:

    void UpdateLocked(float fSeconds);
    void UpdateUnlocked(float fSeconds);
    void WriteTransform(bool bLimitHeight);
    void ListForInput();

    std::unique_ptr<BAS::Terminal::Target> m_pInput;
};

// The wheel steps and the cursor position that all strategy cameras share.
void ResetRtsCamSharedState();

} // namespace GFX
