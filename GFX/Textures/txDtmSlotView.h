#pragma once
// The debug view of the dynamic texture slots of one size: where each cell
// goes inside a screen rectangle and what it shows. Drawing the cells waits
// for the UI layer; this is what it will draw.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

class CDynamicTextureManager;

inline constexpr const char* kDtmSlotFont = "tahoma, 12";

struct DtmSlotCell {
    int32_t iX = 0, iY = 0, iEdge = 0;
    // 0xAARRGGBB of the cell's fill; a ready slot's texture is shown on it.
    uint32_t uFill = 0;
    IDirect3DTexture9* pTexture = nullptr;
    // Under the cell, in kDtmSlotFont: the priority, then the texture id in white.
    std::string strPriority;
    uint32_t uPriorityColour = 0;
    std::string strTextureId;
};

// The slots of the size in list order, as a grid of square cells of the
// largest edge some number of rows allows; none when no cell fits.
std::vector<DtmSlotCell> LayoutDtmSlots(CDynamicTextureManager& dtm, int32_t iLeft, int32_t iTop, int32_t iWidth,
                                        int32_t iHeight, int32_t iSlotSize);

} // namespace GFX
