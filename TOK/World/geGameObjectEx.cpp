/*
 * Builds an extension part stamped with the session's clocks, clears its interpolation record, and
 * holds two function-local instances. Each of those is constructed on its first request, so its
 * born times are of that moment, or 0 if there was no session then.
 */
#include "TOK/World/geGameObjectEx.h"

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfPath.h"

namespace TOK {

GameObjectEx::GameObjectEx()
{
    if (g_pGameSession) {
        m_tBorn = g_pGameSession->GetGameTime();
        m_tBornAnim = g_pGameSession->GetAnimTime();
    }
}

GameObjectEx::~GameObjectEx() = default;

void GameObjectEx::ResetInterpolation()
{
    // Written only when different: this may be the shared default.
    if (m_ptPrevPos != kInvalidPos) m_ptPrevPos = kInvalidPos;
    if (m_PrevOrientation != Orientation{}) m_PrevOrientation = Orientation{};
    for (int32_t* p : {&m_timePos, &m_timeAngle, &m_timeAxis, &m_timePosDelta, &m_timeAngleDelta, &m_timeAxisDelta})
        if (*p != 0) *p = 0;
}

GameObjectEx& GetDefaultExtension()
{
    static GameObjectEx s_default;
    return s_default;
}

const GameObjectEx& GetPristineExtension()
{
    static const GameObjectEx s_pristine;
    return s_pristine;
}

} // namespace TOK
