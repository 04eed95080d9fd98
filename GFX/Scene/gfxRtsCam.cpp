/*
 * Turns user input or a scripted target into an eye and a look-at point in metres, then into the
 * controller's transform. Key and mouse events arrive under the game lock and gather wheel steps
 * in a counter shared by the cameras; Update polls held keys, cursor and pads itself. An unlocked
 * update turns or scrolls first, then settles height, map border and ground clearance, and writes
 * the transform last. Height changes go through a pending amount that is paid out over several
 * frames. Zoom is applied to the written transform alone, so the stored eye stays unzoomed.
 */
#include "GFX/Scene/gfxRtsCam.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Core/xInput.h"
#include "GFX/Scene/gfxCameraTerrain.h"
#include "GFX/Scene/gfxCameraInputTarget.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxVector.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/edEditor.h"
#include "TOK/Script/luaEval.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaTerminalTarget.h"
#include "TOK/Script/luaXInputLib.h"
#include "TOK/World/geSaveGameVersion.h"
#include "lua.h"

namespace GFX {

namespace {

// A camera made here has no input target yet; Persist adds one once the fields have been read.
BAS::PersistRegistration s_registration(RtsCam::kPersistId, []() -> BAS::IPersistent* { return new RtsCam; });

constexpr int32_t kKeyShift = 0x10, kKeyCtrl = 0x11, kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeySpace = 0x20;
constexpr uint16_t kPadMouseLookButton = 0x40;
// Cursor positions run from -1 to 1 across the window. This lies just inside the 0.99 at which
// UpdateUnlocked starts to scroll.
constexpr float kCursorEdge = 0.985f;

// Touched only under the game lock, by every strategy camera.
int32_t s_iWheel = 0;
// The cursor at the last unlocked update; the editor drag moves by the difference.
float s_afPreviousCursor[2] = {0.0f, 0.0f};

// Leaves z out, so that a vector scaled by the result has a known length on the ground, however
// steep it is.
float InvLength2(float x, float y)
{
    return BAS::FastInvSqrt(x * x + y * y);
}

// XInput.<name>(pad), or XInput.<name>() for a pad below 0: false when
// the function is missing or fails (its error goes to the console).
bool CallXInput(const char* szName, int32_t iPad)
{
    lua_State* L = g_LuaState;
    if (!L)
        return false;
    // The calls below push values and never pop them, on the early returns as well; the guard
    // takes care of the stack.
    LuaStackRestore restore(L);
    lua_getglobal(L, "XInput");
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, szName);
    if (!lua_isfunction(L, -1))
        return false;
    if (iPad >= 0)
        lua_pushinteger(L, iPad);
    if (lua_pcall(L, iPad >= 0 ? 1 : 0, 1, 0) != 0) {
        ReportMessage(lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
        return false;
    }
    return lua_toboolean(L, -1) != 0;
}

// A pad axis squared with its sign kept.
float SignedSquare(int32_t iAxis)
{
    // Half deflection, 16384, gives 0.25 and -16384 gives -0.25, which makes small movements
    // finer. Callers pass sums over several pads, so the result can pass 1: two sticks at full
    // scale give about 4.
    const float v = static_cast<float>(iAxis) / 32768.0f;
    return v < 0.0f ? -v * v : v * v;
}

// The camera border in metres: a quarter of the map's shorter side at most.
float CameraBorder()
{
    float b = static_cast<float>(IsEditorActive() ? g_varEditorCameraBorder.Get() : g_varGameCameraBorder.Get());
    if (const TOK::Terrain* pTerrain = CurrentCameraTerrain()) {
        // Map sizes are in hundredths of a metre, so 0.0025 is a quarter of the side in metres:
        // 51200 gives 128. The cap keeps the lower bound in ClampToBorder below the upper one on
        // small maps.
        const float fQuarter = 0.0025f * static_cast<float>(std::min(pTerrain->m_nSizeX, pTerrain->m_nSizeY));
        if (b > fQuarter)
            b = fQuarter;
    }
    return b;
}

// The look-at keeps the border from the map's edge (the lower bound tested
// first); the eye moves with it. Nothing without a terrain.
void ClampToBorder(D3DXVECTOR3& lookAt, D3DXVECTOR3& eye)
{
    const TOK::Terrain* pTerrain = CurrentCameraTerrain();
    if (!pTerrain)
        return;
    const float b = CameraBorder();
    const float w = static_cast<float>(pTerrain->m_nSizeX) * 0.01f, h = static_cast<float>(pTerrain->m_nSizeY) * 0.01f;
    const float x = std::min(std::max(lookAt.x, b), w - b), y = std::min(std::max(lookAt.y, b), h - b);
    // Both points shift by the same amount, which keeps the viewing direction. With a border of 10
    // and a look-at x of 3, each moves by 7. The eye itself may lie outside the border.
    eye.x += x - lookAt.x;
    eye.y += y - lookAt.y;
    lookAt.x = x;
    lookAt.y = y;
}

} // namespace

void ResetRtsCamSharedState()
{
    s_iWheel = 0;
    s_afPreviousCursor[0] = s_afPreviousCursor[1] = 0.0f;
}

RtsCam::RtsCam() = default;

RtsCam::~RtsCam() = default;

RtsCam* RtsCam::CreateForScript()
{
    RtsCam* pCamera = new RtsCam;
    pCamera->ReloadKeys();
    pCamera->ListForInput();
    return pCamera;
}

void RtsCam::ListForInput()
{
    // An existing target is kept, so repeated calls do not list the camera twice. The target
    // refers to this camera and is owned by it.
    if (!m_pInput)
        m_pInput = std::make_unique<CameraInputTarget<RtsCam>>(*this);
}

void RtsCam::ReloadKeys()
{
    // The order must match m_aiKeys, which UpdateUnlocked reads as forward, back, left, right. An
    // empty name takes the default; a code of 0 counts as unbound there.
    static const char* const s_aszBindings[4] = {"CameraForward", "CameraBack", "CameraLeft", "CameraRight"};
    static const int32_t s_aiDefaults[4] = {0x26, 0x28, 0x25, 0x27};
    for (int i = 0; i < 4; ++i) {
        const std::string strKey = LuaEvalString("", "return userconfig.GameKeyBinds.%s", s_aszBindings[i]);
        m_aiKeys[i] = strKey.empty() ? s_aiDefaults[i] : BAS::Terminal::KeyNameToCode(strKey.c_str());
    }
}

void RtsCam::Persist(BAS::IPersistStream& stream)
{
    FrameController::Persist(stream);
    // Reading and writing share these lists, so their order is the save format: moving or
    // inserting a field shifts everything behind it in existing saves.
    for (float* p : {&m_eye.x, &m_eye.y, &m_eye.z, &m_lookAt.x, &m_lookAt.y, &m_lookAt.z, &m_fLookatDist, &m_fHeight,
                     &m_fMaxHeight, &m_fMinHeight, &m_fHeightInertia, &m_fPendingHeight, &m_fMoveSpeedNormal,
                     &m_fMoveSpeedFast, &m_fDragFactor, &m_fRotateSpeed, &m_fLowRotationRadius,
                     &m_fHighRotationRadius})
        stream.Persist(*p);
    for (bool* p : {&m_bYawRestore, &m_bInvertX, &m_bInvertY, &m_bMouseLook})
        stream.Persist(*p);
    for (int32_t* p : {&m_aiCentreCursor[0], &m_aiCentreCursor[1], &m_aiRestoreCursor[0], &m_aiRestoreCursor[1],
                       &m_iUpDownSpeed})
        stream.Persist(*p);
    for (float* p : {&m_targetEye.x, &m_targetEye.y, &m_targetEye.z, &m_targetLookAt.x, &m_targetLookAt.y,
                     &m_targetLookAt.z, &m_fMoveTime, &m_fZoomScale})
        stream.Persist(*p);
    // Saves below version 4 hold no zoom limits, and reading them there would consume the bytes
    // that follow. They get the same values as a new camera.
    if (stream.IsWriting() || TOK::GetSaveGameVersion() >= 4) {
        stream.Persist(m_fMinZoom);
        stream.Persist(m_fMaxZoom);
    } else {
        m_fMinZoom = 0.7f;
        m_fMaxZoom = 1.5f;
    }
    // The key codes are not in the stream; they come from the user's configuration at load time.
    if (!stream.IsWriting()) {
        ReloadKeys();
        ListForInput();
    }
}

void RtsCam::OnActivate()
{
    const Transform& t = *m_pState;
    // Takes over the view that is already in the transform. The eye stays, the look-at drops to
    // the surface height under the eye, and it goes m_fLookatDist ahead on the ground along R2.
    // With R2 (0.6, 0, -0.8) and a distance of 40, k is 66.7 and the look-at lies 40 m away in x.
    m_eye = t.P;
    m_lookAt.z = 0.01f * static_cast<float>(CameraSurfaceHeightAt(m_eye));
    m_fHeight = m_eye.z - m_lookAt.z;
    const float k = m_fLookatDist * InvLength2(t.R2.x, t.R2.y);
    m_lookAt.x = m_eye.x + t.R2.x * k;
    m_lookAt.y = m_eye.y + t.R2.y * k;
}

D3DXVECTOR3 RtsCam::GetRotateCenter() const
{
    // The radius grows with the height above the look-at, from the low value at the minimum to the
    // high one at the maximum. With the defaults a height of 47.5 gives 10 + 27.5 * 10 / 55 = 15.
    // Equal limits would divide by zero, so they keep the low radius.
    float r = m_fLowRotationRadius;
    if (m_fMaxHeight != m_fMinHeight)
        r = m_fLowRotationRadius + (m_eye.z - m_lookAt.z - m_fMinHeight) * (m_fHighRotationRadius - m_fLowRotationRadius) /
                                       (m_fMaxHeight - m_fMinHeight);
    const D3DXVECTOR3 d{m_lookAt.x - m_eye.x, m_lookAt.y - m_eye.y, m_lookAt.z - m_eye.z};
    // The radius is measured on the ground; z is scaled along so that the centre stays on the line
    // of sight.
    const float k = r * InvLength2(d.x, d.y);
    return {m_eye.x + d.x * k, m_eye.y + d.y * k, m_eye.z + d.z * k};
}

void RtsCam::Rotate(float a)
{
    if (a == 0.0f)
        return;
    // The centre depends on both points, so it is taken once before either moves. Heights stay as
    // they are. For a positive quarter turn an offset of (1, 0) becomes (0, -1).
    const D3DXVECTOR3 c = GetRotateCenter();
    const float fCos = std::cos(a), fSin = std::sin(a);
    for (D3DXVECTOR3* p : {&m_eye, &m_lookAt}) {
        const float x = p->x - c.x, y = p->y - c.y;
        p->x = c.x + x * fCos + y * fSin;
        p->y = c.y + y * fCos - x * fSin;
    }
}

void RtsCam::SetLookatDist(float d)
{
    const float vx = m_eye.x - m_lookAt.x, vy = m_eye.y - m_lookAt.y;
    // Scales the whole offset by the ratio of the new ground distance to the old. An offset of (0,
    // -40, 30) with d = 20 becomes (0, -20, 15).
    const float k = d * InvLength2(vx, vy);
    m_eye.x = m_lookAt.x + vx * k;
    m_eye.y = m_lookAt.y + vy * k;
    m_eye.z = m_lookAt.z + (m_eye.z - m_lookAt.z) * k;
    m_fLookatDist = d;
}

void RtsCam::SetYawRestore(bool bOn)
{
    m_bYawRestore = bOn;
    // Switching on snaps the eye to the -y side of the look-at at once, the direction
    // UpdateUnlocked later turns back to after a rotation.
    if (bOn) {
        m_eye.x = m_lookAt.x;
        m_eye.y = m_lookAt.y - m_fLookatDist;
    }
}

void RtsCam::SetMouseLook(bool bOn)
{
    // UpdateUnlocked asks for mouse look on every frame the button is held. Without this return
    // the centred cursor would overwrite the saved restore position.
    if (bOn == m_bMouseLook)
        return;
    if (!bOn) {
        BAS::Terminal::SetCursorClientPos(m_aiRestoreCursor[0], m_aiRestoreCursor[1]);
        BAS::Terminal::ShowCursor();
        m_bMouseLook = false;
        return;
    }
    BAS::Terminal::GetCursorClientPos(m_aiRestoreCursor[0], m_aiRestoreCursor[1]);
    float x = 0.0f, y = 0.0f;
    BAS::Terminal::GetCursorPosRel(x, y);
    const float cx = std::clamp(x, -kCursorEdge, kCursorEdge), cy = std::clamp(y, -kCursorEdge, kCursorEdge);
    // Never restored onto the edge, where the cursor would scroll the map.
    if (cx != x || cy != y) {
        // Converts the pulled-in position back to pixels: 0.985 on a width of 1920 gives 1.985 *
        // 960, cut to 1905.
        const bool bFull = BAS::Terminal::IsFullScreen();
        const float w = static_cast<float>(bFull ? BAS::Terminal::GetDesktopWidth() : BAS::Terminal::GetWidth());
        const float h = static_cast<float>(bFull ? BAS::Terminal::GetDesktopHeight() : BAS::Terminal::GetHeight());
        m_aiRestoreCursor[0] = static_cast<int32_t>((cx + 1.0f) * w * 0.5f);
        m_aiRestoreCursor[1] = static_cast<int32_t>((cy + 1.0f) * h * 0.5f);
    }
    BAS::Terminal::HideCursor();
    BAS::Terminal::CenterCursor();
    // Read back after centring, so that later frames put the cursor on the very pixel it reached
    // here.
    BAS::Terminal::GetCursorClientPos(m_aiCentreCursor[0], m_aiCentreCursor[1]);
    m_bMouseLook = true;
}

void RtsCam::SetCamera(const BAS::Point& eye, const BAS::Point& lookAt, float fSeconds, bool bPrecise)
{
    // Game units are hundredths of a metre: 1234 is 12.34 m, or with bPrecise 1234000 is the same.
    const float fScale = bPrecise ? 0.01f * 0.001f : 0.01f;
    m_targetEye = {static_cast<float>(eye.x) * fScale, static_cast<float>(eye.y) * fScale,
                   static_cast<float>(eye.z) * fScale};
    m_targetLookAt = {static_cast<float>(lookAt.x) * fScale, static_cast<float>(lookAt.y) * fScale,
                      static_cast<float>(lookAt.z) * fScale};
    // The target is clamped before the move starts, so a flight ends inside the border and needs
    // no correction on the way.
    ClampToBorder(m_targetLookAt, m_targetEye);
    // A timed move is advanced by UpdateLocked; an unlocked camera leaves it waiting.
    m_fMoveTime = fSeconds;
    if (fSeconds == 0.0f) {
        m_eye = m_targetEye;
        m_lookAt = m_targetLookAt;
        m_fHeight = m_eye.z - m_lookAt.z;
    }
}

int32_t RtsCam::OnKey(const BAS::Terminal::KeyEvent* pEvent)
{
    BAS::ScopedLock lock(&GameLock);
    if (IsLuaKeyboardFocusSet())
        return BAS::Terminal::eContinueProcessing;
    switch (pEvent->m_iKey) {
    case kKeyShift:
        // Type 2 starts mouse look and type 1 ends it; other types pass on, as does the key in the
        // editor.
        if (IsEditorActive() || (pEvent->m_uType != 1 && pEvent->m_uType != 2))
            return BAS::Terminal::eContinueProcessing;
        SetMouseLook(pEvent->m_uType == 2);
        return BAS::Terminal::eConsumed;
    case kKeyPageUp:
    case kKeyPageDown:
        if (IsEditorActive())
            return BAS::Terminal::eContinueProcessing;
        s_iWheel += pEvent->m_iKey == kKeyPageUp ? m_iUpDownSpeed : -m_iUpDownSpeed;
        return BAS::Terminal::eConsumed;
    default:
        return BAS::Terminal::eContinueProcessing;
    }
}

int32_t RtsCam::OnMouse(const BAS::Terminal::MouseEvent* pEvent)
{
    BAS::ScopedLock lock(&GameLock);
    if (IsLuaKeyboardFocusSet() || pEvent->m_uType != 2)
        return BAS::Terminal::eContinueProcessing;
    int32_t w = pEvent->m_iWheel;
    // The editor makes each wheel event stronger by the page-key step: 120 becomes 145 with the
    // default of 25.
    if (IsEditorActive())
        w += pEvent->m_iWheel > 0 ? m_iUpDownSpeed : -m_iUpDownSpeed;
    // A missing option reads as 0 and flips the sign too. A wheel of 120 then adds -120, which
    // lowers the camera by 3.6 m outside zoom mode.
    if (LuaEvalInt(0, "return options.invwheel") == 0)
        w = -w;
    s_iWheel += w;
    return BAS::Terminal::eConsumed;
}

void RtsCam::Update(float dt)
{
    if (!m_pState)
        return;
    // A scripted move goes on while the window is inactive; user control waits until it is active
    // again.
    if (m_bLocked)
        UpdateLocked(dt);
    else if (BAS::Terminal::IsActive())
        UpdateUnlocked(dt);
}

void RtsCam::UpdateLocked(float dt)
{
    if (m_fMoveTime != 0.0f) {
        // The fraction is of the time left, not of the whole move, which gives an even speed: with
        // 2 s left, a step of 0.5 covers a quarter, the next a third of the rest. The last step
        // has a fraction of 1, lands on the target and leaves exactly 0.
        const float s = std::min(dt, m_fMoveTime);
        const float f = s / m_fMoveTime;
        m_eye = Vec3Add(m_eye, Vec3Scale(Vec3Sub(m_targetEye, m_eye), f));
        m_lookAt = Vec3Add(m_lookAt, Vec3Scale(Vec3Sub(m_targetLookAt, m_lookAt), f));
        m_fMoveTime -= s;
    }
    m_fHeight = m_eye.z - m_lookAt.z;
    // Scripted views may go beyond the height limits.
    WriteTransform(false);
}

void RtsCam::UpdateUnlocked(float dt)
{
    using BAS::Terminal;
    const bool bEditor = IsEditorActive();
    // Gates the bound scroll keys; the cursor at the screen edge scrolls regardless.
    const bool bInput = !IsLuaKeyboardFocusSet() && !bEditor;
    bool bShift = Terminal::IsKeyDown(kKeyShift);
    bool bCtrl = Terminal::IsKeyDown(kKeyCtrl);
    bool abKeys[4];
    for (int i = 0; i < 4; ++i)
        abKeys[i] = bInput && m_aiKeys[i] != 0 && Terminal::IsKeyDown(m_aiKeys[i]);
    const bool bForward = abKeys[0], bBack = abKeys[1], bLeft = abKeys[2], bRight = abKeys[3];

    BAS::IXInput* pPads = g_pXInput.Get();
    // Setting both modifiers keeps mouse look from being switched off again a few lines below,
    // also in the editor, where Shift and Ctrl are both required.
    if (Terminal::IsMiddleButtonDown() || (pPads && pPads->IsButtonDown(0, kPadMouseLookButton))) {
        SetMouseLook(true);
        bShift = bCtrl = true;
    }
    if (bEditor)
        bShift = bShift && bCtrl;
    if (m_bMouseLook && !bShift)
        SetMouseLook(false);

    float rx = 0.0f, ry = 0.0f;
    // Must be read before mouse look puts the cursor back to the centre, or its movement would be
    // lost.
    Terminal::GetCursorPosRel(rx, ry);

    BAS::Point a(0, 0, 0), b(0, 0, 0);
    if (pPads) {
        // Sticks are added up over the connected pads that the script accepts as view controllers.
        for (int32_t i = 0; i < pPads->MaxControllers(); ++i) {
            if (!pPads->IsControllerConnected(i) || !CallXInput("IsViewController", i))
                continue;
            const BAS::Point left = pPads->GetLeftThumb(i), right = pPads->GetRightThumb(i);
            a.x += left.x;
            a.y += left.y;
            b.x += right.x;
            b.y += right.y;
        }
    }
    bool bViewChanged = false;
    if (pPads) {
        const float fAngle = m_fRotateSpeed * g_varCameraRTSPrecisionRotate.Get() * SignedSquare(b.x) * -0.0001f;
        if (std::fabs(fAngle) > 0.0001f) {
            Rotate(fAngle);
            bViewChanged = true;
        }
    }

    // A reference to the transform of the last write; the scroll axes below come from it, not from
    // a turn made in this update.
    const Transform& t = *m_pState;
    if (Terminal::IsKeyDown(kKeySpace) && Terminal::IsLeftButtonDown() && bEditor) {
        const float dx = m_lookAt.x - m_eye.x, dy = m_lookAt.y - m_eye.y;
        const float fLength = std::sqrt(dx * dx + dy * dy);
        if (fLength > 0.0f) {
            const float fx = dx / fLength, fy = dy / fLength;
            const float mx = rx - s_afPreviousCursor[0], my = ry - s_afPreviousCursor[1];
            // The cursor's y grows downwards. Facing (0, 1) with a drag factor of 25, a move of
            // 0.1 right and 0.2 down shifts the view by (2.5, 5).
            const float sx = m_fDragFactor * (my * fx + mx * fy), sy = m_fDragFactor * (my * fy - mx * fx);
            m_eye.x += sx;
            m_eye.y += sy;
            m_lookAt.x += sx;
            m_lookAt.y += sy;
        }
    } else if (m_bMouseLook) {
        // The centre is read back after the cursor is placed there, and its difference from the
        // earlier position is this frame's movement. Upward movement raises the camera: 0.1 at a
        // speed of 40 adds 4 m to the pending height.
        Terminal::SetCursorClientPos(m_aiCentreCursor[0], m_aiCentreCursor[1]);
        float cx = 0.0f, cy = 0.0f;
        Terminal::GetCursorPosRel(cx, cy);
        Terminal::HideCursor();
        float h = (cy - ry) * m_fMoveSpeedNormal;
        if (bForward)
            h += 3.0f * m_fMoveSpeedNormal * dt;
        if (bBack)
            h -= 3.0f * m_fMoveSpeedNormal * dt;
        m_fPendingHeight += m_bInvertY ? -h : h;
        float fAngle = (cx - rx) * m_fRotateSpeed;
        if (bLeft)
            fAngle += 3.0f * m_fRotateSpeed * dt;
        if (bRight)
            fAngle -= 3.0f * m_fRotateSpeed * dt;
        Rotate(m_bInvertX ? -fAngle : fAngle);
    } else {
        // Yaw 0 puts the eye straight on the -y side. The turn stops at 0 without overshooting,
        // where the sine is exactly 0, so the x coordinates become equal and this block is skipped
        // from then on.
        if (m_bYawRestore && m_eye.x != m_lookAt.x) {
            const float dx = m_eye.x - m_lookAt.x, dy = m_eye.y - m_lookAt.y;
            const float fDist = std::sqrt(dx * dx + dy * dy);
            float fYaw = static_cast<float>(BAS::Atan2(dx, -dy));
            const float fTurn = 4.0f * m_fRotateSpeed * dt;
            fYaw = fYaw > 0.0f ? std::max(0.0f, fYaw - fTurn) : std::min(0.0f, fYaw + fTurn);
            m_eye.x = m_lookAt.x + std::sin(fYaw) * fDist;
            m_eye.y = m_lookAt.y - std::cos(fYaw) * fDist;
        }
        float fSpeed = m_fMoveSpeedNormal;
        if (bShift && bCtrl && bEditor)
            fSpeed = m_fMoveSpeedFast * 2.0f;
        else if (bCtrl)
            fSpeed = m_fMoveSpeedFast;
        // A height floor of zero would divide by zero.
        const float fHeightFactor =
            m_fMinHeight > 0.0f ? (2.0f * m_fMinHeight + m_fHeight) / (3.0f * m_fMinHeight) : 1.0f;
        // Scrolling speeds up with height. At the minimum height the factor is 1; with a minimum
        // of 20 and a height of 75 it is 115 / 60, about 1.9.
        const float fStep = fSpeed * dt * fHeightFactor;
        // Dividing by the ground length makes a step cover the same distance at any pitch. The z
        // parts serve the pad threshold below and do not move the camera.
        const float kRight = InvLength2(t.R0.x, t.R0.y), kAhead = InvLength2(t.R1.x, t.R1.y);
        const float rightX = t.R0.x * kRight, rightY = t.R0.y * kRight, rightZ = t.R0.z * kRight;
        const float aheadX = t.R1.x * kAhead, aheadY = t.R1.y * kAhead, aheadZ = t.R1.z * kAhead;
        float mx = 0.0f, my = 0.0f;
        // Left wins over right and forward over back when both apply; a cursor at the edge counts
        // like a held key.
        if (bLeft || rx < -0.99f) {
            mx -= rightX * fStep;
            my -= rightY * fStep;
        } else if (bRight || rx > 0.99f) {
            mx += rightX * fStep;
            my += rightY * fStep;
        }
        if (bForward || ry < -0.99f) {
            mx += aheadX * fStep;
            my += aheadY * fStep;
        } else if (bBack || ry > 0.99f) {
            mx -= aheadX * fStep;
            my -= aheadY * fStep;
        }
        const float fPad = fStep / 32768.0f * g_varCameraRTSPrecisionMove.Get() * 0.01f;
        const float px = (rightX * a.x + aheadX * a.y) * fPad, py = (rightY * a.x + aheadY * a.y) * fPad;
        const float pz = (rightZ * a.x + aheadZ * a.y) * fPad;
        // Pad steps up to 0.1 mm are dropped, so a resting stick does not report a changed view.
        if (px * px + py * py + pz * pz > 1e-8f) {
            mx += px;
            my += py;
            bViewChanged = true;
        }
        m_eye.x += mx;
        m_eye.y += my;
        m_lookAt.x += mx;
        m_lookAt.y += my;
    }
    s_afPreviousCursor[0] = rx;
    s_afPreviousCursor[1] = ry;

    // The wheel either scales the zoom or adds height: 100 steps multiply the zoom by 1.03 or add
    // 3 m.
    const bool bZooming = g_varCameraRTSZoomingMode.Get() != 0;
    if (bZooming)
        m_fZoomScale *= 1.0f + static_cast<float>(s_iWheel) * 0.0003f;
    else
        m_fPendingHeight += static_cast<float>(s_iWheel) * 0.03f;
    if (pPads) {
        const float f = static_cast<float>(m_iUpDownSpeed) * SignedSquare(b.y) * g_varCameraRTSPrecisionHeight.Get() * 0.01f;
        if (std::fabs(f) > 0.0001f) {
            bViewChanged = true;
            if (bZooming)
                m_fZoomScale *= 1.0f + f * 0.001f;
            else
                m_fPendingHeight += f;
        }
    }
    // Limits read from a file or set by a script may cross; the lower wins.
    if (bZooming)
        m_fZoomScale = std::max(std::min(m_fZoomScale, m_fMaxZoom), m_fMinZoom);
    // Bounds the pending amount so that the height ends within its limits: at 70 of 75 at most 5 m
    // more can wait.
    m_fPendingHeight = std::min(std::max(m_fPendingHeight, m_fMinHeight - m_fHeight), m_fMaxHeight - m_fHeight);
    // The counter is shared, so the first unlocked camera to update uses up the steps.
    s_iWheel = 0;

    // Pays out a share that depends on the frame time: with an inertia of 4 and 0.05 s, a fifth of
    // what is left. Shift or Ctrl applies it all at once. The cap of 1 prevents overshooting in
    // long frames.
    const float fHeightStep = bShift || bCtrl ? m_fPendingHeight : m_fPendingHeight * std::min(1.0f, m_fHeightInertia * dt);
    m_fPendingHeight -= fHeightStep;
    m_fHeight += fHeightStep;
    m_eye.z += fHeightStep;
    m_lookAt.z += fHeightStep;

    // Comes before the ground is sampled, since it can move the eye to another spot.
    ClampToBorder(m_lookAt, m_eye);

    const float g = 0.01f * static_cast<float>(CameraSurfaceHeightAt(m_eye));
    // Clearance is held between 10 m below and 20 m above the wanted height, and at least 0.5 m,
    // then eased towards it. At height 30 with the eye at 50 and ground at 35, the clearance of 15
    // is raised to 20; a frame of 0.05 s makes it 22, so the eye goes to 57.
    float c = std::min(std::max(m_eye.z - g, std::max(m_fHeight - 10.0f, 0.5f)), m_fHeight + 20.0f);
    c += (m_fHeight - c) * std::min(1.0f, m_fHeightInertia * dt);
    m_eye.z = g + c;
    m_lookAt.z = m_eye.z - m_fHeight;

    // The view must never point straight down.
    if (m_lookAt.x == m_eye.x && m_lookAt.y == m_eye.y)
        m_lookAt.y += 0.003f;
    WriteTransform(true);
    // Set by pad input alone. The call follows the write, so the script finds the new view in
    // place.
    if (bViewChanged)
        CallXInput("ViewChanged", -1);
}

void RtsCam::WriteTransform(bool bLimitHeight)
{
    // Works on a copy; storing the zoomed eye would multiply the zoom again every frame.
    D3DXVECTOR3 e = Vec3Add(m_lookAt, Vec3Scale(Vec3Sub(m_eye, m_lookAt), m_fZoomScale));
    // Limits the height but not the ground distance: a height of 60 at zoom 1.5 is cut from 90 to
    // 75, which flattens the view a little. The minimum is tested last and wins if the limits
    // cross.
    if (bLimitHeight) {
        if (e.z - m_lookAt.z > m_fMaxHeight)
            e.z = m_lookAt.z + m_fMaxHeight;
        if (e.z - m_lookAt.z < m_fMinHeight)
            e.z = m_lookAt.z + m_fMinHeight;
    }
    TransformLookAt(*m_pState, e, m_lookAt, D3DXVECTOR3{0.0f, 0.0f, 1.0f});
}

} // namespace GFX
