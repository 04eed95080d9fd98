/*
 * Defines the variables and atomics that tune the slot pool, with their defaults. A change to a
 * pool variable raises one shared flag instead of acting at once, so several changes in a row cost
 * a single rebuild. The per-size arrays run from 4096 down to 4, and their position is their
 * meaning.
 */
#include "GFX/Textures/txDtmVars.h"

namespace GFX {

namespace {

// Runs inside the variable's change, so it does no more than set the flag; the slots stay as they
// are until the manager looks at it.
void RequestRebuild(TOK::LuaVar&)
{
    g_bDtmRebuildRequest.store(true);
}

} // namespace

// Counts halvings from the top: 4096 gives 0, 1024 gives 2, 4 gives 10, and 3000 matches no step
// and gives -1.
int32_t DtmSizeIndex(int64_t iSize)
{
    int32_t iIndex = 0;
    for (int64_t iSide = kDtmLargestSize; iSide >= 4; iSide /= 2, ++iIndex)
        if (iSide == iSize) return iIndex;
    return -1;
}

std::atomic<float> g_fDtmPriorityBoost{1.7f};
std::atomic<bool> g_bDtmAccurate{true};
std::atomic<bool> g_bDtmUseAsyncReader{true};
std::atomic<bool> g_bDtmRebuildRequest{false};

TOK::LuaInt g_varDtmMaxSize("DTM.max_size", RequestRebuild, 1024);
TOK::LuaInt g_varDtmMinSize("DTM.min_size", RequestRebuild, 64);
// A percentage of the video memory, which Rebuild turns into a byte budget.
TOK::LuaInt g_varDtmMaxVidmemUsage("DTM.max_vidmem_usage", RequestRebuild, 50);
TOK::LuaInt g_varDtmDxt1("DTM.dxt1", RequestRebuild, 50);
TOK::LuaInt g_varDtmDxt3("DTM.dxt3", RequestRebuild, 50);
// No callback: a new value does not request a rebuild by itself.
TOK::LuaInt g_varDtmUseManagedPool("DTM.UseManagedPool", nullptr, 0);
TOK::LuaInt g_varUseDtm("gfx.UseDtm", nullptr, 0);

// Rebuild walks sizes and index together, so an entry out of order would set the count of another
// size. Sizes outside min_size and max_size are skipped there, whatever their count.
TOK::LuaInt g_varDtmNum[kDtmSizeCount] = {
    {"DTM.num_4096", RequestRebuild, 2}, {"DTM.num_2048", RequestRebuild, 2}, {"DTM.num_1024", RequestRebuild, 2},
    {"DTM.num_512", RequestRebuild, 2},  {"DTM.num_256", RequestRebuild, 2},  {"DTM.num_128", RequestRebuild, 2},
    {"DTM.num_64", RequestRebuild, 2},   {"DTM.num_32", RequestRebuild, 2},   {"DTM.num_16", RequestRebuild, 2},
    {"DTM.num_8", RequestRebuild, 2},    {"DTM.num_4", RequestRebuild, 2},
};

// With 0 here and in the DXT3 array, the size uses its DTM.num count; one positive value in either
// makes both forced counts apply.
TOK::LuaInt g_varDtmForcedDxt1[kDtmSizeCount] = {
    {"DTM.forced_dxt1_4096", RequestRebuild, 0}, {"DTM.forced_dxt1_2048", RequestRebuild, 0},
    {"DTM.forced_dxt1_1024", RequestRebuild, 0}, {"DTM.forced_dxt1_512", RequestRebuild, 0},
    {"DTM.forced_dxt1_256", RequestRebuild, 0},  {"DTM.forced_dxt1_128", RequestRebuild, 0},
    {"DTM.forced_dxt1_64", RequestRebuild, 0},   {"DTM.forced_dxt1_32", RequestRebuild, 0},
    {"DTM.forced_dxt1_16", RequestRebuild, 0},   {"DTM.forced_dxt1_8", RequestRebuild, 0},
    {"DTM.forced_dxt1_4", RequestRebuild, 0},
};

TOK::LuaInt g_varDtmForcedDxt3[kDtmSizeCount] = {
    {"DTM.forced_dxt3_4096", RequestRebuild, 0}, {"DTM.forced_dxt3_2048", RequestRebuild, 0},
    {"DTM.forced_dxt3_1024", RequestRebuild, 0}, {"DTM.forced_dxt3_512", RequestRebuild, 0},
    {"DTM.forced_dxt3_256", RequestRebuild, 0},  {"DTM.forced_dxt3_128", RequestRebuild, 0},
    {"DTM.forced_dxt3_64", RequestRebuild, 0},   {"DTM.forced_dxt3_32", RequestRebuild, 0},
    {"DTM.forced_dxt3_16", RequestRebuild, 0},   {"DTM.forced_dxt3_8", RequestRebuild, 0},
    {"DTM.forced_dxt3_4", RequestRebuild, 0},
};

} // namespace GFX
