/*
 * Prepares everything a test needs to draw particles: effect files, clock, manager, engine
 * variables, renderer, view and queue. A test makes a render object with Object, uses Tick to
 * advance its system and replace its particles, and calls Frame to submit the objects and run the
 * renderer's frame step. Vertices then copies out what an operation wrote. The clock, the tick
 * constants and the engine variables are global, so TearDown puts them back for the next test.
 */
#pragma once
// The particle renderer on the recording device: the bundled particle
// effects in the test folder, a seeded manager over a fake clock, and
// render objects made from small descriptions whose particles a test then
// sets by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Particles/parTickConstants.h"
#include "GFX/Scene/gfxRenderView.h"
#include "tests/GFX/Particles/ParticleFixture.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace ParticleTest {

// An emitter that emits nothing by itself, with more settings appended.
inline std::string QuietEmitter(const std::string& strMore = "", const std::string& strTexture = "a.dds")
{
    // A rate of 0 means no births, so the particles a test sets are not joined by emitted ones.
    return "<my:behavior my:type=\"emitter\"><my:max-live-count my:value=\"100\"/>"
           "<my:parts-per-sec my:value=\"0\"/><my:texture my:value=\"" +
           strTexture + "\"/>" + strMore + "</my:behavior>\n";
}

inline std::string Setting(const char* szKey, const std::string& strValue)
{
    return std::string("<my:") + szKey + " my:value=\"" + strValue + "\"/>";
}

// A particle at rest: both states alike.
inline GFX::Particles::Particle At(float x, float y, float z, float fSize = 1.0f, float fAngle = 0.0f,
                                   uint32_t uColor = 0x80FF8040u)
{
    // With equal states, a blend between the two gives the same value at any fraction, so expected
    // vertices don't depend on the time within a tick.
    GFX::Particles::Particle p;
    for (GFX::Particles::ParticleState& s : p.m_aState) {
        s.m_vPos = {x, y, z};
        s.m_fSize = fSize;
        s.m_fAngle = fAngle;
        s.m_uColor = uColor;
        s.m_vDir = {0.0f, 0.0f, 1.0f};
    }
    // A lifetime of 0 means the particle does not expire by age.
    p.m_nLifetime = 0;
    return p;
}

class ParticleRenderFixture : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        RenderQueueFixture::SetUp();
        StartParticles();
    }

    // After the device has started.
    void StartParticles()
    {
        // The effects are read from disk and stored under the path shaders/GFX/ in the test's file
        // system, which has to happen before the renderer is created.
        for (const char* szName : {"ParticleFC.fx", "ParticleFN.fx"}) {
            const char* szData = std::getenv("VL_TEST_DATA");
            // Without the variable the path starts at the working directory, as in
            // ./../../data/shaders/GFX/ParticleFC.fx.
            std::ifstream file(std::string(szData ? szData : ".") + "/../../data/shaders/GFX/" + szName);
            // The assertion leaves only this function, which is enough because SetUp calls it
            // last.
            ASSERT_TRUE(file) << "the bundled " << szName;
            std::stringstream text;
            text << file.rdbuf();
            MakeFile(std::string("shaders/GFX/") + szName, text.str());
        }
        s_iFakeNow = 0;
        GFX::Particles::ResetTickConstants();
        GFX::Particles::SetParticleTimeSource(FakeTime);
        m_pManager = new GFX::Particles::ManagerImpl(1234);
        GFX::Particles::g_varRenderParticles.Set(1);
        GFX::Particles::g_varMaxParticles.Set(10000);
        GFX::CreateParticleRenderer();
        m_pView = std::make_unique<GFX::RenderView>();
        m_queue.SetShaderSlot(GFX::kSlotMain);
        // Drops the calls made during setup, so a test's log starts with its own.
        Device().ClearCallLog();
    }

    void TearDown() override
    {
        // The objects go first, while the renderer and the manager they were made under still
        // exist.
        m_objects.clear();
        m_pView.reset();
        GFX::DestroyParticleRenderer();
        GFX::Particles::DestroyParticleManager();
        GFX::Particles::ResetParticleClock();
        GFX::Particles::ResetTickConstants();
        GFX::Particles::g_varRenderParticles.Set(0);
        GFX::Particles::g_varMaxParticles.Set(10000);
        // SetUp does not touch this variable, but a test may have switched it on.
        GFX::Particles::g_varSimulateParticles.Set(0);
        RenderQueueFixture::TearDown();
    }

    // A render object of a system with the behaviours.
    GFX::ParRenderObj& Object(const std::string& strBehaviors)
    {
        // The counter gives each object its own path, fx0, fx1 and so on, so descriptions within a
        // test do not collide.
        const std::string strPath = "Particles/fx" + std::to_string(m_iNextFile++) + ".par.xml";
        MakeFile(strPath, "<my:particle-system xmlns:my=\"x\">\n" + strBehaviors + "</my:particle-system>\n");
        m_pManager->LoadParticleDescription(strPath);
        // The vector holds pointers, so the returned reference stays good when later objects make
        // it grow.
        return *m_objects.emplace_back(
            std::make_unique<GFX::ParRenderObj>(GFX::Particles::DescriptionNameOfPath(strPath), 0));
    }

    // One tick at the time, then the particles as given (in group 0 unless set).
    static void Tick(GFX::ParRenderObj& object, int32_t iTimeMs, std::vector<GFX::Particles::Particle> particles)
    {
        // A tick is 125 ms, so 1000 ms is tick 8. The particles are put in after the step, which
        // therefore neither ages nor moves them.
        object.GetSystem().Simulate(iTimeMs / 125, iTimeMs);
        object.GetSystem().GetParticles() = std::move(particles);
    }

    void Frame()
    {
        for (auto& pObject : m_objects) pObject->Submit(&m_queue);
        GFX::ParticlesFrameStep(*m_pView);
    }

    static std::vector<GFX::ParticleVertex> Vertices(GFX::ParRenderObj::ParRenderOp& op)
    {
        const uint32_t uCount = op.m_vertices.m_uCount;
        if (uCount == 0) return {};
        // The pointer is good only until Unlock, so the vertices are copied out first. An empty
        // operation returned above without locking.
        auto* p = static_cast<const GFX::ParticleVertex*>(op.m_vertices.Lock(0, uCount, 0));
        std::vector<GFX::ParticleVertex> vertices(p, p + uCount);
        op.m_vertices.Unlock();
        return vertices;
    }

    GFX::Particles::ManagerImpl* m_pManager = nullptr;
    std::unique_ptr<GFX::RenderView> m_pView;
    std::vector<std::unique_ptr<GFX::ParRenderObj>> m_objects;
    int m_iNextFile = 0;
};

} // namespace ParticleTest
