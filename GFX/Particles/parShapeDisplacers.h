/*
 * Each displacer pairs a settings struct, filled from XML, with members that depend on the
 * system's current transform. SetTransform must run before the first global particle is born,
 * since it is what fills the rotated points; particles that are not global read only the settings.
 */
#pragma once
// Birth behaviours that offset a new particle from its emission point onto
// a shape: a disc or ring, evenly spaced ring points, a spherical shell, a
// segment. Global particles take the shape turned by the system's world
// matrix and its radius undone from the matrix's scale.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

struct CircleSettings {
    D3DXVECTOR3 vPos;
    // Of unit length after FinishParse, and (0, 0, 1) if the given one cannot be normalised.
    D3DXVECTOR3 vNormal;
    // Not read from XML: FinishParse derives vU and vV from the final normal.
    D3DXVECTOR3 vU;
    D3DXVECTOR3 vV;
    // After FinishParse, 0 <= fInnerRadius <= fRadius holds. Equal values give a thin ring instead
    // of a disc.
    float fInnerRadius = 0;
    float fRadius = 0;
};

class DisplacerCircle : public BehaviorWith<DisplacerCircle, CircleSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "displacer-circle"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;

private:
    D3DXVECTOR3 m_vRotatedPos;
    // Factor on a global particle's radius; 1 until SetTransform supplies the inverse of the world
    // matrix's scale.
    float m_fScale = 1.0f;
};

struct RegularCircleSettings {
    D3DXVECTOR3 vPos;
    float fRadius = 0;
    // Number of points on the ring; at 0 or below, births leave the position unchanged.
    int32_t iSegments = 0;
};

class DisplacerCircleRegular : public BehaviorWith<DisplacerCircleRegular, RegularCircleSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "displacer-circle-regular"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override { m_fScale = 1.0f; }
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;

private:
    D3DXVECTOR3 m_vRotatedPos;
    // Per instance: successive births take successive ring points.
    int32_t m_iNextSegment = 0;
    float m_fScale = 1.0f;
};

struct SphereSettings {
    D3DXVECTOR3 vPos;
    // Ordered and kept from going negative by FinishParse, as for the circle.
    float fInnerRadius = 0;
    float fRadius = 0;
};

class DisplacerSphere : public BehaviorWith<DisplacerSphere, SphereSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "displacer-sphere"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;

private:
    D3DXVECTOR3 m_vRotatedPos;
    float m_fScale = 1.0f;
};

struct LineSettings {
    D3DXVECTOR3 vFirst;
    D3DXVECTOR3 vSecond;
};

class DisplacerLine : public BehaviorWith<DisplacerLine, LineSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "displacer-line"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view) override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;

private:
    // Both ends are rotated separately and no scale factor is kept, as a segment has no radius.
    D3DXVECTOR3 m_vRotatedFirst;
    D3DXVECTOR3 m_vRotatedSecond;
};

} // namespace GFX::Particles
