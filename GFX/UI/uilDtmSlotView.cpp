/*
 * Turns the cells laid out by LayoutDtmSlots into interface commands instead of drawing at once: a
 * fill, the texture if there is one, and two texts under it. Commands are appended in call order,
 * so the backing is queued first and a texture comes after its fill.
 */
#include "GFX/UI/uilDtmSlotView.h"

#include <algorithm>
#include <cstdint>

#include "GFX/Textures/txDtmSlotView.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilTextCache.h"
#include "GFX/UI/uilTextCommands.h"

namespace GFX::UIL {

namespace {

constexpr uint32_t kBacking = 0xBF000000;
constexpr uint32_t kIdColour = 0xFFFFFFFF;
constexpr int32_t kLabelGap = 4;

// The box comes from a script: its sides may not fit 32 bits.
int32_t Side(int32_t iMin, int32_t iMax) { return int32_t(std::clamp<int64_t>(int64_t(iMax) - iMin, 0, INT32_MAX)); }

} // namespace

void DrawDtmSlots(CDynamicTextureManager& dtm, const BAS::Box& box, int32_t iSlotSize)
{
    DrawSolidRect(kBacking, box);
    for (const DtmSlotCell& cell : LayoutDtmSlots(dtm, box.min.x, box.min.y, Side(box.min.x, box.max.x),
                                                  Side(box.min.y, box.max.y), iSlotSize)) {
        const BAS::Box cellBox(BAS::Point(cell.iX, cell.iY), BAS::Point(cell.iX + cell.iEdge, cell.iY + cell.iEdge));
        DrawSolidRect(cell.uFill, cellBox);
        if (cell.pTexture)
            QueueImage(cell.pTexture, cellBox);
        const BAS::Point label(cell.iX, cell.iY + cell.iEdge);
        DrawText(cell.strPriority.c_str(), label, kDtmSlotFont, cell.uPriorityColour);
        // The id starts where the priority text ends: with the cell at x 10 and a priority
        // measured to 24, it begins at 10 + 24 + 4 = 38.
        const int32_t iIdX = label.x + MeasureText(cell.strPriority.c_str(), kDtmSlotFont).max.x + kLabelGap;
        DrawText(cell.strTextureId.c_str(), BAS::Point(iIdX, label.y), kDtmSlotFont, kIdColour);
    }
}

} // namespace GFX::UIL
