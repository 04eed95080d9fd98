/*
 * Holds one process-wide atomic flag, false at start, which threads can set and read without a
 * lock.
 */
#include "BAS/Core/crEngineProfileFlag.h"

#include <atomic>

namespace BAS {
namespace {

std::atomic<bool> s_bEngineReportWritten{false};

} // namespace

bool WasEngineProfileReportWritten()
{
    return s_bEngineReportWritten;
}

void SetEngineProfileReportWritten(bool bWritten)
{
    s_bEngineReportWritten = bWritten;
}

} // namespace BAS
