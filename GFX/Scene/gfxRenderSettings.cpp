/*
 * Keeps the one process-wide settings record; callers write through the returned reference.
 */
#include "GFX/Scene/gfxRenderSettings.h"

namespace GFX {

namespace {

RenderSettingsState s_state;

} // namespace

RenderSettingsState& GetRenderSettingsState()
{
    return s_state;
}

} // namespace GFX
