#pragma once
// A path that a game object follows, owned by the object and saved by
// reference.
#include <cstdint>

#include "BAS/crPoint.h"
#include "BAS/psPersistStream.h"

namespace TOK {

class GameObject;

enum PathState : int32_t { pfInProgress = 1, pfFinished = 2, pfDestLocked = 3, pfFailed = 4 };

class IPath : public BAS::IPersistent {
public:
    // Advances one step: the position reached and the step's duration.
    virtual PathState GetNextPoint(BAS::Point& ptPos, int32_t& tDuration) = 0;
    virtual void GetFirstWaypoint(BAS::Point& pt) = 0;
    virtual GameObject* GetDestlockObject() = 0;
};

} // namespace TOK
