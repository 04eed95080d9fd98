#pragma once
// A route finder: a start, a set of acceptable destinations and the four path
// parameters give a new path that the caller owns, or null when no route can
// be started. Finders are owned by their realm and saved with it.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "BAS/Files/psPersistStream.h"

namespace TOK {

class IPath;
class IPathfindRealm;

class IPathfinder : public BAS::IPersistent {
public:
    virtual IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                            int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass) = 0;
    virtual IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                            int32_t iStepTime, int32_t iRadius, int32_t iClass) = 0;
    // Passability changed inside the box.
    virtual void InvalidateBox(const BAS::Box& box) = 0;
    virtual IPathfindRealm* GetRealm() = 0;
};

} // namespace TOK
