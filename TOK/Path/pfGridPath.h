#pragma once
// The path of the grid A* finder. It feeds its walker one step of the step
// length per call, takes the last short stretch to a target (up to one and a
// half steps) as one step, gives each step a duration in proportion to the
// distance covered, and re-plans through its finder when its points end short
// of the destinations or an Abort asked for it.
#include <cstdint>

#include "TOK/Path/pfPath.h"

namespace TOK {

class AStarPathfinder;

class CPath : public IPath {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("path");

    // The empty path a save is read into.
    CPath() = default;
    CPath(AStarPathfinder* pFinder, const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points,
          int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint);
    ~CPath() override;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    PathState GetNextPoint(BAS::Point& ptPos, int32_t& iDuration) override;
    BAS::Point GetStart() override { return {m_ptCurrent.x, m_ptCurrent.y}; }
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
    void Recompute() override;
    BAS::Point GetPoint(int32_t iIndex) override;
    int32_t GetNumPoints() override;
    void GetWaypoints(PathPoints& points, bool& bWaypoint) override;
    void SetWaypoints(const PathPoints& points, bool bWaypoint) override;

    AStarPathfinder* GetPathfinder() const { return m_pFinder; }
    // The finder is going away: re-planning fails from now on.
    void ForgetFinder()
    {
        m_pFinder = nullptr;
        m_pListedBy = nullptr;
    }
    // The finder whose live list holds this path; set and cleared by it.
    AStarPathfinder* m_pListedBy = nullptr;

private:
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    void Start();
    void UpdateBounds();
    bool IsAtTarget() const { return m_ptCurrent == m_ptTarget; }

    AStarPathfinder* m_pFinder = nullptr;
    int32_t m_iStepLength = 0;
    int32_t m_iStepTime = 0;
    int32_t m_iRadius = 0;
    int32_t m_iClass = 0;
    PathPoints m_destinations;
    PathPoints m_points;
    int32_t m_iStepDuration = 0;
    BAS::Point m_ptCurrent{0, 0};
    BAS::Point m_ptTarget{0, 0};
    BAS::Point m_ptBoundsMin{0, 0};
    BAS::Point m_ptBoundsMax{0, 0};
    bool m_bWaypoint = false;
    bool m_bStarted = false;
    bool m_bRecompute = false;
    bool m_bFailed = false;
};

} // namespace TOK
