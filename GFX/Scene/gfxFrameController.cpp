/*
 * Converts metres to integer game units and back, and ties a camera controller to the state the
 * game lends it.
 */
#include "GFX/Scene/gfxFrameController.h"

#include <cmath>

namespace GFX {

static_assert(sizeof(Transform) == sizeof(float) * 13, "the game's camera state is a Transform");

int32_t MetresToGameUnits(float fMetres)
{
    // The 0.1 lifts a product that falls just short of a whole unit: 28.99999 becomes 29.09999 and
    // truncates to 29.
    return SaturatingTruncate(fMetres * 100.0f + 0.1f);
}

int32_t SaturatingTruncate(float f)
{
    // NaN fails both range tests below and would reach the cast, where its conversion is
    // undefined.
    if (std::isnan(f))
        return 0;
    // The largest float below 2^31; one more would read as an unset z.
    if (f >= 2147483520.0f)
        return 2147483520;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

BAS::Point MetresToGamePoint(const D3DXVECTOR3& v)
{
    return BAS::Point(MetresToGameUnits(v.x), MetresToGameUnits(v.y), MetresToGameUnits(v.z));
}

D3DXVECTOR3 GamePointToMetres(const BAS::Point& p)
{
    return {static_cast<float>(p.x) * 0.01f, static_cast<float>(p.y) * 0.01f, static_cast<float>(p.z) * 0.01f};
}

void FrameController::Persist(BAS::IPersistStream& stream)
{
    stream.Persist(m_bLocked);
    if (!stream.IsWriting())
        m_pState = nullptr;
}

void FrameController::Activate(float* pCameraState)
{
    m_pState = reinterpret_cast<Transform*>(pCameraState);
    if (m_pState)
        OnActivate();
}

void FrameController::Deactivate()
{
    // The hook runs before the pointer is cleared, so it can still use the state if one was lent.
    OnDeactivate();
    m_pState = nullptr;
}

} // namespace GFX
