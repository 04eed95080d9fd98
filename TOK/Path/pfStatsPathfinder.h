#pragma once
// A finder around another that counts the requests passed through it by the
// distance from start to goal, in classes doubling from 10 units, and writes
// the counts to the "PFStats" log when it goes.
#include <cstdint>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "TOK/Path/pfDecorator.h"

namespace TOK {

extern BAS::DebugCategory g_catPFStats;

// 0 below 10 units, k for 10 * 2^(k-1) up to 10 * 2^k.
uint32_t PathDistanceClass(const BAS::Point& ptStart, const BAS::Point& ptDest);

class StatsPathfinder : public PathfinderDecorator {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("pfst");

    // The empty finder a save is read into.
    StatsPathfinder() = default;
    // Owns the finder it wraps.
    explicit StatsPathfinder(IPathfinder* pInner) : PathfinderDecorator(pInner) {}
    ~StatsPathfinder() override;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                    int32_t iStepTime, int32_t iRadius, int32_t iClass) override;
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass) override;

    const std::vector<uint32_t>& GetCounts() const { return m_counts; }

private:
    void Count(const BAS::Point& ptStart, const BAS::Point& ptDest);

    std::vector<uint32_t> m_counts;
};

} // namespace TOK
