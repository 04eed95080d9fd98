#pragma once
// The path of the geometric finder: a stepped path over points of the mesh
// that keep their height where they have one (surfaces off the ground);
// points without one take the terrain's height while they are walked, and
// the walker stays on the ground where both ends of a step lie on it.
#include <cstdint>

#include "TOK/Path/pfSteppedPath.h"

namespace TOK {

class GeometricPathfinder;

class GeometricPath : public SteppedPath {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("gpth");

    // The empty path a save is read into.
    GeometricPath() = default;
    GeometricPath(GeometricPathfinder* pFinder, const BAS::Point* pBegin, const BAS::Point* pEnd, PathPoints points,
                  int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass);

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    PathState GetNextPoint(BAS::Point& ptPos, int32_t& iDuration) override;
    BAS::Point GetStart() override { return m_ptCurrent; }
    void Recompute() override;

    GeometricPathfinder* GetPathfinder() const { return m_pFinder; }

private:
    BAS::Point OnGround(const BAS::Point& p) const;

    GeometricPathfinder* m_pFinder = nullptr;
};

} // namespace TOK
