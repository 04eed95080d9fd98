#pragma once
// An allocator that forwards to another and counts allocations by size
// class: class 0 holds sizes under 8 bytes, class k (1 to 22) sizes from
// 2^(k+2) to 2^(k+3) - 1, class 23 everything from 32 MB up. It keeps its
// counters without a lock.
#include <cstdint>
#include <string>

#include "BAS/Core/memAlloc.h"

namespace BAS {

inline constexpr uint32_t kAllocSizeClasses = 24;

struct AllocStats {
    uint32_t uPeriodCount = 0;
    uint32_t uTotalCount = 0; // since the last reset
    uint32_t uBytes = 0;
    uint32_t auPeriodClasses[kAllocSizeClasses] = {};
    uint32_t auTotalClasses[kAllocSizeClasses] = {};
};

uint32_t AllocSizeClass(uint32_t uSize);

class CStatsAllocator : public virtual IAllocator {
public:
    explicit CStatsAllocator(IAllocator& inner) : m_inner(inner) {}

    void* Alloc(uint32_t uSize) override;
    void Free(void* p) override { m_inner.Free(p); }
    void ReportLeaks() override { m_inner.ReportLeaks(); }
    void ReportStats() override { m_inner.ReportStats(); }
    uint32_t CurrentBytes() override { return m_inner.CurrentBytes(); }
    void SetQuiet() override { m_inner.SetQuiet(); }
    bool CheckBlock(const void* p) override { return m_inner.CheckBlock(p); }
    bool CheckAll() override { return m_inner.CheckAll(); }

    const AllocStats& Stats() const { return m_stats; }
    void ResetStats() { m_stats = AllocStats{}; }
    std::string ReportText() const;

private:
    IAllocator& m_inner;
    AllocStats m_stats;
};

// The statistics allocator that the script functions reach; null for none.
void SetInstalledStatsAllocator(CStatsAllocator* pAllocator);
CStatsAllocator* GetInstalledStatsAllocator();

// Clears every counter of the installed statistics allocator, if any.
void ResetAllocStats();
// Writes its report to the file through the global file system; without a
// statistics allocator nothing happens.
void WriteAllocStats(const char* szPath);

} // namespace BAS
