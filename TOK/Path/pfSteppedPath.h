#pragma once
// What the grid path and the geometric path share: a route of points walked
// one step of the step length per call, the last short stretch to a target
// (up to one and a half steps) taken as one step, each step's duration in
// proportion to the distance covered, and re-planning through the finder
// when the points end short of the destinations or an Abort asked for it.
// The two differ in how a step meets the ground and in their finders.
#include <cstdint>

#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfPathfinder.h"

namespace TOK {

// One step from 'from' toward 'to' of the given step length (above 0).
struct PathStep {
    BAS::Point delta;
    // The length covered in the plane.
    int64_t iMoved;
    // Within one and a half steps: the walker arrives.
    bool bArrives;
};
PathStep MeasurePathStep(const BAS::Point& from, const BAS::Point& to, int32_t iStepLength);

class SteppedPath : public IPath {
public:
    BAS::Point GetDestination() override { return m_ptTarget; }
    bool IsWaypointPath() override { return m_bWaypoint; }
    BAS::Point GetFinalPoint() override;
    void GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd) override;
    PathState GetState() override;
    void GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass) override;
    GameObject* GetDestlock() override { return nullptr; }
    void TruncateTo(int32_t) override {}
    bool CheckCollision(const BAS::Box& box) override;
    void Abort() override { m_bRecompute = true; }
    bool IsFinished() override;
    BAS::Point GetPoint(int32_t iIndex) override;
    int32_t GetNumPoints() override;
    void GetWaypoints(PathPoints& points, bool& bWaypoint) override;
    void SetWaypoints(const PathPoints& points, bool bWaypoint) override;

protected:
    SteppedPath() = default;
    SteppedPath(const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points, int32_t iStepLength,
                int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint);
    SteppedPath(const SteppedPath&) = delete;
    SteppedPath& operator=(const SteppedPath&) = delete;

    // The first half of a step: starts the path, re-plans when due and takes
    // the next target. pfInProgress when the walker moves on; otherwise the
    // state to answer.
    PathState PrepareStep();
    using Step = PathStep;
    // The step from 'from' toward 'to'; the step's duration restarts on arrival.
    Step MeasureStep(const BAS::Point& from, const BAS::Point& to);
    int32_t DurationOf(const Step& step) const;
    // Takes over a new path's route after a re-plan, or fails without one.
    template <class Path>
    void TakeOverFrom(IPathfinder* pFinder);
    // Everything after the finder, in the saved order.
    void PersistFields(BAS::IPersistStream& stream);
    void Start();
    bool IsAtTarget() const { return m_ptCurrent == m_ptTarget; }
    int32_t GetClass() const { return m_iClass; }

    BAS::Point m_ptCurrent{0, 0};
    BAS::Point m_ptTarget{0, 0};

private:
    void UpdateBounds();
    void TakeOver(SteppedPath& other);

    int32_t m_iStepLength = 0;
    int32_t m_iStepTime = 0;
    int32_t m_iRadius = 0;
    int32_t m_iClass = 0;
    PathPoints m_destinations;
    PathPoints m_points;
    int32_t m_iStepDuration = 0;
    BAS::Point m_ptBoundsMin{0, 0};
    BAS::Point m_ptBoundsMax{0, 0};
    bool m_bWaypoint = false;
    bool m_bStarted = false;
    bool m_bRecompute = false;
    bool m_bFailed = false;
};

template <class Path>
void SteppedPath::TakeOverFrom(IPathfinder* pFinder)
{
    IPath* pResult = pFinder ? pFinder->FindPath(m_ptCurrent, m_destinations.data(),
                                                 m_destinations.data() + m_destinations.size(), m_iStepLength,
                                                 m_iStepTime, m_iRadius, m_iClass)
                             : nullptr;
    if (Path* pNew = dynamic_cast<Path*>(pResult)) {
        TakeOver(*pNew);
        Start();
    } else {
        m_bFailed = true;
    }
    delete pResult;
}

} // namespace TOK
