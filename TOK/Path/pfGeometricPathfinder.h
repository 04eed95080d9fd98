#pragma once
// The pathfinder over navigation mesh 0: a corridor of adjacent polygons from
// the start to the first destination, unfolded into one plane, with a taut
// line pulled through it and mapped back onto the mesh. The realm serves the
// terrain heights of the points without one. Searches share mesh-wide
// scratch state, so one runs at a time, on the thread holding the game lock;
// the paths it makes re-plan through it and must not outlive it.
#include <cstdint>

#include "TOK/Path/pfPathfinder.h"

namespace TOK {

class GeometricPathfinder : public IPathfinder {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("gptf");

    // The empty finder a save is read into.
    GeometricPathfinder() = default;
    static GeometricPathfinder* Create(IPathfindRealm* pRealm);

    // The realm, as an object reference: a loaded finder must have one.
    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                    int32_t iStepTime, int32_t iRadius, int32_t iClass) override;
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass) override;
    void InvalidateBox(const BAS::Box&) override {}
    IPathfindRealm* GetRealm() override { return m_pRealm; }

private:
    GeometricPathfinder(const GeometricPathfinder&) = delete;
    GeometricPathfinder& operator=(const GeometricPathfinder&) = delete;

    IPathfindRealm* m_pRealm = nullptr;
};

} // namespace TOK
