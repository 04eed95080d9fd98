// Bytes as data/pathfind.ini: whatever it holds reads without a fault, and a
// file that is taken gives every class a step cost table of no negative cost.
#include <cstddef>
#include <cstdint>

#include "TOK/Path/pfSettings.h"
#include "TOK/World/geTerrain.h"
#include "tests/fuzz/FuzzDiskFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = EnterFuzzFolder("vl_fuzz_pathfind");
    if (!s_bReady || uSize > 0x10000) return 0;
    WriteFuzzFile("data/pathfind.ini", pData, uSize);
    TOK::PathfindSettings settings;
    TOK::ReadPathfindIni(settings);
    TOK::Terrain terrain;
    for (int32_t iClass = 0; iClass < TOK::kPathfindClasses; ++iClass) {
        TOK::PrepareClassCosts(settings, iClass, terrain);
        for (const TOK::StepCost& cost : settings.m_aStepCosts)
            if (cost.m_iStraight < 0 || cost.m_iDiagonal < 0) __builtin_trap();
    }
    return 0;
}
