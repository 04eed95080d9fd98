#pragma once
// A walk straight from a start to one destination, blind to the terrain: the
// walker keeps the z of the line's points and steps as the grid path does.
// It never fails and never re-plans.
#include <cstdint>

#include "TOK/Path/pfPath.h"

namespace TOK {

class StraightLinePath : public IPath {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("slpt");

    // The empty path a save is read into.
    StraightLinePath() = default;
    // Start and destination are taken as they are, z and all.
    StraightLinePath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                     int32_t iRadius, int32_t iClass);

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    PathState GetNextPoint(BAS::Point& ptPos, int32_t& iDuration) override;
    BAS::Point GetStart() override { return m_ptCurrent; }
    BAS::Point GetDestination() override { return m_ptDest; }
    bool IsWaypointPath() override { return false; }
    BAS::Point GetFinalPoint() override { return m_ptDest; }
    void GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd) override;
    PathState GetState() override;
    void GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass) override;
    GameObject* GetDestlock() override { return nullptr; }
    void TruncateTo(int32_t) override {}
    bool CheckCollision(const BAS::Box&) override { return false; }
    void Abort() override {}
    bool IsFinished() override { return false; }
    void Recompute() override {}
    BAS::Point GetPoint(int32_t iIndex) override;
    int32_t GetNumPoints() override { return 2; }
    void GetWaypoints(PathPoints& points, bool& bWaypoint) override;
    void SetWaypoints(const PathPoints& points, bool bWaypoint) override;

private:
    void UpdateStepVector();

    bool m_bStarted = false;
    BAS::Point m_ptStart{0, 0};
    BAS::Point m_ptDest{0, 0};
    int32_t m_iStepLength = 0;
    int32_t m_iStepTime = 0;
    int32_t m_iRadius = 0;
    int32_t m_iClass = 0;
    BAS::Point m_ptCurrent{0, 0};
    // Saved with the path; stepping measures from the current position.
    BAS::Point m_ptStepVector{0, 0};
};

} // namespace TOK
