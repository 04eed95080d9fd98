/*
 * Moves a camera transform by wheel, middle button and keys, working in metres on the state's
 * position P and its axes R0, R1 and R2. OnMouse banks wheel steps in a static that all instances
 * share and Update spends them, while panning and orbiting come from the cursor's movement between
 * two updates. GetFocusPoint supplies the centre for orbiting and for the Z key, from a selection
 * callback that can be replaced. CreateForScript and a loading Persist both create the input
 * target through ListForInput.
 */
#include "GFX/Scene/gfxMaxCam.h"

#include <cmath>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCameraInputTarget.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxVector.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

BAS::PersistRegistration s_registration(MaxCam::kPersistId, []() -> BAS::IPersistent* { return new MaxCam; });

constexpr int32_t kKeyCtrl = 0x11, kKeyAlt = 0x12, kKeyZ = 0x5A;
constexpr uint32_t kKeyUp = 1, kKeyDown = 2;
constexpr uint32_t kMouseWheel = 2, kMiddleDown = 9, kMiddleUp = 10;

// Written by the input handlers whether or not the camera is active.
int32_t s_iWheel = 0;
bool s_bMiddleButton = false;
bool s_bAlt = false;

// Stands in for a missing source, so s_pfnSelection is never null and GetFocusPoint calls it
// unchecked.
std::vector<TOK::GameObject*> NoSelection()
{
    return {};
}

CameraSelectionSource s_pfnSelection = NoSelection;

} // namespace

void SetCameraSelectionSource(CameraSelectionSource pfnSource)
{
    s_pfnSelection = pfnSource ? pfnSource : NoSelection;
}

// Steps banked while no camera was updating would otherwise move the next one in a single jump.
void ResetMaxCamSharedState()
{
    s_iWheel = 0;
    s_bMiddleButton = s_bAlt = false;
}

MaxCam::MaxCam() = default;

MaxCam::~MaxCam() = default;

MaxCam* MaxCam::CreateForScript()
{
    MaxCam* pCamera = new MaxCam;
    pCamera->ListForInput();
    return pCamera;
}

void MaxCam::ListForInput()
{
    // A camera that already has a target keeps it, so loading into a listed camera makes no second
    // one.
    if (!m_pInput)
        m_pInput = std::make_unique<CameraInputTarget<MaxCam>>(*this);
}

void MaxCam::Persist(BAS::IPersistStream& stream)
{
    FrameController::Persist(stream);
    if (!stream.IsWriting())
        ListForInput();
}

void MaxCam::OnActivate()
{
    // Without this the first update would take the whole distance from the old stored position as
    // mouse movement.
    BAS::Terminal::GetCursorPosRel(m_afCursor[0], m_afCursor[1]);
}

void MaxCam::SetCamera(const BAS::Point& eye, const BAS::Point& target)
{
    if (m_pState)
        TransformLookAt(*m_pState, GamePointToMetres(eye), GamePointToMetres(target), D3DXVECTOR3{0.0f, 0.0f, 1.0f});
}

D3DXVECTOR3 MaxCam::GetFocusPoint() const
{
    const std::vector<TOK::GameObject*> selection = s_pfnSelection();
    // With nothing selected the state is dereferenced, so callers check m_pState first.
    if (selection.empty())
        return Vec3Add(m_pState->P, Vec3Scale(m_pState->R2, g_varCameraMaxCenterDist.Get()));
    const int32_t iGameTime = TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
    const int32_t iAnimTime = TOK::g_pGameSession ? TOK::g_pGameSession->GetAnimTime() : 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (TOK::GameObject* pObject : selection) {
        // Each object is sampled on its own clock: animation time with gofRealTimeAnim, game time
        // otherwise.
        const BAS::Point p = pObject->GetVisualPos(pObject->m_gofFlags & TOK::gofRealTimeAnim ? iAnimTime : iGameTime);
        x += static_cast<float>(p.x);
        y += static_cast<float>(p.y);
        if (p.HasZ())
            z += static_cast<float>(p.z);
    }
    const float fCount = static_cast<float>(selection.size());
    // The mean is turned from game units to metres: x of 200 and 600 gives 800 * 0.01 / 2 = 4.
    return {x * 0.01f / fCount, y * 0.01f / fCount, z * 0.01f / fCount};
}

int32_t MaxCam::OnKey(const BAS::Terminal::KeyEvent* pEvent)
{
    if (pEvent->m_iKey == kKeyZ && pEvent->m_uType == kKeyUp && !BAS::Terminal::IsKeyDown(kKeyCtrl)) {
        // Puts the eye so that the focus point lies straight ahead at the set distance, the view
        // direction unchanged. Without a selection the point is there already and the eye stays
        // put.
        if (m_pState)
            m_pState->P = Vec3Sub(GetFocusPoint(), Vec3Scale(m_pState->R2, g_varCameraMaxCenterDist.Get()));
        return BAS::Terminal::eConsumed;
    }
    // Alt is noted but passed on. Either Alt or the button may go down first, so both handlers
    // check the other's flag before hiding the cursor.
    if (pEvent->m_iKey == kKeyAlt) {
        s_bAlt = pEvent->m_uType == kKeyDown;
        if (s_bAlt && s_bMiddleButton)
            BAS::Terminal::HideCursor();
        else
            BAS::Terminal::ShowCursor();
    }
    return BAS::Terminal::eContinueProcessing;
}

