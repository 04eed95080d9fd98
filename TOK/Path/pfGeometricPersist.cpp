// Persistence of the geometric finder and its paths. A finder keeps its realm
// as an object reference, and a path its finder; a save that lacks either,
// or names a finder of another class, is refused.
#include "TOK/Path/pfGeometricPath.h"
#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfRealm.h"

namespace TOK {

namespace {

void Refuse() { BAS_THROW(BAS::Persist::Exception); }

BAS::PersistRegistration s_finderRegistration(GeometricPathfinder::kPersistId,
                                              []() -> BAS::IPersistent* { return new GeometricPathfinder; });
BAS::PersistRegistration s_pathRegistration(GeometricPath::kPersistId,
                                            []() -> BAS::IPersistent* { return new GeometricPath; });

} // namespace

void GeometricPathfinder::Persist(BAS::IPersistStream& stream)
{
    if (stream.IsWriting()) {
        stream.PersistObject(dynamic_cast<BAS::IPersistent*>(m_pRealm));
        return;
    }
    IPathfindRealm* pRealm = dynamic_cast<IPathfindRealm*>(stream.PersistObject(nullptr));
    if (!pRealm || !pRealm->GetTerrain()) Refuse();
    m_pRealm = pRealm;
}

void GeometricPath::Persist(BAS::IPersistStream& stream)
{
    BAS::PersistObjectAs(stream, m_pFinder);
    if (!stream.IsWriting() && !m_pFinder) Refuse();
    PersistFields(stream);
}

} // namespace TOK
