/*
 * Changes an object's own scale and works out the sizes that follow from it. Scales are
 * percentages, so each product is divided by 100 and truncated.
 */
#include <algorithm>

#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/Script/luaClassInstance.h"

namespace TOK {

void GameObject::SetScale(int32_t iPercent)
{
    if (m_nScale == iPercent) return;
    // Surfaces are cleared while m_nScale still holds the old value and applied again once the new
    // one is stored.
    if (g_objectHooks.pfnClearSurfaces) g_objectHooks.pfnClearSurfaces(*this, kAllSurfaceKinds);
    m_gofFlags |= gofScaleChanged;
    m_nScale = static_cast<uint16_t>(iPercent);
    if (IMap* pMap = GetMap(); pMap && (pMap->GetEnumFlags(*this) & efHasBillboard)) pMap->MarkBillboardDirty(m_ptPos);
    if (g_objectHooks.pfnApplySurfaces) g_objectHooks.pfnApplySurfaces(*this, kAllSurfaceKinds);
}

// The object must have a parent. Own scale 150 on a spot of 50 under a parent of 200: 200 * 50 /
// 100 = 100, then 150 * 100 / 100 = 150.
int32_t GameObject::GetAttachedWorldScale() const
{
    const GameObject* pParent = GetParent();
    int64_t iSpotScale = 100;
    if (const Entity* pEntity = pParent->GetEntity())
        if (const EntitySpot* pSpot = pEntity->GetSpot(GetAttachSpot())) iSpotScale = pSpot->m_nScale;
    // 64 bits: deep chains of large scales must not overflow.
    const int64_t iParent = int64_t(pParent->GetWorldScale()) * iSpotScale / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(m_nScale) * iParent / 100, INT32_MIN, INT32_MAX));
}

int32_t GameObject::GetRadius() const
{
    static const BAS::StringKey s_radius("radius");
    int64_t r = m_pClassInstance ? m_pClassInstance->GetIntMember(s_radius) : kMissingIntMember;
    // A positive class radius wins over the state's sphere.
    if (r <= 0)
        if (const Entity* pEntity = GetEntity()) {
            const EntityState* pState = pEntity->GetState(m_nState, false);
            r = pState ? pState->m_nBSphereRadius : 0;
        }
    return static_cast<int32_t>(std::max<int64_t>(r, 0) * m_nScale / 100);
}

} // namespace TOK
