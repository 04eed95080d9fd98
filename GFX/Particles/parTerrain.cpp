/*
 * Keeps one terrain pointer for all particle code and answers height and normal queries against
 * it. Each query bounds its point and samples the attached terrain, or gives a flat default when
 * there is none. The pointer is swapped under the particle lock, while the queries read it without
 * locking.
 */
#include "GFX/Particles/parTerrain.h"

#include <algorithm>

#include "GFX/Particles/parLocks.h"
#include "TOK/World/geTerrain.h"

namespace GFX::Particles {

namespace {

const TOK::Terrain* s_pTerrain = nullptr;

constexpr D3DXVECTOR3 kUp = {0, 0, 1};
// Far outside any map: sampling clamps to the map anyway, and the normal's
// samples either side of the point stay inside 32 bits.
constexpr int32_t kFarAway = 1 << 30;

// Bounds x and y only; z is not carried into the result.
BAS::Point Bounded(const BAS::Point& point)
{
    return {std::clamp(point.x, -kFarAway, kFarAway), std::clamp(point.y, -kFarAway, kFarAway)};
}

D3DXVECTOR3 ToVector(const BAS::Vector3f& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

void AttachParticleTerrain(const TOK::Terrain* pTerrain)
{
    // The swap waits for the lock's holder, so work done under the lock sees one terrain from
    // start to end.
    BAS::ScopedLock lock(&g_ParticleLock);
    s_pTerrain = pTerrain;
}

const TOK::Terrain* GetParticleTerrain()
{
    return s_pTerrain;
}

int32_t ParticleGroundHeight(const BAS::Point& point)
{
    return s_pTerrain ? TOK::SampleHeightGrid(Bounded(point), *s_pTerrain, s_pTerrain->m_pHeight) : 0;
}

int32_t ParticleWaterHeight(const BAS::Point& point)
{
    return s_pTerrain ? TOK::SampleHeightGrid(Bounded(point), *s_pTerrain, s_pTerrain->m_pWater) : 0;
}

int32_t ParticleSurfaceHeight(const BAS::Point& point)
{
    return s_pTerrain ? TOK::GetSurfaceHeightAt(*s_pTerrain, Bounded(point)) : 0;
}

D3DXVECTOR3 ParticleGroundNormal(const BAS::Point& point)
{
    return s_pTerrain ? ToVector(TOK::GetTerrainNormalAt(Bounded(point), *s_pTerrain)) : kUp;
}

D3DXVECTOR3 ParticleSurfaceNormal(const BAS::Point& point)
{
    return s_pTerrain ? ToVector(TOK::GetSurfaceNormalAt(Bounded(point), *s_pTerrain)) : kUp;
}

} // namespace GFX::Particles
