#pragma once
// The editor's fourteen brush slots in creation order, and which slot each
// value of "EditorState.BrushType" picks. Every number without a brush of its
// own (1, negative ones, 16 and above) picks the select-objects brush.
#include <cstdint>

#include "TOK/Editor/edEditBrush.h"

namespace EDIT {

enum class BrushSlot : int32_t {
    TerrainType,
    SetHeight,
    ChangeHeight,
    SmoothHeight,
    AddWater,
    RemoveWater,
    SelectObjects,
    SelectPrefab,
    DeleteObjects,
    PlaceObjects,
    PlaceSingleObject,
    GizmoMove,
    GizmoScale,
    GizmoRotate,
};

constexpr int32_t kBrushSlotCount = 14;
// The first eleven slots are deactivated before brushes are recreated; the
// gizmos keep their state.
constexpr int32_t kNonGizmoSlotCount = 11;

constexpr int32_t kTerrainTypeBrushType = 0;
constexpr int32_t kPlaceObjectsBrushType = 9;
constexpr int32_t kPlaceSingleObjectBrushType = 10;
constexpr int32_t kEnrichTerrainBrushType = 15;

BrushSlot GetBrushSlot(int32_t iBrushType);

using BrushMaker = EditBrushPtr (*)();
// The maker a slot starts with; null for a brush not built in yet.
BrushMaker GetCatalogueMaker(BrushSlot slot);

} // namespace EDIT
