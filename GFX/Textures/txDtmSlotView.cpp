/*
 * Turns the slot list of one size into a grid of cells for a debug view, reading the manager's
 * slots and drawing nothing. The row count is searched first, since it fixes the cell edge; the
 * cells are then placed left to right and row by row. Colours and texts come from each slot's
 * state and priority at the moment of the call.
 */
#include "GFX/Textures/txDtmSlotView.h"

#include <algorithm>
#include <cstdio>

#include "GFX/Textures/txDynamicTextureManager.h"

namespace GFX {

namespace {

constexpr int32_t kInset = 4;
constexpr int32_t kGapAcross = 8;
// Room for the text under a row.
constexpr int32_t kGapDown = 22;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kYellow = 0xFFFFFF3F;
constexpr uint32_t kLightRed = 0xFFFF3F3F;

// The edge is bounded by both directions, with columns rounded up. Ten slots in 2 rows of an 800
// by 400 area make 5 columns: min(160 - 8, 200 - 22) = 152. A crowded area can give 0 or less.
int32_t CellEdge(int32_t iCount, int32_t iRows, int32_t iWidth, int32_t iHeight)
{
    const int32_t iColumns = (iCount + iRows - 1) / iRows;
    return std::min(iWidth / iColumns - kGapAcross, iHeight / iRows - kGapDown);
}

// Green: its texture would do with a smaller slot; yellow: it fits; light red: it wants a larger one.
uint32_t PriorityColour(CDynamicTextureManager& dtm, const DtmSlot& slot)
{
    // A freed slot can still carry a texture id, so the state is tested as well as the id.
    if (slot.state == DtmSlotState::Free || slot.textureId < 0) return kWhite;
    const int32_t iDesired = dtm.DesiredSizeOf(slot.textureId, slot.priority);
    return iDesired < slot.size ? kGreen : iDesired == slot.size ? kYellow : kLightRed;
}

} // namespace

std::vector<DtmSlotCell> LayoutDtmSlots(CDynamicTextureManager& dtm, int32_t iLeft, int32_t iTop, int32_t iWidth,
                                        int32_t iHeight, int32_t iSlotSize)
{
    const auto it = dtm.GetSlotsBySize().find(iSlotSize);
    if (it == dtm.GetSlotsBySize().end() || it->second.empty()) return {};
    const auto iCount = static_cast<int32_t>(it->second.size());
    int32_t iRows = 1;
    // Rows are added while the edge still grows. For ten slots in 800 by 400 the edges are 72, 152
    // and 111, so the search stops at 2 rows.
    while (iRows < iCount && CellEdge(iCount, iRows + 1, iWidth, iHeight) > CellEdge(iCount, iRows, iWidth, iHeight))
        ++iRows;
    const int32_t iEdge = CellEdge(iCount, iRows, iWidth, iHeight);
    if (iEdge <= 0) return {};

    std::vector<DtmSlotCell> cells;
    int32_t iX = iLeft + kInset, iY = iTop + kInset;
    for (const int32_t iSlot : it->second) {
        if (iX + iEdge > iLeft + iWidth) {
            iX = iLeft + kInset;
            iY += iEdge + kGapDown;
        }
        const DtmSlot& slot = dtm.GetSlots()[static_cast<size_t>(iSlot)];
        DtmSlotCell& cell = cells.emplace_back();
        cell.iX = iX;
        cell.iY = iY;
        cell.iEdge = iEdge;
        cell.uFill = slot.state == DtmSlotState::Loading ? kRed : kBlack;
        // The pointer is borrowed without a reference, so it is good only while the slot keeps its
        // texture.
        if (slot.state == DtmSlotState::Ready) cell.pTexture = slot.texture;
        char szText[32];
        std::snprintf(szText, sizeof szText, "%.01f", static_cast<double>(slot.priority));
        cell.strPriority = szText;
        cell.uPriorityColour = PriorityColour(dtm, slot);
        cell.strTextureId = std::to_string(slot.textureId);
        iX += iEdge + kGapAcross;
    }
    return cells;
}

} // namespace GFX
