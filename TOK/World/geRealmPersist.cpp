// The 'city' form. A loaded realm must be whole: both maps sized to its
// terrain, no object in both, a finder serving it, a scene and a diplomacy
// table; anything else is a damaged save and refused. Older saves lack the
// straight-line finder and hold the grid finder bare.
#include <unordered_set>

#include "BAS/Core/crException.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfStraightLinePF.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSerializeString.h"

namespace TOK {

namespace {

template <class T>
void PersistOwned(BAS::IPersistStream& stream, std::unique_ptr<T>& pOwned)
{
    T* pObject = pOwned.get();
    BAS::PersistOwnedAs(stream, pObject);
    if (stream.IsWriting()) return;
    pOwned.reset(pObject);
    if (!pObject) BAS_THROW(BAS::Persist::Exception);
}

void AddObjects(IMap& map, std::unordered_set<const GameObject*>& out, bool& bShared)
{
    MapObjectList objects;
    if (const auto* pMap = dynamic_cast<const CMap*>(&map)) pMap->ListObjects(objects);
    for (const GameObject* p : objects) bShared |= !out.insert(p).second;
}

void CheckMaps(Realm& realm)
{
    const BAS::Point size(realm.m_pTerrain->m_nSizeX, realm.m_pTerrain->m_nSizeY);
    for (IMap* pMap : {realm.m_pMap.get(), realm.m_pSmallMap.get()})
        if (!pMap->GetSize().EqualXY(size)) BAS_THROW(BAS::Persist::Exception);
    std::unordered_set<const GameObject*> objects;
    bool bShared = false;
    AddObjects(*realm.m_pMap, objects, bShared);
    AddObjects(*realm.m_pSmallMap, objects, bShared);
    if (bShared || objects.count(&realm)) BAS_THROW(BAS::Persist::Exception);
}

} // namespace

void Realm::PersistTerrain(BAS::IPersistStream& stream)
{
    if (!stream.IsWriting()) {
        m_pTerrain = std::make_unique<Terrain>();
        ReadPathfindSettings();
    }
    m_pTerrain->Persist(stream);
}

void Realm::PersistPathfinders(BAS::IPersistStream& stream)
{
    IPathfinder* pStraight = m_pStraightPF.get();
    BAS::PersistObjectAs(stream, pStraight);
    // Refused before it is owned: a finder named here may belong elsewhere.
    if (!stream.IsWriting() && pStraight && (!dynamic_cast<StraightLinePF*>(pStraight) || pStraight->GetRealm() != this))
        BAS_THROW(BAS::Persist::Exception);
    IPathfinder* pDestlock = m_pDestlockPF.get();
    BAS::PersistObjectAs(stream, pDestlock);
    if (stream.IsWriting()) return;
    if (!pDestlock || pDestlock == pStraight || pDestlock->GetRealm() != this) BAS_THROW(BAS::Persist::Exception);
    if (pStraight) stream.TakeObject(pStraight);
    stream.TakeObject(pDestlock);
    // Saves from before destination locking hold the grid finder bare.
    if (dynamic_cast<AStarPathfinder*>(pDestlock)) pDestlock = DestlockPF::Create(pDestlock);
    m_pDestlockPF.reset(pDestlock);
    // Saves from before the straight-line finder have none.
    m_pStraightPF.reset(pStraight ? pStraight : StraightLinePF::Create(this));
}

void Realm::Persist(BAS::IPersistStream& stream)
{
    const bool bReading = !stream.IsWriting();
    stream.Tag("Realm");
    GameObject::Persist(stream);
    PersistTerrain(stream);
    PersistOwned(stream, m_pMap);
    PersistOwned(stream, m_pSmallMap);
    SerializeString(stream, m_strFolder);
    PersistPathfinders(stream);
    stream.Persist(m_bPassEditsSuspended);
    PersistOwned(stream, m_pSceneParams);
    PersistOwned(stream, m_pDiplomacy);
    if (bReading) {
        CheckMaps(*this);
        m_pTerrain->MarkHeightsDirty(m_pTerrain->MapBox());
    }
}

} // namespace TOK
