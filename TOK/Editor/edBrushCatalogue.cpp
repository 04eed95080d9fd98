#include "TOK/Editor/edBrushCatalogue.h"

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
    case kEnrichTerrainBrushType: return BrushSlot::PlaceObjects;
    case kPlaceSingleObjectBrushType: return BrushSlot::PlaceSingleObject;
    case 11: return BrushSlot::GizmoMove;
    case 12: return BrushSlot::GizmoScale;
    case 13: return BrushSlot::GizmoRotate;
    case 14: return BrushSlot::SelectPrefab;
    default: return BrushSlot::SelectObjects;
    }
}

} // namespace EDIT
