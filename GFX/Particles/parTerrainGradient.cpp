/*
 * Each tick scales a global particle's velocity and adds a push along the ground's slope, taken
 * from the ground normal under its next position.
 */
#include "GFX/Particles/parTerrainGradient.h"

#include <cmath>

#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parTerrain.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

void TerrainGradient::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFloat(pElement, "my:prev-speed-mul", m_settings.fPrevSpeedFactor);
    ReadFloat(pElement, "my:grad-speed-mul", m_settings.fGradientFactor);
}

void TerrainGradient::FinishParse()
{
    // Written so that NaN fails the test too and becomes 0, as a negative factor does.
    float& f = m_settings.fPrevSpeedFactor;
    f = f > 0 ? f : 0.0f;
}

void TerrainGradient::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    if (!particle.m_bGlobal)
        return;
    ParticleState& next = particle.m_aState[1 - iPhase];
    const D3DXVECTOR3 n = ParticleGroundNormal(MetresToWorldUnits(next.m_vPos));
    D3DXVECTOR3 g;
    // The vector is at right angles to n and points downhill: n = (0.6, 0, 0.8) gives (0.6, 0,
    // -0.45) before the factor. Flat ground adds nothing, and the test keeps a normal lying level
    // from dividing by zero.
    if (std::fabs(n.z) > 0.0001f)
        g = D3DXVECTOR3{n.x, n.y, -(n.x * n.x + n.y * n.y) / n.z} * m_settings.fGradientFactor;
    next.m_vVel = next.m_vVel * m_settings.fPrevSpeedFactor + g;
}

} // namespace GFX::Particles
