/*
 * Walks a route held back to front in m_points, so the next point is the last element and taking
 * it is a pop_back. PrepareStep starts the path on first use, calls Recompute when a new route is
 * due and loads the next target; MeasureStep and DurationOf then give the size and time of the
 * move. Bounds over the remaining route let CheckCollision dismiss distant boxes before it tests
 * single legs.
 */
#include "TOK/Path/pfSteppedPath.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/Path/pfPersistPoints.h"
#include "TOK/Path/pfSegmentBox.h"

namespace TOK {

SteppedPath::SteppedPath(const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points, int32_t iStepLength,
                         int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint)
    : m_iStepLength(iStepLength), m_iStepTime(iStepTime), m_iRadius(iRadius), m_iClass(iClass),
      m_destinations(pBegin, pEnd), m_points(std::move(points)), m_bWaypoint(bWaypoint)
{
}

// The route's first point is the walker's own position. With m_points {C, B, A}, A becomes the
// current point, B the target, and C stays in the list; with one point, current and target
// coincide.
void SteppedPath::Start()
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

void SteppedPath::UpdateBounds()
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

PathState SteppedPath::PrepareStep()
{
    // Steps are measured in step lengths: without one the walker cannot move.
    if (m_iStepLength <= 0) return pfFailed;
    if (!m_bStarted) Start();
    // Tested before IsFinished, so a path that has arrived ends here even when an Abort is still
    // pending.
    if (!m_bWaypoint && m_points.empty() && IsAtTarget()) return pfFinished;
    if (m_bFailed) return pfFailed;
    if (IsFinished()) {
        Recompute();
        if (m_bFailed) return pfFailed;
    }
    // The next target is taken only when a further step is asked for, so the walker ends a step
    // exactly on each route point.
    if (IsAtTarget() && !m_points.empty()) {
        m_ptTarget = m_points.back();
        m_points.pop_back();
    }
    return pfInProgress;
}

// With a step length of 10, a distance of 15 is covered in one arriving step, while (30, 40), at
// distance 50, gives the delta (6, 8) and 10 moved.
PathStep MeasurePathStep(const BAS::Point& from, const BAS::Point& to, int32_t iStepLength)
{
    PathStep step{to - from, 0, false};
    const int64_t iLength = static_cast<int64_t>(BAS::ISqrt64(static_cast<uint64_t>(step.delta.Len2D2())));
    const int64_t a = iStepLength;
    if (iLength <= a + a / 2) {
        step.iMoved = iLength;
        step.bArrives = true;
        return step;
    }
    auto scale = [&](int32_t v) { return static_cast<int32_t>(BAS::Mul64(v, a) / iLength); };
    BAS::Point& d = step.delta;
    // A delta without a height keeps the kNoZ marker, which scaling would turn into an ordinary
    // number. The length is then measured again, since the integer divisions can shorten the step.
    d = {scale(d.x), scale(d.y), d.HasZ() ? scale(d.z) : BAS::Point::kNoZ};
    step.iMoved = static_cast<int64_t>(BAS::ISqrt64(static_cast<uint64_t>(d.Len2D2())));
    return step;
}

SteppedPath::Step SteppedPath::MeasureStep(const BAS::Point& from, const BAS::Point& to)
{
    const Step step = MeasurePathStep(from, to, m_iStepLength);
    if (step.bArrives) m_iStepDuration = m_iStepTime;
    return step;
}

// A step of 15 at step length 10 and duration 400 takes 600. The division relies on PrepareStep
// having refused a step length of 0 or less.
int32_t SteppedPath::DurationOf(const Step& step) const
{
    return static_cast<int32_t>(BAS::Mul64(m_iStepDuration, step.iMoved) / m_iStepLength);
}

// The front of m_points is the end of the route; once the list is empty, the target is the last
// point left. Only x and y are passed on.
BAS::Point SteppedPath::GetFinalPoint()
{
    const BAS::Point& point = m_points.empty() ? m_ptTarget : m_points.front();
    return {point.x, point.y};
}

// The range points into m_destinations, so it must not be used after the path is deleted.
void SteppedPath::GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd)
{
    pBegin = m_destinations.data();
    pEnd = pBegin + m_destinations.size();
}

