#pragma once
// The minimap: the whole map seen from straight above into its own 256 x 256
// target, world x running from the right edge to the left and heights of 0
// to 650 m taking depths 1 to 0. Parts are redrawn as the terrain changes.
#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct MapRenderData;

// The view matrix for a target of w x h texels over a map that many metres wide.
D3DXMATRIX MinimapViewMatrix(float fWorldMetres, float fTargetWidth, float fTargetHeight);
// Draws the patches meeting the world box into the minimap target; nothing
// when the target could not be made.
void DrawMinimap(MapRenderData& data, const BAS::Box& box);

} // namespace GFX
