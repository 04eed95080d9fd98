#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"

namespace TOK {

void GameObject::SetScale(int32_t iPercent)
{
    if (m_nScale == iPercent) return;
    if (g_objectHooks.pfnClearSurfaces) g_objectHooks.pfnClearSurfaces(*this, kAllSurfaceKinds);
    m_gofFlags |= gofScaleChanged;
    m_nScale = static_cast<uint16_t>(iPercent);
    if (IMap* pMap = GetMap(); pMap && (pMap->GetEnumFlags(*this) & efHasBillboard)) pMap->MarkBillboardDirty(m_ptPos);
    if (g_objectHooks.pfnApplySurfaces) g_objectHooks.pfnApplySurfaces(*this, kAllSurfaceKinds);
}

} // namespace TOK
