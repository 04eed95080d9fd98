/*
 * Decides whether a circle on a map is free to be locked as a destination: the map's enumeration
 * hands objects to DLEnumer, which asks to stop at the first one that counts.
 */
#include "TOK/Path/pfDestlockFree.h"

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfPath.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"

namespace TOK {

int DLEnumer::OnObject(GameObject& object)
{
    if ((object.m_gofFlags & gofWaitingGC) || &object == m_pIgnore1 || &object == m_pIgnore2) return 1;
    m_bFree = false;
    return kEnumStop;
}

bool IsDestlockFree(IMap* pMap, const BAS::Point& pt, int32_t iRadius)
{
    if (!pMap) return true;
    DLEnumer e;
    pMap->EnumCircle(pt, iRadius, e);
    return e.m_bFree;
}

bool CanObjectDestlockAt(GameObject* pObject, const BAS::Point& pt)
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pObject || !pRealm || !pRealm->m_pMap) return false;
    IPath* pPath = pObject->GetPath();
    // Without ignoring the lock its own path holds, an object could not lock again close to its
    // present destination. An object without a path has no lock to ignore.
    DLEnumer e(pObject, pPath ? pPath->GetDestlock() : nullptr);
    pRealm->m_pMap->EnumCircle(pt, pObject->GetRadius(), e);
    return e.m_bFree;
}

PathfindSettings* CurrentPathfindSettings()
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->GetPathfindSettings() : nullptr;
}

} // namespace TOK
