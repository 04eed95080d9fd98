#pragma once
// From a screen position to the ground and to the object drawn there. The
// ray runs from the eye through the near plane; the ground point comes from
// the terrain's ray march, else from the map's border nearest on screen,
// else from the view axis meeting the walls of the map's volume. Objects are
// searched only in the box between that point and the eye.
#include <cstdint>
#include <vector>

#include "GFX/Device/gfxCameraParams.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appRenderEngine.h"

namespace GFX {

// The game's enum flags that picking reads.
inline constexpr uint32_t kEnumSelectable = 0x100000;
inline constexpr uint32_t kEnumDontSelectByChildren = 0x80000;

// Where the cursor record keeps the points picking refreshes.
inline constexpr int32_t kCursorPoint = 0, kEye = 1, kRay = 2;

// The record's terrain point under (iX, iY) in client pixels; stores the
// ray. The unset point without a realm with a terrain.
BAS::Point PickTerrainPoint(TOK::CursorRecord& record, int32_t iX, int32_t iY, const Transform& transform,
                            const CameraParams& camera);
// The cursor point becomes the terrain point; pAllHits, when given, gets
// every object hit in the maps' order.
TOK::PickResult PickAtScreenPos(TOK::CursorRecord& record, int32_t iX, int32_t iY, const Transform& transform,
                                const CameraParams& camera, TOK::PickFilter filter,
                                std::vector<TOK::GameObject*>* pAllHits = nullptr);
// Each frame under a camera that tracks the cursor: the eye, and the ground
// under the mouse (unset in all three while the window is inactive).
void UpdateCursorPick(TOK::CursorRecord& record, const Transform& transform, const CameraParams& camera);
// A game point through the camera to truncated client pixels; true when it
// lies beyond the near plane.
bool ProjectGameToScreen(const BAS::Point& point, const CameraParams& camera, int32_t& iX, int32_t& iY);
// The object or the first attachment ancestor selectable for it; null when
// none is, or the ancestor refuses selection through its children.
TOK::GameObject* SelectableAncestor(TOK::GameObject& object);

} // namespace GFX
