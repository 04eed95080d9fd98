#pragma once
// The renderers that fill the command list when the layer is rebuilt, by
// numbered layer from -1 up, and the per-frame decision to rebuild.
#include <memory>

namespace GFX {

class IUILRenderer {
public:
    virtual ~IUILRenderer() = default;
    virtual void Render() = 0;
};

} // namespace GFX

namespace GFX::UIL {

// The layer list owns the renderer; layers below -1 are taken as -1, those
// above 1023 as 1023.
void RegisterRenderer(int iLayer, std::unique_ptr<IUILRenderer> pRenderer);
// When invalidated or when the minimap's marks are due: under the game lock
// and then the UI lock, empties the command list and lets every renderer
// queue again, layer by layer (invalidated), and gathers the marks (due).
void Update();
// Deletes every renderer.
void ClearRenderers();

} // namespace GFX::UIL
