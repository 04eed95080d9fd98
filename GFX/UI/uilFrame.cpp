#include "GFX/UI/uilFrame.h"

#include <algorithm>

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/gfxBinkWrapper.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilVars.h"

namespace GFX::UIL {

void Init()
{
    // The variable may come from a mod; a negative width would leave no range.
    const int32_t iTextureWidth = std::max(g_varUiTextureWidth.Get(), 0);
    const int32_t iTextWidth = std::clamp(g_varUiTextCacheWidth.Get(), iTextureWidth / 8, iTextureWidth * 7 / 8);
    if (iTextWidth != g_varUiTextCacheWidth.Get())
        g_varUiTextCacheWidth.Set(iTextWidth);
    ResetState();
    GetFrameSubsystems().pfnUiUpdate = Update;
    // Videos play on the sound layer's device, silently where it has none.
    BinkSetSoundSystem(BinkSoundOutput::OpenAL);
}

void Shutdown()
{
    CloseAllVideos();
    FreeRetiredVideos();
    BinkSetSoundSystem(BinkSoundOutput::None);
    GetFrameSubsystems().pfnUiUpdate = nullptr;
    ClearRenderers();
}

} // namespace GFX::UIL
