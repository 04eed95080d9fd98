/*
 * Flies a camera from polled mouse and keys. Yaw and pitch are the master copy of the view: Update
 * changes them and rebuilds the rotation rows from them. Code that sets the rows directly must
 * therefore call DeriveAngles, or the next Update turns the view back.
 */
#include "GFX/Scene/gfxFlyingCam.h"

#include <cmath>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxVector.h"
#include "TOK/Script/luaTerminalTarget.h"

namespace GFX {

namespace {

BAS::PersistRegistration s_registration(FlyingCam::kPersistId, []() -> BAS::IPersistent* { return new FlyingCam; });

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr int32_t kKeyShift = 0x10, kKeyCtrl = 0x11;

// Either key of a pair moves once along the axis.
struct FlyKeys {
    int32_t iKey;
    int32_t iOtherKey;
    int iAxis; // 0 right, 1 up, 2 forward
    float fSign;
};

// A key without a partner repeats its own code.
constexpr FlyKeys kFlyKeys[] = {
    {0x41, 0x25, 0, -1.0f}, {0x44, 0x27, 0, 1.0f}, {0x57, 0x26, 2, 1.0f},
    {0x53, 0x28, 2, -1.0f}, {0x20, 0x20, 1, 1.0f}, {0x51, 0x51, 1, -1.0f},
};

} // namespace

// The angles are not stored; OnActivate derives them from the view.
void FlyingCam::Persist(BAS::IPersistStream& stream)
{
    FrameController::Persist(stream);
    stream.Persist(m_fFastSpeed);
    stream.Persist(m_fSpeed);
}

void FlyingCam::ReadSpeeds()
{
    const float fFast = g_varFlyCameraSpeed.Get(), fSpeed = g_varFlyCameraScrollSpeed.Get();
    // A fast speed of 0 is kept, while a normal speed of 0 becomes 1.
    m_fFastSpeed = fFast < 0.0f ? 1.0f : fFast;
    m_fSpeed = fSpeed <= 0.0f ? 1.0f : fSpeed;
}

// The inverse of the rotation in Update, from the forward row R2: (0, -1, 0) gives yaw 0 and pitch
// 0, (0, 0, -1) gives pitch pi/2. m_pState must be set.
void FlyingCam::DeriveAngles()
{
    const D3DXVECTOR3& f = m_pState->R2;
    m_fYaw = static_cast<float>(BAS::Atan2(f.x, -f.y));
    m_fPitch = static_cast<float>(-BAS::Atan2(f.z, std::sqrt(f.x * f.x + f.y * f.y)));
}

void FlyingCam::OnActivate()
{
    DeriveAngles();
    BAS::Terminal::CenterCursor();
    BAS::Terminal::HideCursor();
}

void FlyingCam::OnDeactivate()
{
    BAS::Terminal::ShowCursor();
}

void FlyingCam::SetCamera(const BAS::Point& eye, const BAS::Point& target)
{
    if (!m_pState)
        return;
    TransformLookAt(*m_pState, GamePointToMetres(eye), GamePointToMetres(target), D3DXVECTOR3{0.0f, 0.0f, 1.0f});
    DeriveAngles();
}

void FlyingCam::Update(float dt)
{
    using BAS::Terminal;
    if (!m_pState || dt == 0.0f || m_bLocked || !Terminal::IsActive())
        return;
    float rx = 0.0f, ry = 0.0f;
    // Read before centring, which would wipe the offset.
    Terminal::GetCursorPosRel(rx, ry);
    Terminal::CenterCursor();
    m_fPitch += ry;
    m_fYaw += rx;
    if (m_fPitch > kHalfPi)
        m_fPitch = static_cast<float>(kHalfPi);
    if (m_fPitch < -kHalfPi)
        m_fPitch = static_cast<float>(-kHalfPi);
    if (m_fYaw > kPi)
        m_fYaw -= static_cast<float>(2.0 * kPi);
    if (m_fYaw < -kPi)
        m_fYaw += static_cast<float>(2.0 * kPi);
    D3DXMATRIX pitch, yaw, rotation;
    // The added quarter turn makes pitch 0 look level instead of along the z axis.
    D3DXMatrixRotationX(&pitch, m_fPitch + static_cast<float>(kHalfPi));
    D3DXMatrixRotationZ(&yaw, m_fYaw);
    D3DXMatrixMultiply(&rotation, &pitch, &yaw);
    MatrixToTransformRows(rotation, *m_pState);

    // Only movement stops here; the mouse has already turned the view.
    if (IsLuaKeyboardFocusSet())
        return;
    const float v = Terminal::IsKeyDown(kKeyCtrl) ? m_fFastSpeed : m_fSpeed;
    if (Terminal::IsKeyDown(kKeyShift))
        return;
    // The axes already hold the new rotation. Moves add up without normalising, so forward plus
    // right covers about 1.41 times the distance.
    const D3DXVECTOR3* axes[3] = {&m_pState->R0, &m_pState->R1, &m_pState->R2};
    D3DXVECTOR3 e = m_pState->P;
    for (const FlyKeys& key : kFlyKeys)
        if (Terminal::IsKeyDown(key.iKey) || Terminal::IsKeyDown(key.iOtherKey))
            e = Vec3Add(e, Vec3Scale(*axes[key.iAxis], key.fSign * v * dt));
    m_pState->P = e;
}

} // namespace GFX