PathState SteppedPath::GetState()
{
    if (!m_bStarted) return pfNotStarted;
    if (m_bFailed) return pfFailed;
    // A waypoint path does not finish at its last point, because reaching it calls for a new
    // route.
    if (m_bWaypoint || !m_points.empty()) return pfInProgress;
    return IsAtTarget() ? pfFinished : pfInProgress;
}

void SteppedPath::GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass)
{
    iStepLength = m_iStepLength;
    iStepTime = m_iStepTime;
    iRadius = m_iRadius;
    iClass = m_iClass;
}

bool SteppedPath::CheckCollision(const BAS::Box& box)
{
    const BAS::Box common = BAS::Box(m_ptBoundsMin, m_ptBoundsMax).Intersection(box);
    if (common.min.x > common.max.x || common.min.y > common.max.y) return false;
    if (SegmentTouchesBox(m_ptCurrent, m_ptTarget, box)) return true;
    BAS::Point from = m_ptTarget;
    // Legs are tested from the walker outward, hence the reverse walk over the list.
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        if (SegmentTouchesBox(from, *it, box)) return true;
        from = *it;
    }
    // Points already passed have left the list, so bounds computed afresh can shrink and let later
    // calls return early.
    UpdateBounds();
    return false;
}

// True means that a new route is due, not that the walker has arrived at a destination.
bool SteppedPath::IsFinished() { return m_bRecompute || (m_bWaypoint && m_points.empty() && IsAtTarget()); }

// Destinations, step parameters and m_bStarted stay this path's own. Copying m_bRecompute from a
// fresh path also clears the Abort that led here.
void SteppedPath::TakeOver(SteppedPath& other)
{
    m_points = std::move(other.m_points);
    m_iStepDuration = other.m_iStepDuration;
    m_ptCurrent = other.m_ptCurrent;
    m_ptTarget = other.m_ptTarget;
    m_ptBoundsMin = other.m_ptBoundsMin;
    m_ptBoundsMax = other.m_ptBoundsMax;
    m_bWaypoint = other.m_bWaypoint;
    m_bRecompute = other.m_bRecompute;
    m_bFailed = other.m_bFailed;
}

// Index 0 is the next point to reach. Once started, with m_points {C, B}, 0 gives the target, 1
// gives B and 2 gives C; before the start there is no target yet, so 0 gives the last element.
BAS::Point SteppedPath::GetPoint(int32_t iIndex)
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

int32_t SteppedPath::GetNumPoints() { return static_cast<int32_t>(m_points.size()) + (m_bStarted ? 1 : 0); }

// After the start both arguments are left untouched, so the caller must set them beforehand.
void SteppedPath::GetWaypoints(PathPoints& points, bool& bWaypoint)
{
    if (m_bStarted) return;
    points = m_points;
    bWaypoint = m_bWaypoint;
}

void SteppedPath::SetWaypoints(const PathPoints& points, bool bWaypoint)
{
    if (m_bStarted) return;
    m_points = points;
    m_bWaypoint = bWaypoint;
}

// One sequence serves both saving and loading, so changing the order or a type breaks existing
// saves.
void SteppedPath::PersistFields(BAS::IPersistStream& stream)
{
    stream.Persist(m_iStepLength);
    stream.Persist(m_iStepTime);
    stream.Persist(m_iRadius);
    stream.Persist(m_iClass);
    PersistPoints(stream, m_destinations);
    PersistPoints(stream, m_points);
    stream.Persist(m_iStepDuration);
    PersistPoint(stream, m_ptCurrent);
    PersistPoint(stream, m_ptTarget);
    PersistPoint(stream, m_ptBoundsMin);
    PersistPoint(stream, m_ptBoundsMax);
    stream.Persist(m_bWaypoint);
    stream.Persist(m_bStarted);
    stream.Persist(m_bRecompute);
    stream.Persist(m_bFailed);
}

} // namespace TOK
