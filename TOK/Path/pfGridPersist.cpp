// Persistence of the grid finder and its paths. A save must give back a
// consistent pair: every path names a finder that lists it once, and every
// listed path names that finder. Either side may be read first, so a path
// that meets its finder still being read leaves a claim the finder settles
// when its list is complete.
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"
#include "TOK/Path/pfPersistPoints.h"
#include "TOK/Path/pfRealm.h"

namespace TOK {

namespace {

void Refuse() { BAS_THROW(BAS::Persist::Exception); }

BAS::PersistRegistration s_finderRegistration(AStarPathfinder::kPersistId,
                                              []() -> BAS::IPersistent* { return new AStarPathfinder; });
BAS::PersistRegistration s_pathRegistration(CPath::kPersistId, []() -> BAS::IPersistent* { return new CPath; });

} // namespace

void AStarPathfinder::Persist(BAS::IPersistStream& stream)
{
    if (stream.IsWriting()) {
        stream.PersistObject(dynamic_cast<BAS::IPersistent*>(m_pRealm));
        int32_t iCount = static_cast<int32_t>(m_vecLivePaths.size());
        stream.Persist(iCount);
        for (CPath* pPath : m_vecLivePaths)
            stream.PersistObject(pPath);
        return;
    }
    m_bReading = true;
    IPathfindRealm* pRealm = dynamic_cast<IPathfindRealm*>(stream.PersistObject(nullptr));
    if (!pRealm || !pRealm->GetTerrain() || !pRealm->GetPathfindSettings()) Refuse();
    BindRealm(pRealm);
    int32_t iCount = 0;
    stream.Persist(iCount);
    if (iCount < 0) Refuse();
    while (!m_vecLivePaths.empty())
        Unlist(m_vecLivePaths.back());
    for (int32_t k = 0; k < iCount; ++k) {
        CPath* pPath = nullptr;
        BAS::PersistObjectAs(stream, pPath);
        if (!pPath || pPath->m_pListedBy) Refuse();
        if (pPath->GetPathfinder() && pPath->GetPathfinder() != this) Refuse();
        List(pPath);
    }
    for (CPath* pPath : m_vecClaims)
        if (pPath->m_pListedBy != this) Refuse();
    m_vecClaims.clear();
    m_bReading = false;
}

void AStarPathfinder::ClaimListing(CPath* pPath) { m_vecClaims.push_back(pPath); }

void CPath::Persist(BAS::IPersistStream& stream)
{
    BAS::PersistObjectAs(stream, m_pFinder);
    if (!stream.IsWriting()) {
        if (!m_pFinder) Refuse();
        if (m_pListedBy) {
            if (m_pListedBy != m_pFinder) Refuse();
        } else if (m_pFinder->IsReading()) {
            m_pFinder->ClaimListing(this);
        } else {
            Refuse();
        }
    }
    PersistFields(stream);
    if (!stream.IsWriting() && !IsPathfindClass(GetClass())) Refuse();
}

} // namespace TOK
