#pragma once
// Height displacers keep a particle a drawn distance above the ground, the
// water or the higher of the two: only at birth, or for its whole life.
// One template over the height source and the mode; the registered classes
// give the keyword.
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parTerrain.h"

namespace GFX::Particles {

struct TGetTerrainHeight {
    static int32_t At(const BAS::Point& point) { return ParticleGroundHeight(point); }
};
struct TGetWaterHeight {
    static int32_t At(const BAS::Point& point) { return ParticleWaterHeight(point); }
};
struct TGetSurfaceHeight {
    static int32_t At(const BAS::Point& point) { return ParticleSurfaceHeight(point); }
};
struct TBirthOnly {
    static constexpr int32_t kCategory = bcBirth;
};
struct TLifeTime {
    static constexpr int32_t kCategory = bcBirthAndStep;
};

struct HeightDisplacerSettings {
    D3DXMATRIX world = IdentityMatrix();
    float fDistanceMin = 0;
    float fDistanceMax = 0;

    static D3DXMATRIX IdentityMatrix()
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }
};

// The particle's height in metres: the source under its x and y (through
// the world matrix unless it is global) plus its displacement distance.
float DisplacedHeight(int32_t (*pfnHeightAt)(const BAS::Point&), const D3DXMATRIX& world, const Particle& particle,
                      const ParticleState& state);
void ParseHeightDisplacer(BAS::IXmlElement* pElement, HeightDisplacerSettings& settings);

template <typename Derived, typename Source, typename Mode>
class Displacer : public BehaviorWith<Derived, HeightDisplacerSettings> {
public:
    int32_t GetCategory() const override { return Mode::kCategory; }
    void Parse(BAS::IXmlElement* pElement) override
    {
        Behavior::Parse(pElement);
        ParseHeightDisplacer(pElement, this->m_settings);
    }
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&) override { this->m_settings.world = world; }
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj&) override
    {
        particle.m_aState[1 - iPhase].m_vPos.z =
            DisplacedHeight(Source::At, this->m_settings.world, particle, particle.m_aState[iPhase]);
    }
};

class DisplacerTerrainBirth final : public Displacer<DisplacerTerrainBirth, TGetTerrainHeight, TBirthOnly> {
public:
    const char* GetKeyword() const override { return "displacer-terrain-birth"; }
};
class DisplacerWaterBirth final : public Displacer<DisplacerWaterBirth, TGetWaterHeight, TBirthOnly> {
public:
    const char* GetKeyword() const override { return "displacer-water-birth"; }
};
class DisplacerSurfaceBirth final : public Displacer<DisplacerSurfaceBirth, TGetSurfaceHeight, TBirthOnly> {
public:
    const char* GetKeyword() const override { return "displacer-surface-birth"; }
};
class DisplacerTerrain final : public Displacer<DisplacerTerrain, TGetTerrainHeight, TLifeTime> {
public:
    const char* GetKeyword() const override { return "displacer-terrain"; }
};
class DisplacerWater final : public Displacer<DisplacerWater, TGetWaterHeight, TLifeTime> {
public:
    const char* GetKeyword() const override { return "displacer-water"; }
};
class DisplacerSurface final : public Displacer<DisplacerSurface, TGetSurfaceHeight, TLifeTime> {
public:
    const char* GetKeyword() const override { return "displacer-surface"; }
};

} // namespace GFX::Particles
