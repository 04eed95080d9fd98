/*
 * Appends two lines of animation runtime statistics to the caller's text, then frees the capture
 * and resets the counters, so that the next call starts counting afresh.
 */
#include "GFX/Render/reGrannyStats.h"

#include <cstdio>

#include "Platform/Models/Granny.h"

namespace GFX {

std::string& GrannyStatsSender::GetText(std::string& strText, float, uint32_t uFrames)
{
    granny_stats* pStats = GrannyCaptureCurrentStats(static_cast<granny_int32>(uFrames));
    // Average milliseconds a frame: 0.12 seconds over 60 frames gives 2. No frames gives 0 instead
    // of a division by zero.
    const double dMs = uFrames ? double(pStats->TotalSeconds) * 1000.0 / uFrames : 0.0;
    char sz[256];
    std::snprintf(sz, sizeof sz, "Granny: %f ms, %d allocs, %d KB\n", dMs, static_cast<int>(pStats->AllocationCount),
                  static_cast<int>(pStats->AllocatedBytes / 1024));
    strText += sz;
    std::snprintf(sz, sizeof sz, "Granny: %d inst, %d max inst/model, %d bones, %d max bones/model\n",
                  static_cast<int>(pStats->InstanceCount), static_cast<int>(pStats->MaxInstancesPerModel),
                  static_cast<int>(pStats->BoneCount), static_cast<int>(pStats->MaxBonesPerModel));
    strText += sz;
    GrannyFreeStats(pStats);
    GrannyResetCounters();
    return strText;
}

} // namespace GFX
