/*
 * Walks a path over the grid one step at a time: the base class prepares a step, then the current
 * point moves towards the target and the step's duration is reported. A path that is destroyed
 * takes itself off its finder's live list.
 */
#include "TOK/Path/pfGridPath.h"

#include "TOK/Path/pfAStar.h"

namespace TOK {

CPath::CPath(AStarPathfinder* pFinder, const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points,
             int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint)
    : SteppedPath(pBegin, pEnd, std::move(points), iStepLength, iStepTime, iRadius, iClass, bWaypoint),
      m_pFinder(pFinder)
{
}

CPath::~CPath()
{
    if (m_pListedBy) m_pListedBy->Unlist(this);
}

PathState CPath::GetNextPoint(BAS::Point& ptPos, int32_t& iDuration)
{
    const PathState state = PrepareStep();
    if (state != pfInProgress) return state;
    const Step step = MeasureStep(m_ptCurrent, m_ptTarget);
    // The arriving step takes the target itself, so rounding in the delta cannot leave the path
    // beside it.
    m_ptCurrent = step.bArrives ? m_ptTarget : m_ptCurrent + step.delta;
    ptPos = {m_ptCurrent.x, m_ptCurrent.y};
    iDuration = DurationOf(step);
    return pfInProgress;
}

void CPath::Recompute() { TakeOverFrom<CPath>(m_pFinder); }

} // namespace TOK
