/*
 * Counts allocations by size on their way to an inner allocator and turns the counters into a text
 * report. Alloc sorts requests through AllocSizeClass, and ReportText prints the totals.
 * ResetAllocStats and WriteAllocStats work on the allocator registered in g_pInstalled and do
 * nothing while that is null.
 */
#include "BAS/Core/memStatsAlloc.h"

#include <bit>

#include "BAS/Core/crString.h"
#include "BAS/Files/fsFileUtil.h"

namespace BAS {
namespace {

CStatsAllocator* g_pInstalled = nullptr;

} // namespace

uint32_t AllocSizeClass(uint32_t uSize)
{
    if (uSize < 8)
        return 0;
    // One plus the base-2 logarithm of uSize / 8, rounded down. For 100 bytes, 100 / 8 is 12, the
    // logarithm is 3 and the class is 4, which spans 64 to 127.
    uint32_t uClass = 1 + (31 - static_cast<uint32_t>(std::countl_zero(uSize / 8)));
    return uClass < kAllocSizeClasses - 1 ? uClass : kAllocSizeClasses - 1;
}

void* CStatsAllocator::Alloc(uint32_t uSize)
{
    void* p = m_inner.Alloc(uSize);
    uint32_t uClass = AllocSizeClass(uSize);
    m_stats.uBytes += uSize;
    ++m_stats.uPeriodCount;
    ++m_stats.uTotalCount;
    ++m_stats.auPeriodClasses[uClass];
    ++m_stats.auTotalClasses[uClass];
    return p;
}

std::string CStatsAllocator::ReportText() const
{
    std::string strText = FormatString("Total number of allocations: %d\n", m_stats.uTotalCount);
    strText += FormatString("Total size of memory allocated: %dKB\n", m_stats.uBytes / 1024);
    strText += "Distribution:\n";
    for (uint32_t uClass = 0; uClass + 1 < kAllocSizeClasses; ++uClass) {
        strText += FormatString("size under %d bytes : %d allocations\n", 8u << uClass,
                                m_stats.auTotalClasses[uClass]);
    }
    strText += FormatString("larger sizes : %d allocations\n", m_stats.auTotalClasses[kAllocSizeClasses - 1]);
    return strText;
}

// Keeps the bare pointer and takes no ownership, so register null before the allocator is
// destroyed.
void SetInstalledStatsAllocator(CStatsAllocator* pAllocator)
{
    g_pInstalled = pAllocator;
}

CStatsAllocator* GetInstalledStatsAllocator()
{
    return g_pInstalled;
}

void ResetAllocStats()
{
    if (g_pInstalled)
        g_pInstalled->ResetStats();
}

void WriteAllocStats(const char* szPath)
{
    if (!g_pInstalled)
        return;
    WriteStringToFile(szPath, g_pInstalled->ReportText());
}

} // namespace BAS
