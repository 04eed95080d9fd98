/*
 * Moves a walker along mesh points one step at a time, measuring each step between heights sampled
 * from the terrain where a point has none of its own.
 */
#include "TOK/Path/pfGeometricPath.h"

#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

GeometricPath::GeometricPath(GeometricPathfinder* pFinder, const BAS::Point* pBegin, const BAS::Point* pEnd,
                             PathPoints points, int32_t iStepLength, int32_t iStepTime, int32_t iRadius,
                             int32_t iClass)
    : SteppedPath(pBegin, pEnd, std::move(points), iStepLength, iStepTime, iRadius, iClass, false), m_pFinder(pFinder)
{
}

BAS::Point GeometricPath::OnGround(const BAS::Point& p) const
{
    IPathfindRealm* pRealm = m_pFinder ? m_pFinder->GetRealm() : nullptr;
    const Terrain* pTerrain = pRealm ? pRealm->GetTerrain() : nullptr;
    if (p.HasZ() || !pTerrain) return p;
    return {p.x, p.y, SampleHeightGrid(p, *pTerrain, pTerrain->m_pHeight)};
}

PathState GeometricPath::GetNextPoint(BAS::Point& ptPos, int32_t& iDuration)
{
    const PathState state = PrepareStep();
    if (state != pfInProgress) return state;
    // Read before m_ptCurrent changes, since the sampled heights below would hide that both ends
    // lie on the ground.
    const bool bOnTheGround = !m_ptCurrent.HasZ() && !m_ptTarget.HasZ();
    const BAS::Point from = OnGround(m_ptCurrent);
    const Step step = MeasureStep(from, OnGround(m_ptTarget));
    if (step.bArrives) {
        m_ptCurrent = m_ptTarget;
    } else {
        m_ptCurrent = from + step.delta;
        // A step without height keeps the height it started from.
        if (!step.delta.HasZ()) m_ptCurrent.z = from.z;
    }
    // Drops the sampled height again, so the next step samples the terrain at the new position
    // instead of carrying an old height along.
    if (bOnTheGround) m_ptCurrent.z = BAS::Point::kNoZ;
    ptPos = m_ptCurrent;
    iDuration = DurationOf(step);
    return pfInProgress;
}

void GeometricPath::Recompute() { TakeOverFrom<GeometricPath>(m_pFinder); }

} // namespace TOK
