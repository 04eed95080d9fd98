/*
 * Moves m_ptCurrent toward m_ptDest with MeasurePathStep, measuring each step from where the
 * walker stands, so rounding does not add up along the line. The first GetNextPoint with a usable
 * step length marks the path as started, and from then on its waypoints can be neither read nor
 * replaced.
 */
#include "TOK/Path/pfStraightLinePath.h"

#include "BAS/Core/crIntWrap.h"
#include "TOK/Path/pfPersistPoints.h"
#include "TOK/Path/pfSteppedPath.h"

namespace TOK {

StraightLinePath::StraightLinePath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                                   int32_t iStepTime, int32_t iRadius, int32_t iClass)
    : m_ptStart(ptStart), m_ptDest(ptDest), m_iStepLength(iStepLength), m_iStepTime(iStepTime), m_iRadius(iRadius),
      m_iClass(iClass), m_ptCurrent(ptStart)
{
    UpdateStepVector();
}

void StraightLinePath::UpdateStepVector()
{
    m_ptStepVector = m_ptDest - m_ptStart;
    m_ptStepVector.SetLen(m_iStepLength);
}

PathState StraightLinePath::GetNextPoint(BAS::Point& ptPos, int32_t& iDuration)
{
    // Steps are measured in step lengths: without one the walker cannot move.
    if (m_iStepLength <= 0) return pfFailed;
    m_bStarted = true;
    // The arriving step itself still answers pfInProgress; pfFinished follows on the next call,
    // with position and duration left unwritten.
    if (m_ptCurrent == m_ptDest) return pfFinished;
    const PathStep step = MeasurePathStep(m_ptCurrent, m_ptDest, m_iStepLength);
    // Arrival copies the destination itself, so the equality tests here and in GetState hold. At
    // step length 10 and step time 400, a distance of 32 along an axis is walked as 10, 10 and 12,
    // lasting 400, 400 and 480.
    if (step.bArrives)
        m_ptCurrent = m_ptDest;
    else
        m_ptCurrent += step.delta;
    ptPos = m_ptCurrent;
    iDuration = static_cast<int32_t>(BAS::Mul64(m_iStepTime, step.iMoved) / m_iStepLength);
    return pfInProgress;
}

void StraightLinePath::GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd)
{
    pBegin = &m_ptDest;
    pEnd = pBegin + 1;
}

PathState StraightLinePath::GetState()
{
    if (!m_bStarted) return pfNotStarted;
    return m_ptCurrent == m_ptDest ? pfFinished : pfInProgress;
}

void StraightLinePath::GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass)
{
    iStepLength = m_iStepLength;
    iStepTime = m_iStepTime;
    iRadius = m_iRadius;
    iClass = m_iClass;
}

// A negative index also gives the destination.
BAS::Point StraightLinePath::GetPoint(int32_t iIndex)
{
    if (iIndex == 0) return m_ptStart;
    if (iIndex == 1 || iIndex < 0) return m_ptDest;
    return kInvalidPathPoint;
}

void StraightLinePath::GetWaypoints(PathPoints& points, bool& bWaypoint)
{
    if (m_bStarted) return;
    points = {m_ptDest, m_ptStart};
    bWaypoint = false;
}

// Expects the end first and the start last, as GetWaypoints hands them out; points between them
// are dropped.
void StraightLinePath::SetWaypoints(const PathPoints& points, bool)
{
    if (m_bStarted || points.empty()) return;
    m_ptDest = points.front();
    m_ptStart = points.back();
    UpdateStepVector();
}

void StraightLinePath::Persist(BAS::IPersistStream& stream)
{
    stream.Persist(m_bStarted);
    PersistPoint(stream, m_ptStart);
    PersistPoint(stream, m_ptDest);
    stream.Persist(m_iStepLength);
    stream.Persist(m_iStepTime);
    stream.Persist(m_iRadius);
    stream.Persist(m_iClass);
    PersistPoint(stream, m_ptCurrent);
    PersistPoint(stream, m_ptStepVector);
}

} // namespace TOK
