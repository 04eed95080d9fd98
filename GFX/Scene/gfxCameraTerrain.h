#pragma once
// The terrain the cameras follow: the current realm's, if any.
#include <cstdint>

#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

const TOK::Terrain* CurrentCameraTerrain();
// The higher of ground and water under a point in metres, in game units; 0
// without a terrain.
int32_t CameraSurfaceHeightAt(const D3DXVECTOR3& metres);

} // namespace GFX
