// The straight-line finder and the persistence of its paths. A finder keeps
// its realm as an object reference; a save that names none, or a realm
// without terrain, is refused.
#include "TOK/Path/pfStraightLinePF.h"

#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfStraightLinePath.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

BAS::PersistRegistration s_finderRegistration(StraightLinePF::kPersistId,
                                              []() -> BAS::IPersistent* { return new StraightLinePF; });
BAS::PersistRegistration s_pathRegistration(StraightLinePath::kPersistId,
                                            []() -> BAS::IPersistent* { return new StraightLinePath; });

// A line with a height at one end only takes the ground's at the other.
void GroundMissingZ(const Terrain& terrain, BAS::Point& a, BAS::Point& b)
{
    if (a.HasZ() == b.HasZ()) return;
    BAS::Point& flat = a.HasZ() ? b : a;
    flat.z = SampleHeightGrid(flat, terrain, terrain.m_pHeight);
}

} // namespace

StraightLinePF* StraightLinePF::Create(IPathfindRealm* pRealm)
{
    auto* pFinder = new StraightLinePF;
    pFinder->m_pRealm = pRealm;
    pFinder->m_pTerrain = pRealm ? pRealm->GetTerrain() : nullptr;
    return pFinder;
}

IPath* StraightLinePF::FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                                int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    if (!m_pTerrain || !m_pTerrain->IsInBounds(ptStart)) return nullptr;
    for (const BAS::Point* pDest = pBegin; pDest != pEnd; ++pDest)
        if (m_pTerrain->IsInBounds(*pDest)) return FindPath(ptStart, *pDest, iStepLength, iStepTime, iRadius, iClass);
    return nullptr;
}

IPath* StraightLinePF::FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                                int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    if (!m_pTerrain || !m_pTerrain->IsInBounds(ptStart) || !m_pTerrain->IsInBounds(ptDest)) return nullptr;
    BAS::Point start = ptStart, dest = ptDest;
    GroundMissingZ(*m_pTerrain, start, dest);
    return new StraightLinePath(start, dest, iStepLength, iStepTime, iRadius, iClass);
}

void StraightLinePF::Persist(BAS::IPersistStream& stream)
{
    if (stream.IsWriting()) {
        stream.PersistObject(dynamic_cast<BAS::IPersistent*>(m_pRealm));
        return;
    }
    IPathfindRealm* pRealm = dynamic_cast<IPathfindRealm*>(stream.PersistObject(nullptr));
    if (!pRealm || !pRealm->GetTerrain()) BAS_THROW(BAS::Persist::Exception);
    m_pRealm = pRealm;
    m_pTerrain = pRealm->GetTerrain();
}

} // namespace TOK
