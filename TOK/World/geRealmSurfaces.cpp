// Re-stamping object surfaces after an edit, and moving small objects
// between the realm's two maps as the editor comes and goes. Small objects
// keep their flag through an editor session: only their filing follows the
// editor's state, so leaving the editor puts every one of them back.
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geRealm.h"

namespace TOK {

namespace {

// The surface kinds that write passability: bridge arcs and columns, gates
// and pass blockers.
constexpr uint32_t kPassabilityKinds = 0x2 | 0x4 | 0x40 | 0x200;

class ReapplySurfacesEnum : public IMapEnum {
public:
    explicit ReapplySurfacesEnum(uint32_t uKindMask) : m_uKindMask(uKindMask) {}

    int OnObject(GameObject& object) override
    {
        IMap* pMap = object.GetMap();
        const uint32_t uFlags = pMap ? pMap->GetEnumFlags(object) : _efReserved;
        const uint32_t uNoSurfaces = efNoSurfaces | efNoGeometricSurf;
        if ((uFlags & uNoSurfaces) != uNoSurfaces && g_objectHooks.pfnApplySurfaces)
            g_objectHooks.pfnApplySurfaces(object, m_uKindMask);
        return 0;
    }

private:
    uint32_t m_uKindMask;
};

class SmallObjectsEnum : public IMapEnum {
public:
    int OnObject(GameObject& object) override
    {
        if (object.IsSmallObject()) m_found.push_back(&object);
        return 0;
    }
    MapObjectList m_found;
};

void MoveAll(const MapObjectList& objects, IMap& from, IMap& to)
{
    for (GameObject* p : objects) MoveSmallObject(*p, from, to);
}

} // namespace

void ReapplySurfaces(const BAS::Box& box, Realm* pRealm, uint32_t uKindMask)
{
    Realm& realm = *pRealm;
    const bool bPassability = (uKindMask & kPassabilityKinds) != 0;
    if (bPassability) realm.m_pTerrain->UpdateSlopePassability(box);
    const BAS::Box enumBox = WidenBySurfaceExtent(box);
    ReapplySurfacesEnum e(uKindMask);
    realm.m_pMap->EnumBox(enumBox, e);
    realm.m_pSmallMap->EnumBox(enumBox, e);
    if (!bPassability) return;
    realm.m_pTerrain->MarkPassabilityDirty(box);
    // Walkers whose routes cross the box re-plan.
    for (IPathfinder* pFinder : {realm.m_pDestlockPF.get(), realm.m_pStraightPF.get()})
        if (pFinder) pFinder->InvalidateBox(box);
}

void ReapplySurfacesInArea(Realm* pRealm, const BAS::Box& box)
{
    pRealm->m_bPassEditsSuspended = false;
    ReapplySurfaces(WidenBySurfaceExtent(box), pRealm, kAllSurfaceKinds);
}

void ClearSmallObjectsFlag(Realm* pRealm)
{
    MapObjectList objects;
    pRealm->m_pSmallMap->CollectAll(objects, 0, kAnyEnumFlags);
    MoveAll(objects, *pRealm->m_pSmallMap, *pRealm->m_pMap);
}

void SetSmallObjectsFlag(Realm* pRealm)
{
    SmallObjectsEnum e;
    pRealm->m_pMap->EnumAll(e);
    MoveAll(e.m_found, *pRealm->m_pMap, *pRealm->m_pSmallMap);
}

void MoveSmallObject(GameObject& object, IMap& from, IMap& to)
{
    const BAS::Point pt = object.m_ptPos;
    const uint32_t uFlags = from.GetEnumFlags(object);
    from.Detach(object);
    from.ForgetDetached(object);
    object.m_ptPos = kInvalidPos;
    object.m_pEx->ResetInterpolation();
    to.Detach(object);
    to.SetEnumFlags(object, uFlags);
    if (object.m_gofFlags & gofAlwaysRenderable) to.AddAlwaysRenderable(object);
    // The surfaces stay where they are: the object does not move.
    if (pt == kInvalidPos) return;
    to.Move(object, pt);
    object.m_ptPos = pt;
}

} // namespace TOK