int32_t MaxCam::OnMouse(const BAS::Terminal::MouseEvent* pEvent)
{
    switch (pEvent->m_uType) {
    case kMouseWheel:
        s_iWheel += pEvent->m_iWheel;
        return BAS::Terminal::eConsumed;
    case kMiddleDown:
        s_bMiddleButton = true;
        if (s_bAlt)
            BAS::Terminal::HideCursor();
        return BAS::Terminal::eConsumed;
    case kMiddleUp:
        s_bMiddleButton = false;
        BAS::Terminal::ShowCursor();
        return BAS::Terminal::eConsumed;
    default:
        return BAS::Terminal::eContinueProcessing;
    }
}

void MaxCam::Update(float dt)
{
    using BAS::Terminal;
    // Returning here leaves the banked wheel steps and the stored cursor as they are, so the next
    // update that gets past applies them in one go.
    if (!m_pState || dt == 0.0f || m_bLocked || !Terminal::IsActive())
        return;
    const bool bCtrl = Terminal::IsKeyDown(kKeyCtrl);
    if (s_iWheel != 0) {
        // A wheel sum of 120 moves the eye 3.6 m along the view, or 18 m with Ctrl.
        const float d = static_cast<float>(s_iWheel) * 0.03f * (bCtrl ? 5.0f : 1.0f);
        m_pState->P = Vec3Add(m_pState->P, Vec3Scale(m_pState->R2, d));
        s_iWheel = 0;
    }
    float x = 0.0f, y = 0.0f;
    Terminal::GetCursorPosRel(x, y);
    const float dx = x - m_afCursor[0], dy = y - m_afCursor[1];
    // Stored before the button test, so movement without the middle button is dropped and a later
    // press does not start with a jump.
    m_afCursor[0] = x;
    m_afCursor[1] = y;
    if ((dx == 0.0f && dy == 0.0f) || !Terminal::IsMiddleButtonDown())
        return;
    if (Terminal::IsKeyDown(kKeyAlt)) {
        Orbit(dx, dy);
        return;
    }
    const float fSpeed = bCtrl ? 160.0f : 32.0f;
    m_pState->P = Vec3Sub(Vec3Add(m_pState->P, Vec3Scale(m_pState->R1, dy * fSpeed)), Vec3Scale(m_pState->R0, dx * fSpeed));
}

// Turns the view direction and the eye's offset from the focus point by the same angles, which
// keeps the distance to that point. A dx of 0.1 is 0.2 radians about the vertical.
void MaxCam::Orbit(float dx, float dy)
{
    // The cursor stays where it was while the mouse moves.
    const float fPreviousX = m_afCursor[0] - dx, fPreviousY = m_afCursor[1] - dy;
    BAS::Terminal::SetCursorPosRel(fPreviousX, fPreviousY);
    m_afCursor[0] = fPreviousX;
    m_afCursor[1] = fPreviousY;
    D3DXVECTOR3 f = m_pState->R2, e = m_pState->P;
    const D3DXVECTOR3 c = GetFocusPoint();
    if (dx != 0.0f) {
        const float a = 2.0f * dx, fCos = std::cos(a), fSin = std::sin(a);
        f = {f.x * fCos - f.y * fSin, f.x * fSin + f.y * fCos, f.z};
        const float ex = e.x - c.x, ey = e.y - c.y;
        e = {c.x + ex * fCos - ey * fSin, c.y + ex * fSin + ey * fCos, e.z};
    }
    if (dy != 0.0f) {
        D3DXMATRIX m;
        D3DXMatrixRotationAxis(&m, &m_pState->R0, 1.5f * dy);
        D3DXVECTOR4 turned;
        // The matrix is a pure rotation, so w stays 1 and can be dropped.
        D3DXVec3Transform(&turned, &f, &m);
        // The view never turns over and never gets steeper than about 72 degrees.
        if (turned.x * f.x > 0.0f && turned.y * f.y > 0.0f &&
            turned.x * turned.x + turned.y * turned.y > 0.1f * turned.z * turned.z) {
            // When the test fails the whole pitch step is dropped, while the turn from dx is kept.
            f = {turned.x, turned.y, turned.z};
            const D3DXVECTOR3 fromCentre = Vec3Sub(e, c);
            D3DXVECTOR4 turnedEye;
            D3DXVec3Transform(&turnedEye, &fromCentre, &m);
            e = Vec3Add(c, D3DXVECTOR3{turnedEye.x, turnedEye.y, turnedEye.z});
        }
    }
    TransformLookAt(*m_pState, e, Vec3Add(e, Vec3Scale(f, 10.0f)), D3DXVECTOR3{0.0f, 0.0f, 1.0f});
}

} // namespace GFX
