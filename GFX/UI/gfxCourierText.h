#pragma once
// Short texts at points of the world, for debugging: each label is drawn in
// the main pass, centred on its projected point and snapped to the pixel
// grid, in the fixed 10 x 17 cells of the courier font image, farthest
// first. Labels live for one frame: the next frame's start drops them.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

class ShaderCache;
struct RenderView;

struct CourierLabel {
    D3DXVECTOR3 position;  // metres
    float fViewDepth;
    int32_t iKind;         // 0: text, the only kind made
    float afColour[4];
    std::string strText;
    int32_t iTexture;
};

namespace CourierText {

// Image cells: 10 x 17 pixels, row by row from the top left; cell n holds the
// character of code n + 32.
inline constexpr int32_t kCellWidth = 10;
inline constexpr int32_t kCellHeight = 17;
inline constexpr const char* kFontImage = "Common/ui/courier.tga";

// The font image's id and "GFX/billboard.fx"; no labels.
void Init(ShaderCache& cache);
// Drops the labels and takes the view's depth plane and view-projection.
void BeginFrame(RenderView& view);
// A null or empty text adds nothing.
void AddLabel(const D3DXVECTOR3& position, const char* szText);
void Render();
void Shutdown();

const std::vector<CourierLabel>& GetLabels();

} // namespace CourierText

} // namespace GFX
