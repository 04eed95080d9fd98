/*
 * Sets a particle's z from a height source plus an offset drawn once at birth. Birth stores the
 * offset in the particle, and the lifetime variants reuse it on every step, so the particle keeps
 * its distance while the height below it changes.
 */
#include "GFX/Particles/parHeightDisplacers.h"

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parVectors.h"

namespace GFX::Particles {

float DisplacedHeight(int32_t (*pfnHeightAt)(const BAS::Point&), const D3DXMATRIX& world, const Particle& particle,
                      const ParticleState& state)
{
    const D3DXVECTOR3 vAt = particle.m_bGlobal ? state.m_vPos : TransformPoint(state.m_vPos, world);
    const int32_t iHeight = pfnHeightAt(MetresToWorldUnits(vAt));
    // Source heights are in hundredths of a metre: a height of 250 with an offset of 0.5 gives
    // 3.0.
    return static_cast<float>(iHeight) * 0.01f + particle.m_fHeightOffset;
}

void ParseHeightDisplacer(BAS::IXmlElement* pElement, HeightDisplacerSettings& settings)
{
    ReadRange(pElement, "my:distance", settings.fDistanceMin, settings.fDistanceMax);
}

template <typename Derived, typename Source, typename Mode>
void Displacer<Derived, Source, Mode>::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const HeightDisplacerSettings& s = this->m_settings;
    // Has to be drawn before DisplacedHeight, which adds the stored offset.
    particle.m_fHeightOffset = DrawBetween(GetParticleDrawSource(), s.fDistanceMin, s.fDistanceMax);
    const float fHeight = DisplacedHeight(Source::At, s.world, particle, particle.m_aState[iPhase]);
    // Both phases get the height, so neither buffer keeps an older z, whichever is read next.
    particle.m_aState[1 - iPhase].m_vPos.z = fHeight;
    particle.m_aState[iPhase].m_vPos.z = fHeight;
}

// OnBirth is defined in this source file, so every displacer class needs its instantiation here; a
// new one without it would not link.
template class Displacer<DisplacerTerrainBirth, TGetTerrainHeight, TBirthOnly>;
template class Displacer<DisplacerWaterBirth, TGetWaterHeight, TBirthOnly>;
template class Displacer<DisplacerSurfaceBirth, TGetSurfaceHeight, TBirthOnly>;
template class Displacer<DisplacerTerrain, TGetTerrainHeight, TLifeTime>;
template class Displacer<DisplacerWater, TGetWaterHeight, TLifeTime>;
template class Displacer<DisplacerSurface, TGetSurfaceHeight, TLifeTime>;

} // namespace GFX::Particles
