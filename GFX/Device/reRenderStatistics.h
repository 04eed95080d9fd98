#pragma once
// The render device's statistics over one period of the statistics senders:
// frames, draw calls, primitives and vertices, summed in 64 bits.
#include <cstdint>

namespace GFX {

class RenderDevice;

struct FrameAverages {
    int64_t iDrawCalls = 0;
    // Primitives and vertices in units of 1024.
    int64_t iKiloPrimitives = 0;
    int64_t iKiloVertices = 0;
};

// Per frame of the period so far, truncated; all 0 before a frame was counted.
FrameAverages GetFrameAverages(const RenderDevice& device);

} // namespace GFX
