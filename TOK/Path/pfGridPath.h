#pragma once
// The path of the grid A* finder: a stepped path over the road cells, on the
// ground, its points without height. The finder lists the paths it made that
// are alive, so that passability changes reach them.
#include <cstdint>

#include "TOK/Path/pfSteppedPath.h"

namespace TOK {

class AStarPathfinder;

class CPath : public SteppedPath {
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
    void Recompute() override;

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
    AStarPathfinder* m_pFinder = nullptr;
};

} // namespace TOK
