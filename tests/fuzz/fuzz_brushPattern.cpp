// Bytes as a brush pattern picture: loaded through the device, then sampled
// across and beyond the picture under a few angles and scales.
#include <cstddef>
#include <cstdint>

#include "GFX/Device/reRenderDevice.h"
#include "TOK/Editor/edBrushPattern.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

// The global device is set just for the load; sampling runs with it null and so has to work from
// the pattern alone. Every pairing of angle and scale is tried at coordinates that include both
// ends of int32_t, and each sample must lie from 0 to 255, even when the load left the pattern
// empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    MountMemoryFiles();
    PutMemoryFile("pattern.tga", pData, uSize);
    {
        FuzzDevice device;
        GFX::g_pD3DDevice = device.pDevice;
        EDIT::BrushPattern pattern;
        EDIT::LoadBrushPattern(pattern, "pattern.tga");
        GFX::g_pD3DDevice = nullptr;
        if (!pattern.IsEmpty() &&
            pattern.pixels.size() != size_t(pattern.iWidth) * size_t(pattern.iHeight))
            __builtin_trap();
        const float angles[] = {0.0f, 33.0f, -90.0f};
        // Zero and negative scales are written straight into the field, so the sampler itself has
        // to cope with them.
        const float scales[] = {1.0f, 0.37f, 0.0f, -2.0f};
        for (float fAngle : angles)
            for (float fScale : scales) {
                pattern.fAngle = fAngle;
                pattern.fScale = fScale;
                for (int32_t y = -3; y < 9; y += 2)
                    for (int32_t x : {-2147483647 - 1, -5, 0, 7, 2147483647}) {
                        const int32_t v = EDIT::SampleBrushPattern(pattern, x, y);
                        if (v < 0 || v > 255)
                            __builtin_trap();
                    }
            }
    }
    BAS::ShutdownGlobalFS();
    return 0;
}
