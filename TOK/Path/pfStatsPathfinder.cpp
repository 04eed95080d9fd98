/*
 * Wraps another path finder and counts the requests passed to it by distance. Each FindPath call
 * is recorded through Count and then forwarded, and the destructor logs the totals per range. The
 * counts are persisted along with the wrapped finder, so they carry on after a load.
 */
#include "TOK/Path/pfStatsPathfinder.h"

#include <bit>
#include <string>

#include "BAS/Core/crMath.h"

namespace TOK {

BAS::DebugCategory g_catPFStats("PFStats");

namespace {

BAS::PersistRegistration s_registration(StatsPathfinder::kPersistId,
                                        []() -> BAS::IPersistent* { return new StatsPathfinder; });

// Far more classes than any distance of 64 bits can reach.
constexpr uint32_t kMaxClasses = 64;

// Gives 0, 10, 20, 40, 80 and so on, the lower ends of the ranges that PathDistanceClass sorts
// into. Distance 75 gives 75 / 10 = 7, three bits wide, so class 3, from 40 up to 80.
int64_t LowerBound(uint32_t k) { return k == 0 ? 0 : int64_t{10} << (k - 1); }

} // namespace

uint32_t PathDistanceClass(const BAS::Point& ptStart, const BAS::Point& ptDest)
{
    const BAS::Point delta = ptDest - ptStart;
    const uint64_t d = BAS::ISqrt64(static_cast<uint64_t>(delta.Len2()));
    return static_cast<uint32_t>(std::bit_width(d / 10));
}

StatsPathfinder::~StatsPathfinder()
{
    // The wrapped finder goes before the counts are written.
    delete m_pInner;
    m_pInner = nullptr;
    if (m_counts.empty()) return;
    uint64_t uTotal = 0;
    for (uint32_t k = 0; k < m_counts.size(); ++k) {
        uTotal += m_counts[k];
        // Bounds of far classes leave 32 bits: written as text.
        if (m_counts[k] != 0)
            BAS_LOG(g_catPFStats, "%u pathfinding requests in range [%s,%s)", m_counts[k],
                    std::to_string(LowerBound(k)).c_str(), std::to_string(LowerBound(k + 1)).c_str());
    }
    BAS_LOG(g_catPFStats, "TOTAL pathfinding requests: %s", std::to_string(uTotal).c_str());
}

void StatsPathfinder::Count(const BAS::Point& ptStart, const BAS::Point& ptDest)
{
    const uint32_t k = PathDistanceClass(ptStart, ptDest);
    // The list grows only as far as the highest class met, with zeros for those skipped.
    if (m_counts.size() <= k) m_counts.resize(k + 1, 0);
    ++m_counts[k];
}

IPath* StatsPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                                 int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    // Only the first destination is measured, and an empty range is not counted. A request is
    // counted even when no finder is wrapped and the result is null.
    if (pBegin != pEnd) Count(ptStart, *pBegin);
    return m_pInner ? m_pInner->FindPath(ptStart, pBegin, pEnd, iStepLength, iStepTime, iRadius, iClass) : nullptr;
}

IPath* StatsPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                                 int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    Count(ptStart, ptDest);
    return m_pInner ? m_pInner->FindPath(ptStart, ptDest, iStepLength, iStepTime, iRadius, iClass) : nullptr;
}

void StatsPathfinder::Persist(BAS::IPersistStream& stream)
{
    // Reading and writing must keep the same order: wrapped finder, number of classes, counts.
    PersistInner(stream);
    if (stream.IsWriting()) {
        int32_t iCount = static_cast<int32_t>(m_counts.size());
        stream.Persist(iCount);
        for (uint32_t& uRequests : m_counts)
            stream.Persist(uRequests);
        return;
    }
    int32_t iCount = 0;
    stream.Persist(iCount);
    // Checked before the list is sized, so a damaged number cannot cause a huge allocation; the
    // old counts are still in place when this throws.
    if (iCount < 0 || static_cast<uint32_t>(iCount) > kMaxClasses) BAS_THROW(BAS::Persist::Exception);
    m_counts.assign(static_cast<size_t>(iCount), 0);
    for (uint32_t& uRequests : m_counts)
        stream.Persist(uRequests);
}

} // namespace TOK
