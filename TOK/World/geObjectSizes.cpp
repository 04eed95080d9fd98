// Steps and sizes of an object from its entity's current state record and
// its own scale, computed when asked. Products are taken in 64 bits and cut
// to 32, so large scales wrap rather than overflow.
#include <cmath>

#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRenderObj.h"

namespace TOK {

namespace {

int32_t Scaled(int32_t v, int32_t iPercent)
{
    return static_cast<int32_t>(int64_t(v) * iPercent / 100);
}

} // namespace

BAS::Point GameObject::GetStepVector(int32_t iState, int32_t iDegrees) const
{
    const Entity* pEntity = GetEntity();
    if (!pEntity) return BAS::Point(0, 0, 0);
    const BAS::Point v = pEntity->GetStepVector(iState);
    BAS::Point step(Scaled(v.x, m_nScale), Scaled(v.y, m_nScale));
    if (v.HasZ()) {
        const int32_t iProduct = static_cast<int32_t>(int64_t(v.z) * m_nScale);
        if (iProduct != BAS::Point::kNoZ) step.z = iProduct / 100;
    }
    if (m_gofFlags & gofMirrored) {
        step.x = -step.x;
        if (step.HasZ()) step.z = -step.z;
    }
    // The entity's steps face +y; angle 0 faces +x.
    return RotatePointZ(step, iDegrees - 90);
}

int32_t GameObject::GetStepLength(int32_t iState) const
{
    const Entity* pEntity = GetEntity();
    if (!pEntity) return 0;
    const EntityState* pState = pEntity->GetState(iState, false);
    return Scaled(pState ? pState->m_nStepLength : -1, m_nScale);
}

int32_t GameObject::GetHeight() const
{
    const Entity* pEntity = GetEntity();
    const EntityState* pState = pEntity ? pEntity->GetState(m_nState, false) : nullptr;
    if (!pState) return 0;
    return static_cast<int32_t>((int64_t(pState->m_ptBSphereCentre.z) + pState->m_nBSphereRadius) * m_nScale / 100);
}

void GameObject::GetBSphere(BAS::Point& ptCentre, int32_t& iRadius) const
{
    float afCentre[3];
    float fRadius;
    if (m_pRenderObj && m_pRenderObj->GetWorldBSphere(afCentre, fRadius)) {
        // Metres to world units; the 0.1 keeps a centre on a whole unit from
        // truncating below it.
        ptCentre = BAS::Point(static_cast<int32_t>(afCentre[0] * 100 + 0.1f), static_cast<int32_t>(afCentre[1] * 100 + 0.1f),
                              static_cast<int32_t>(afCentre[2] * 100 + 0.1f));
        iRadius = static_cast<int32_t>(fRadius * 100);
        return;
    }
    ptCentre = m_ptPos;
    iRadius = GetRadius();
}

BAS::Box GameObject::GetBBox()
{
    const BAS::Point q = GetVisualPosNow();
    const Entity* pEntity = GetEntity();
    if (!pEntity) return BAS::Box(q, q);
    const EntityState* pState = pEntity->GetState(m_nState, false);
    const auto moved = [&q](const BAS::Point& corner) {
        return BAS::Point(corner.x + q.x, corner.y + q.y, corner.HasZ() && q.HasZ() ? corner.z + q.z : corner.z);
    };
    const BAS::Point zero(0, 0, 0);
    return BAS::Box(moved(pState ? pState->m_ptBoxMin : zero), moved(pState ? pState->m_ptBoxMax : zero));
}

int32_t GameObject::GetMaxRadius() const
{
    const StaticClassInfo* pInfo = GetStaticClassInfo();
    if (pInfo && pInfo->is_Shapeshifter) {
        // Before any ChangeEntity, or naming a class no longer there: its own.
        const char* szCurrent = m_pClassInstance->GetStringMember(BAS::StringKey("current_class"));
        if (const StaticClassInfo* pCurrent = szCurrent ? LookupStaticClassInfo(BAS::StringKey(szCurrent)) : nullptr)
            pInfo = pCurrent;
    }
    return pInfo && pInfo->entity ? pInfo->entity->m_nMaxRadius : 0;
}

void GameObject::ClearBridgePoints()
{
    if (m_pEx->m_pBridgePoints) m_pEx->m_pBridgePoints.reset();
}

} // namespace TOK
