// Bytes as data/precache.ini: whatever it holds reads without a fault, and
// the list it makes runs to its end, one entry a step, with nothing loaded.
#include <cstddef>
#include <cstdint>

#include "GFX/Render/rePrecache.h"
#include "tests/fuzz/FuzzDiskFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = EnterFuzzFolder("vl_fuzz_precache");
    if (!s_bReady || uSize > 0x10000) return 0;
    WriteFuzzFile("data/precache.ini", pData, uSize);
    const std::unique_ptr<GFX::ProgressivePrecache> pList = GFX::LoadPrecacheList();
    pList->Begin();
    // No entry takes more than one step, and no list holds more entries than bytes.
    for (size_t uSteps = 0; !pList->IsDone(); ++uSteps) {
        if (uSteps > uSize) __builtin_trap();
        pList->Step();
    }
    pList->End();
    return 0;
}
