#include "TOK/Path/pfGridPath.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfSegmentBox.h"

namespace TOK {

CPath::CPath(AStarPathfinder* pFinder, const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points,
             int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint)
    : m_pFinder(pFinder), m_iStepLength(iStepLength), m_iStepTime(iStepTime), m_iRadius(iRadius), m_iClass(iClass),
      m_destinations(pBegin, pEnd), m_points(std::move(points)), m_bWaypoint(bWaypoint)
{
}

CPath::~CPath()
{
    if (m_pListedBy) m_pListedBy->Unlist(this);
}

void CPath::Start()
{
    if (!m_points.empty()) {
        m_ptTarget = m_points.back();
        m_points.pop_back();
        m_ptCurrent = m_ptTarget;
    }
    m_iStepDuration = m_iStepTime;
    if (!m_points.empty()) {
        m_ptTarget = m_points.back();
        m_points.pop_back();
    }
    UpdateBounds();
    m_bStarted = true;
}

void CPath::UpdateBounds()
{
    BAS::Point lo{std::min(m_ptCurrent.x, m_ptTarget.x), std::min(m_ptCurrent.y, m_ptTarget.y)};
    BAS::Point hi{std::max(m_ptCurrent.x, m_ptTarget.x), std::max(m_ptCurrent.y, m_ptTarget.y)};
    for (const BAS::Point& point : m_points) {
        lo = {std::min(lo.x, point.x), std::min(lo.y, point.y)};
        hi = {std::max(hi.x, point.x), std::max(hi.y, point.y)};
    }
    m_ptBoundsMin = lo;
    m_ptBoundsMax = hi;
}

PathState CPath::GetNextPoint(BAS::Point& ptPos, int32_t& iDuration)
{
    // Steps are measured in step lengths: without one the walker cannot move.
    if (m_iStepLength <= 0) return pfFailed;
    if (!m_bStarted) Start();
    if (!m_bWaypoint && m_points.empty() && IsAtTarget()) return pfFinished;
    if (m_bFailed) return pfFailed;
    if (IsFinished()) {
        Recompute();
        if (m_bFailed) return pfFailed;
    }
    if (IsAtTarget() && !m_points.empty()) {
        m_ptTarget = m_points.back();
        m_points.pop_back();
    }
    BAS::Point delta = m_ptTarget - m_ptCurrent;
    const int64_t iLength = static_cast<int64_t>(BAS::ISqrt64(static_cast<uint64_t>(delta.Len2D2())));
    const int64_t a = m_iStepLength;
    int64_t iMoved;
    if (iLength <= a + a / 2) {
        m_ptCurrent = m_ptTarget;
        m_iStepDuration = m_iStepTime;
        iMoved = iLength;
    } else {
        auto scale = [&](int32_t v) { return static_cast<int32_t>(BAS::Mul64(v, a) / iLength); };
        delta = {scale(delta.x), scale(delta.y), delta.HasZ() ? scale(delta.z) : BAS::Point::kNoZ};
        iMoved = static_cast<int64_t>(BAS::ISqrt64(static_cast<uint64_t>(delta.Len2D2())));
        m_ptCurrent = m_ptCurrent + delta;
    }
    ptPos = {m_ptCurrent.x, m_ptCurrent.y};
    iDuration = static_cast<int32_t>(BAS::Mul64(m_iStepDuration, iMoved) / a);
    return pfInProgress;
}

BAS::Point CPath::GetFinalPoint()
{
    const BAS::Point& point = m_points.empty() ? m_ptTarget : m_points.front();
    return {point.x, point.y};
}

void CPath::GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd)
{
    pBegin = m_destinations.data();
    pEnd = pBegin + m_destinations.size();
}

PathState CPath::GetState()
{
    if (!m_bStarted) return pfNotStarted;
    if (m_bFailed) return pfFailed;
    if (m_bWaypoint || !m_points.empty()) return pfInProgress;
    return IsAtTarget() ? pfFinished : pfInProgress;
}

void CPath::GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass)
{
    iStepLength = m_iStepLength;
    iStepTime = m_iStepTime;
    iRadius = m_iRadius;
    iClass = m_iClass;
}

bool CPath::CheckCollision(const BAS::Box& box)
{
    const BAS::Box common = BAS::Box(m_ptBoundsMin, m_ptBoundsMax).Intersection(box);
    if (common.min.x > common.max.x || common.min.y > common.max.y) return false;
    if (SegmentTouchesBox(m_ptCurrent, m_ptTarget, box)) return true;
    BAS::Point from = m_ptTarget;
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        if (SegmentTouchesBox(from, *it, box)) return true;
        from = *it;
    }
    UpdateBounds();
    return false;
}

bool CPath::IsFinished()
{
    return m_bRecompute || (m_bWaypoint && m_points.empty() && IsAtTarget());
}

void CPath::Recompute()
{
    IPath* pResult = m_pFinder ? m_pFinder->FindPath(m_ptCurrent, m_destinations.data(),
                                                     m_destinations.data() + m_destinations.size(), m_iStepLength,
                                                     m_iStepTime, m_iRadius, m_iClass)
                               : nullptr;
    CPath* pNew = dynamic_cast<CPath*>(pResult);
    if (!pNew) {
        m_bFailed = true;
        delete pResult;
        return;
    }
    m_points = std::move(pNew->m_points);
    m_iStepDuration = pNew->m_iStepDuration;
    m_ptCurrent = pNew->m_ptCurrent;
    m_ptTarget = pNew->m_ptTarget;
    m_ptBoundsMin = pNew->m_ptBoundsMin;
    m_ptBoundsMax = pNew->m_ptBoundsMax;
    m_bWaypoint = pNew->m_bWaypoint;
    m_bRecompute = pNew->m_bRecompute;
    m_bFailed = pNew->m_bFailed;
    delete pNew;
    Start();
}

BAS::Point CPath::GetPoint(int32_t iIndex)
{
    const int64_t n = static_cast<int64_t>(m_points.size());
    if (m_bStarted) {
        if (iIndex == 0) return m_ptTarget;
        if (iIndex >= 1 && iIndex <= n) return m_points[static_cast<size_t>(n - iIndex)];
    } else if (iIndex >= 0 && iIndex < n) {
        return m_points[static_cast<size_t>(n - 1 - iIndex)];
    }
    return kInvalidPathPoint;
}

int32_t CPath::GetNumPoints() { return static_cast<int32_t>(m_points.size()) + (m_bStarted ? 1 : 0); }

void CPath::GetWaypoints(PathPoints& points, bool& bWaypoint)
{
    if (m_bStarted) return;
    points = m_points;
    bWaypoint = m_bWaypoint;
}

void CPath::SetWaypoints(const PathPoints& points, bool bWaypoint)
{
    if (m_bStarted) return;
    m_points = points;
    m_bWaypoint = bWaypoint;
}

} // namespace TOK
