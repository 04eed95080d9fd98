#pragma once
// The render settings as the frame reads them: its switches, taken from
// their variables, the render path's generation and the mark of a full
// reload. The settings routine of the engine writes them once a main-loop
// pass, before the frame.
#include <cstdint>

namespace GFX {

// The switches of the frame, taken from their variables each pass.
struct FrameSwitches {
    bool bWaterReflection = false;
    bool bWaterRefraction = false;
    bool bShadowmap = false;
};

struct RenderSettingsState {
    FrameSwitches switches;
    uint32_t uRenderPathGeneration = 0;
    bool bFullReload = false;
};

RenderSettingsState& GetRenderSettingsState();

} // namespace GFX
