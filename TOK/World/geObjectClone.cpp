// A copy of an object in its placement, flags and state. Its surfaces stay
// out of the terrain while it is placed (efNoSurfaces) until it takes over
// the original's enum flags.
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"

namespace TOK {

GameObject* GameObject::Clone(BAS::StringKey cls)
{
    const bool bSameClass = cls.IsEmpty();
    GameObject* pClone = CreateGameObject(bSameClass ? GetClass() : cls);
    if (!pClone) return nullptr;
    if (bSameClass) {
        const Entity* pEntity = GetEntity();
        pClone->BindEntity(pEntity ? pEntity->m_name : BAS::StringKey(), true);
        pClone->m_pClassInstance->CopyFrom(*m_pClassInstance);
    } else {
        const StaticClassInfo* pClass = pClone->GetStaticClassInfo();
        pClone->BindEntity(pClass && pClass->entity ? pClass->entity->m_name : BAS::StringKey(), true);
    }
    pClone->SetEnumFlags(efNoSurfaces | efNoGeometricSurf);
    pClone->PlaceAt(m_ptPos);
    pClone->SetAngle(GetAngle() / 60 * 60, m_pEx->m_timeAngle, m_pEx->m_timeAngleDelta);
    pClone->SetAxis(GetAxis(), m_pEx->m_timeAxis, m_pEx->m_timeAxisDelta);
    pClone->SetScale(m_nScale);
    pClone->m_gofFlags = WithChangeBits(pClone->m_gofFlags | m_gofFlags, m_gofFlags);
    IMap* pMap = GetMap();
    pClone->SetEnumFlags(pMap ? pMap->GetEnumFlags(*this) : _efReserved);
    pClone->SetState(m_nState);
    if (HasPrevPlacement()) {
        pClone->EnsureExtension();
        GameObjectEx& to = *pClone->m_pEx;
        const GameObjectEx& from = *m_pEx;
        to.m_ptPrevPos = from.m_ptPrevPos;
        to.m_PrevOrientation = from.m_PrevOrientation;
        to.m_timePos = from.m_timePos;
        to.m_timeAngle = from.m_timeAngle;
        to.m_timeAxis = from.m_timeAxis;
        to.m_timePosDelta = from.m_timePosDelta;
        to.m_timeAngleDelta = from.m_timeAngleDelta;
        to.m_timeAxisDelta = from.m_timeAxisDelta;
    }
    return pClone;
}

} // namespace TOK
