#include "GFX/UI/uilLayers.h"

#include <algorithm>
#include <vector>

#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxBinkWrapper.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilDrawHooks.h"
#include "GFX/UI/uilRender.h"
#include "TOK/App/appGameLock.h"

namespace GFX::UIL {

namespace {

// Layer numbers come from mods: beyond this the list would take all memory,
// so higher numbers share the last layer.
constexpr int kHighestLayer = 1023;

// Layer L is element L + 1.
std::vector<std::vector<std::unique_ptr<IUILRenderer>>>& Layers()
{
    static std::vector<std::vector<std::unique_ptr<IUILRenderer>>> layers;
    return layers;
}

void RebuildCommands()
{
    ClearCommands();
    ClearBatches();
    // No command names a video retired before this point any more.
    FreeRetiredVideos();
    // Cleared before the renderers run: an Invalidate from one of them asks
    // for one more rebuild.
    ClearInvalidated();
    // By index: a renderer may register another while it runs.
    auto& layers = Layers();
    for (size_t uLayer = 0; uLayer < layers.size(); ++uLayer)
        for (size_t uIndex = 0; uIndex < layers[uLayer].size(); ++uIndex)
            layers[uLayer][uIndex]->Render();
}

} // namespace

void RegisterRenderer(int iLayer, std::unique_ptr<IUILRenderer> pRenderer)
{
    BAS::ScopedLock lock(&GetLock());
    const size_t uSlot = static_cast<size_t>(std::clamp(iLayer, -1, kHighestLayer) + 1);
    auto& layers = Layers();
    if (layers.size() <= uSlot)
        layers.resize(uSlot + 1);
    layers[uSlot].push_back(std::move(pRenderer));
}

void Update()
{
    const UiDrawHooks& hooks = GetUiDrawHooks();
    BAS::Box minimapBox;
    const bool bMinimapDue = hooks.pfnMinimapNeedsUpdate && hooks.pfnMinimapNeedsUpdate(minimapBox);
    if (!IsInvalidated() && !bMinimapDue)
        return;
    BAS::ScopedLock gameLock(&GameLock);
    BAS::ScopedLock uiLock(&GetLock());
    if (IsInvalidated())
        RebuildCommands();
    if (bMinimapDue && hooks.pfnCollectMinimapMarks)
        hooks.pfnCollectMinimapMarks(minimapBox);
}

void ClearRenderers()
{
    BAS::ScopedLock lock(&GetLock());
    Layers().clear();
}

} // namespace GFX::UIL
