#pragma once
// One record of a view's visible-patch list: a single terrain patch, or the
// first patch of a coarse block drawn in its place. Records of patches next
// to drawn ones are listed too, undrawn, so that their layer textures load
// before the camera reaches them.
#include <cstdint>

namespace GFX {

// The terrain renderer's list of the point lights that reach a patch.
struct PatchLightList;

inline constexpr uint8_t kPatchDrawn = 0x1;
// Inside the shadow range.
inline constexpr uint8_t kPatchNear = 0x2;

struct VisiblePatch {
    int32_t x = 0, y = 0;
    // Height bounds in metres of the node that was drawn.
    float fLowest = 0.0f, fHighest = 0.0f;
    // Squared horizontal distance in m² from the eye to the patch, or to
    // the whole block for a coarse one.
    float fDistance = 0.0f;
    // The frustum planes still to test.
    uint32_t uPlaneMask = 0;
    // Patches a side: 1, 2, 4, 8 or 16.
    int32_t iSize = 1;
    // Filled by the terrain renderer; none until it collects lights.
    const PatchLightList* pLights = nullptr;
    uint8_t uFlags = 0;
};

} // namespace GFX
