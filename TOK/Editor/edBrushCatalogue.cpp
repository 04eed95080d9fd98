/*
 * Leads from a brush number to the function that makes the brush, in two steps: GetBrushSlot maps
 * the number to a slot, and GetCatalogueMaker maps the slot to its maker. Neither creates a brush
 * or keeps any state.
 */
#include "TOK/Editor/edBrushCatalogue.h"

#include "TOK/Editor/edGizmoMoveBrush.h"
#include "TOK/Editor/edHeightBrushes.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/Editor/edSelectPrefabBrush.h"
#include "TOK/Editor/edSmoothHeightBrush.h"
#include "TOK/Editor/edTerrainTypeBrush.h"
#include "TOK/Editor/edWaterBrushes.h"

namespace EDIT {

BrushSlot GetBrushSlot(int32_t iBrushType)
{
    switch (iBrushType) {
    case kTerrainTypeBrushType: return BrushSlot::TerrainType;
    case 2: return BrushSlot::SetHeight;
    case 3: return BrushSlot::ChangeHeight;
    case 4: return BrushSlot::SmoothHeight;
    case 5: return BrushSlot::AddWater;
    case 6: return BrushSlot::RemoveWater;
    case 8: return BrushSlot::DeleteObjects;
    case kPlaceObjectsBrushType:
    // Types 9 and 15 share one slot, so the slot alone does not tell which of them was chosen.
    case kEnrichTerrainBrushType: return BrushSlot::PlaceObjects;
    case kPlaceSingleObjectBrushType: return BrushSlot::PlaceSingleObject;
    case 11: return BrushSlot::GizmoMove;
    case 12: return BrushSlot::GizmoScale;
    case 13: return BrushSlot::GizmoRotate;
    case 14: return BrushSlot::SelectPrefab;
    // Type 7 has no case and lands here with the unknown numbers, so no value is refused.
    default: return BrushSlot::SelectObjects;
    }
}

BrushMaker GetCatalogueMaker(BrushSlot slot)
{
    switch (slot) {
    case BrushSlot::TerrainType: return CreateTerrainTypeBrush;
    case BrushSlot::SetHeight: return CreateSetHeightBrush;
    case BrushSlot::ChangeHeight: return CreateChangeHeightBrush;
    case BrushSlot::SmoothHeight: return CreateSmoothHeightBrush;
    case BrushSlot::AddWater: return CreateAddWaterBrush;
    case BrushSlot::RemoveWater: return CreateRemoveWaterBrush;
    case BrushSlot::SelectObjects: return CreateSelectObjectsBrush;
    case BrushSlot::SelectPrefab: return CreateSelectPrefabBrush;
    case BrushSlot::GizmoMove: return CreateGizmoMoveBrush;
    // Reached by the delete, both place, scale and rotate slots; a caller must test for null
    // before calling the maker.
    default: return nullptr;
    }
}

} // namespace EDIT
