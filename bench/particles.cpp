// The particle tick over 100 steady instances of about 100 particles each,
// against a plain loop doing only the base step and the swap-removal of the
// dead on records of the same shape (the tick at most 1.5 times as long).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parManager.h"
#include "bench/benchInTurns.h"

namespace {

using GFX::Particles::Particle;

constexpr int kInstances = 100;

int32_t FakeTime(bool)
{
    return 0;
}

// 100 particles a second living one second: about 100 alive.
void LoadSteadyDescription()
{
    char szFolder[] = "/tmp/vl_bench_par_XXXXXX";
    if (!::mkdtemp(szFolder) || ::chdir(szFolder) != 0)
        std::abort();
    std::ofstream("steady.par.xml")
        << "<my:particle-system xmlns:my=\"x\"><my:behavior my:type=\"emitter\"><my:bins my:value=\"a\"/>"
           "<my:max-live-count my:value=\"1000\"/><my:parts-per-sec my:value=\"100\"/>"
           "<my:lifetime my:min=\"1\" my:max=\"1\"/><my:texture my:value=\"s.dds\"/></my:behavior>"
           "</my:particle-system>";
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    GFX::Particles::SetParticleTimeSource(FakeTime);
    auto* pManager = new GFX::Particles::ManagerImpl(1);
    pManager->LoadParticleDescription("steady.par.xml");
}

// The floor: base step and swap-removal, the dead replaced at the end as
// an emitter would, so the count stays steady.
class PlainSystems {
public:
    PlainSystems() : m_systems(kInstances)
    {
        for (auto& particles : m_systems) {
            particles.resize(100);
            for (size_t i = 0; i < particles.size(); ++i) {
                particles[i].m_nLifetime = 8;
                particles[i].m_nAge = static_cast<int32_t>(i % 8);
                particles[i].m_uBins = 1;
            }
        }
    }

    [[gnu::noinline]] void Tick()
    {
        const float dt = 0.125f;
        for (auto& particles : m_systems) {
            size_t i = 0;
            size_t uDied = 0;
            while (i < particles.size()) {
                Particle& p = particles[i];
                if (p.m_nLifetime <= p.m_nAge) {
                    p = particles.back();
                    particles.pop_back();
                    ++uDied;
                    continue;
                }
                const auto& now = p.m_aState[m_iPhase];
                auto& next = p.m_aState[1 - m_iPhase];
                next = now;
                next.m_vPos.x = now.m_vPos.x + now.m_vVel.x * dt;
                next.m_vPos.y = now.m_vPos.y + now.m_vVel.y * dt;
                next.m_vPos.z = now.m_vPos.z + now.m_vVel.z * dt;
                next.m_fAngle = now.m_fAngle + now.m_fSpin * dt;
                p.m_nAge += 1;
                p.m_uOrientFlags = 0;
                ++i;
            }
            particles.resize(particles.size() + uDied);
            for (size_t j = particles.size() - uDied; j < particles.size(); ++j) {
                particles[j] = Particle{};
                particles[j].m_nLifetime = 8;
            }
        }
        m_iPhase = 1 - m_iPhase;
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::vector<Particle>> m_systems;
    int m_iPhase = 0;
};

// Both ways in turns; ours is the tick.
void BM_TickAgainstPlainLoop(benchmark::State& state)
{
    LoadSteadyDescription();
    GFX::Particles::ManagerImpl& manager = *GFX::Particles::g_pParticleManager;
    for (int i = 0; i < kInstances; ++i)
        manager.CreateParticleSystem(BAS::StringKey("steady"));
    int32_t iTime = 0;
    for (int i = 0; i < 32; ++i)
        GFX::Particles::SimulateParticleSystems(iTime += 125);
    PlainSystems plainSystems;
    TurnClock::duration tick{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        GFX::Particles::SimulateParticleSystems(iTime += 125);
        const TurnClock::time_point ticked = TurnClock::now();
        plainSystems.Tick();
        tick += ticked - start;
        plain += TurnClock::now() - ticked;
    }
    ReportTurns(state, tick, plain);
    state.counters["particles"] =
        static_cast<double>(manager.TakeLiveSnapshot().front()->GetParticleCount() * kInstances);
    GFX::Particles::DestroyParticleManager();
    BAS::ShutdownGlobalFS();
}
BENCHMARK(BM_TickAgainstPlainLoop);

} // namespace

BENCHMARK_MAIN();
