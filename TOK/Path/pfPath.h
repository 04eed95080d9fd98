#pragma once
// A route being walked by one walker. The caller pulls the walker forward one
// step per GetNextPoint; point lists run last first (the route's end at the
// front, the next point to walk to at the back). A path is persistent so that
// the game object owning it saves it with the game.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Files/psPersistStream.h"

namespace TOK {

class GameObject;

enum PathState : int32_t { pfNotStarted = 0, pfInProgress = 1, pfFinished = 2, pfDestLocked = 3, pfFailed = 4 };

// No point and no z of any kind: the answer for an index out of range.
inline constexpr BAS::Point kInvalidPathPoint{-1, -1, -1};

using PathPoints = std::vector<BAS::Point>;

class IPath : public BAS::IPersistent {
public:
    // One step: writes the position reached and the step's duration.
    virtual PathState GetNextPoint(BAS::Point& ptPos, int32_t& iDuration) = 0;
    virtual BAS::Point GetStart() = 0;
    virtual BAS::Point GetDestination() = 0;
    virtual bool IsWaypointPath() = 0;
    virtual BAS::Point GetFinalPoint() = 0;
    virtual void GetDestinations(const BAS::Point*& pBegin, const BAS::Point*& pEnd) = 0;
    virtual PathState GetState() = 0;
    virtual void GetParams(int32_t& iStepLength, int32_t& iStepTime, int32_t& iRadius, int32_t& iClass) = 0;
    virtual GameObject* GetDestlock() = 0;
    // Before the first step only, as are GetWaypoints and SetWaypoints.
    virtual void TruncateTo(int32_t iDistance) = 0;
    virtual bool CheckCollision(const BAS::Box& box) = 0;
    virtual void Abort() = 0;
    virtual bool IsFinished() = 0;
    virtual void Recompute() = 0;
    virtual BAS::Point GetPoint(int32_t iIndex) = 0;
    virtual int32_t GetNumPoints() = 0;
    virtual void GetWaypoints(PathPoints& points, bool& bWaypoint) = 0;
    virtual void SetWaypoints(const PathPoints& points, bool bWaypoint) = 0;
};

} // namespace TOK
