#pragma once
// The terrain that particles stand on: the current realm's, attached with
// the map and detached under the particle lock before the realm goes, so a
// tick never reads grids that are being freed. Without one every height is
// 0 and every normal points up.
#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace TOK {
class Terrain;
}

namespace GFX::Particles {

// Null detaches. Takes the particle lock.
void AttachParticleTerrain(const TOK::Terrain* pTerrain);
const TOK::Terrain* GetParticleTerrain();

// Heights in game units at a point in game units.
int32_t ParticleGroundHeight(const BAS::Point& point);
int32_t ParticleWaterHeight(const BAS::Point& point);
// The higher of ground and water.
int32_t ParticleSurfaceHeight(const BAS::Point& point);
D3DXVECTOR3 ParticleGroundNormal(const BAS::Point& point);
// The normal of the higher of ground and water.
D3DXVECTOR3 ParticleSurfaceNormal(const BAS::Point& point);

} // namespace GFX::Particles
