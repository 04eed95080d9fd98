#pragma once
// Behaviours on their own: a system without emitters whose particles the
// test places, draws scripted in order, and a small terrain to stand on.
#include <deque>
#include <memory>

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Particles/parTerrain.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/Particles/ParticleFixture.h"

namespace ParticleTest {

// Hands out the scripted values in order; Range(a, b) with a >= b draws
// nothing, as the real generator does, and an empty script gives a.
class ScriptedRandom final : public BAS::IRandomGenerator {
public:
    int32_t Range(int32_t iMin, int32_t iMax) override
    {
        if (iMin >= iMax)
            return iMin;
        ++m_iDrawn;
        if (m_values.empty())
            return iMin;
        const int32_t i = m_values.front();
        m_values.pop_front();
        return i;
    }
    int32_t Rand(int32_t iMax) override { return Range(0, iMax); }
    int32_t Next() override { return Range(0, INT32_MAX); }
    void Seed(uint32_t) override {}
    void Persist(BAS::IPersistStream&) override {}

    void Script(std::initializer_list<int32_t> values) { m_values.insert(m_values.end(), values); }

    std::deque<int32_t> m_values;
    int32_t m_iDrawn = 0;
};

// Draws of r / 2^20 that give these fractions.
inline int32_t Fraction(double f)
{
    return static_cast<int32_t>(f * GFX::Particles::kDrawRange);
}
// ... and these values in [-1, 1).
inline int32_t Signed(double s)
{
    return Fraction((s + 1) / 2);
}

inline std::string Vector(const char* szKey, float x, float y, float z)
{
    return std::string("<") + szKey + " my:x=\"" + std::to_string(x) + "\" my:y=\"" + std::to_string(y) +
           "\" my:z=\"" + std::to_string(z) + "\"/>";
}

inline std::string Range(const char* szKey, float fMin, float fMax)
{
    return std::string("<") + szKey + " my:min=\"" + std::to_string(fMin) + "\" my:max=\"" + std::to_string(fMax) +
           "\"/>";
}

inline void ExpectNear(const D3DXVECTOR3& v, const D3DXVECTOR3& expected, const std::string& strWhat = "")
{
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << strWhat;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << strWhat;
    EXPECT_NEAR(v.z, expected.z, 1e-4f) << strWhat;
}

// 5 x 5 vertices, 8 m on a side; ground at 5 m, no water.
inline void MakeFlatTerrain(TOK::Terrain& terrain)
{
    terrain.Resize(5, 5);
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), uint16_t(500));
}

class BehaviorFixture : public ParticleFixture {
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        GFX::Particles::SetParticleDrawSource(&m_draws);
    }
    void TearDown() override
    {
        GFX::Particles::SetParticleDrawSource(nullptr);
        GFX::Particles::AttachParticleTerrain(nullptr);
        ParticleFixture::TearDown();
    }

    // A behaviour of bin 'a' in the test system.
    template <typename T>
    T& Add(const std::string& strBody = "")
    {
        auto p = Parsed<T>(Value("my:bins", "a") + strBody);
        T& behavior = *p;
        m_system.AddBehavior(std::move(p));
        return behavior;
    }

    GFX::Particles::Particle& AddParticle(const D3DXVECTOR3& vPos = {}, int32_t iLifetime = 0, bool bGlobal = false)
    {
        GFX::Particles::Particle& p = m_system.GetParticles().emplace_back();
        p.m_uBins = 1;
        p.m_nLifetime = iLifetime;
        p.m_bGlobal = bGlobal ? 1 : 0;
        p.m_nEmitter = -1;
        for (GFX::Particles::ParticleState& state : p.m_aState) {
            state.m_vPos = vPos;
            state.m_vDir = {0, 0, 1};
            state.m_uColor = 0xFFFFFFFFu;
        }
        return p;
    }

    // The birth of particle i under one behaviour, on its current state.
    void Birth(GFX::Particles::Behavior& behavior, size_t i = 0)
    {
        behavior.OnBirth(m_system.GetParticles()[i], m_system.GetPhase(), m_system.GetParticles(), nullptr);
    }

    void Tick(int32_t iTicks = 1)
    {
        for (int32_t i = 0; i < iTicks; ++i, ++m_iTick)
            m_system.Simulate(m_iTick, m_iTick * 125);
    }

    GFX::Particles::Particle& Part(size_t i = 0) { return m_system.GetParticles()[i]; }
    GFX::Particles::ParticleState& Now(size_t i = 0) { return Part(i).m_aState[m_system.GetPhase()]; }

    ScriptedRandom m_draws;
    GFX::Particles::RenderObj m_system;
    int32_t m_iTick = 0;
};

} // namespace ParticleTest
