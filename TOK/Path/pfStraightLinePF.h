#pragma once
// The finder of straight-line paths: no search, only the realm rectangle
// decides whether a line can be walked.
#include <cstdint>

#include "TOK/Path/pfPathfinder.h"

namespace TOK {

class Terrain;

class StraightLinePF : public IPathfinder {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("slpf");

    // The empty finder a save is read into.
    StraightLinePF() = default;
    static StraightLinePF* Create(IPathfindRealm* pRealm);

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    // The first destination inside the realm, in range order.
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                    int32_t iStepTime, int32_t iRadius, int32_t iClass) override;
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass) override;
    void InvalidateBox(const BAS::Box&) override {}
    IPathfindRealm* GetRealm() override { return m_pRealm; }

private:
    StraightLinePF(const StraightLinePF&) = delete;
    StraightLinePF& operator=(const StraightLinePF&) = delete;

    IPathfindRealm* m_pRealm = nullptr;
    Terrain* m_pTerrain = nullptr;
};

} // namespace TOK
