#pragma once
// Picking under a screen position through the render engine. Whoever asks
// (scripts, the editor, the game's render hook), the terrain point of every
// pick becomes the cursor record's terrain point.
#include "TOK/App/appRenderEngine.h"

namespace TOK {

inline constexpr int kCursorTerrainPoint = 0;

// Nothing is hit without a render engine, a game object or a current realm;
// the cursor record then gets the unset point.
PickResult PickAtScreenPos(int32_t iX, int32_t iY, PickFilter filter);
// The terrain point of the latest pick; the unset point without a cursor record.
BAS::Point GetTerrainCursorPoint();

} // namespace TOK
