#pragma once
// Orientation behaviours: by default a particle faces the camera; these set
// its axis and its orientation flags (the base step clears the flags every
// tick, so step behaviours set them again each tick), or fix the direction
// the emitters' particles are drawn facing. A direction without length
// keeps the axis the particle had.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct NoSettings {};

class FaceMovement : public BehaviorWith<FaceMovement, NoSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "face-movement"; }
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

struct FacePointSettings {
    D3DXVECTOR3 vCentre;
};

// The centre is in the particle's space: the world matrix does not move it.
class FacePoint : public BehaviorWith<FacePoint, FacePointSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "face-point"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

struct FaceTerrainSettings {
    D3DXMATRIX world = Identity();

    static D3DXMATRIX Identity()
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }
};

// The ground's normal is a world direction, stored as it is for every particle.
class FaceTerrain : public BehaviorWith<FaceTerrain, FaceTerrainSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "face-terrain"; }
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX&) override { m_settings.world = world; }
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

struct DirectionSettings {
    D3DXVECTOR3 vDirection = {0, 0, 1};
    // False when the description's direction has no length.
    bool bHasDirection = true;
};

class FaceDirection : public BehaviorWith<FaceDirection, DirectionSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "face-direction"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

// Its emitters draw every particle facing one direction, whatever the
// particle's own axis, for as long as they live: set once by Attach.
class FaceAlongConstDir : public BehaviorWith<FaceAlongConstDir, DirectionSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "face-along-const-dir"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void Attach(RenderObj& system) override;
};

class FaceAlongMovement : public BehaviorWith<FaceAlongMovement, NoSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "face-along-movement"; }
    void Apply(Particle& particle, int32_t, RenderObj&) override { particle.m_uOrientFlags |= kOrientAlongMovement; }
};

} // namespace GFX::Particles
