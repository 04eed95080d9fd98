// The particle tick over 100 steady instances of about 100 particles each,
// against a plain loop doing only the base step and the swap-removal of the
// dead on records of the same shape (the tick at most 1.5 times as long);
// and the same instances with six common step behaviours against them bare,
// giving what one behaviour costs a particle a tick.
#include <benchmark/benchmark.h>
#include <fstream>
#include <vector>

#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parRenderObj.h"
#include "bench/BenchWorkFolder.h"
#include "bench/benchInTurns.h"

namespace {

using GFX::Particles::Particle;

// Used for the engine's instances and for PlainSystems alike, so both sides tick the same number
// of systems.
constexpr int kInstances = 100;

// This clock stands still; the benchmarks pass the time to SimulateParticleSystems and Simulate
// themselves.
int32_t FakeTime(bool)
{
    return 0;
}

// 100 particles a second living one second: about 100 alive. Written into
// the working folder.
void LoadSteadyDescription()
{
    // The live limit of 1000 is far above the 100 or so alive, so the lifetime and not the limit
    // holds the count steady.
    std::ofstream("steady.par.xml")
        << "<my:particle-system xmlns:my=\"x\"><my:behavior my:type=\"emitter\"><my:bins my:value=\"a\"/>"
           "<my:max-live-count my:value=\"1000\"/><my:parts-per-sec my:value=\"100\"/>"
           "<my:lifetime my:min=\"1\" my:max=\"1\"/><my:texture my:value=\"s.dds\"/></my:behavior>"
           "</my:particle-system>";
    // The emitter is the same as in steady.par.xml, so the two descriptions differ only in the six
    // behaviours. Adding or removing one means changing kBehaviours as well.
    std::ofstream("shaped.par.xml")
        << "<my:particle-system xmlns:my=\"x\"><my:behavior my:type=\"emitter\"><my:bins my:value=\"a\"/>"
           "<my:max-live-count my:value=\"1000\"/><my:parts-per-sec my:value=\"100\"/>"
           "<my:lifetime my:min=\"1\" my:max=\"1\"/><my:texture my:value=\"s.dds\"/></my:behavior>"
           "<my:behavior my:type=\"gravity\"><my:bins my:value=\"a\"/><my:acceleration my:value=\"9\"/>"
           "<my:direction my:x=\"0\" my:y=\"0\" my:z=\"-1\"/><my:max-velocity my:value=\"50\"/></my:behavior>"
           "<my:behavior my:type=\"friction\"><my:bins my:value=\"a\"/><my:acceleration my:value=\"0.9\"/></my:behavior>"
           "<my:behavior my:type=\"resize\"><my:bins my:value=\"a\"/><my:start-size my:min=\"1\" my:max=\"2\"/>"
           "<my:end-size my:value=\"4\"/></my:behavior>"
           "<my:behavior my:type=\"fade-in-out\"><my:bins my:value=\"a\"/><my:fade-in-time my:value=\"0.25\"/>"
           "<my:fade-out-time my:value=\"0.25\"/><my:fade-in-alpha my:value=\"200\"/>"
           "<my:fade-out-alpha my:value=\"100\"/></my:behavior>"
           "<my:behavior my:type=\"colorize\"><my:bins my:value=\"a\"/><my:color-type my:value=\"1\"/>"
           "<my:start-color-max my:r=\"255\" my:g=\"200\" my:b=\"100\"/></my:behavior>"
           "<my:behavior my:type=\"rotate\"><my:bins my:value=\"a\"/><my:start-rpm my:min=\"5\" my:max=\"10\"/>"
           "<my:end-rpm my:min=\"0\" my:max=\"0\"/></my:behavior>"
           "</my:particle-system>";
    GFX::Particles::SetParticleTimeSource(FakeTime);
    // Each benchmark run makes a manager here and ends it with DestroyParticleManager. Google
    // Benchmark may call a benchmark function several times to settle the iteration count, so
    // every run has to pair the two.
    auto* pManager = new GFX::Particles::ManagerImpl(1);
    pManager->LoadParticleDescription("steady.par.xml");
    pManager->LoadParticleDescription("shaped.par.xml");
}

// The floor: base step and swap-removal, the dead replaced at the end as
// an emitter would, so the count stays steady.
class PlainSystems {
public:
    // Staggers the ages from 0 to 7 so that deaths spread over the ticks. A hundred records give
    // ages 0 to 3 thirteen times and ages 4 to 7 twelve times. The first tick removes none, the
    // second twelve, and the pattern repeats every nine ticks.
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
                // Tested before the step, so a lifetime of 8 means eight moves, at ages 0 to 7,
                // and removal on the ninth visit.
                if (p.m_nLifetime <= p.m_nAge) {
                    // The last record fills the gap and i stays where it is, so the moved record
                    // is tested and stepped in its turn. Advancing i here would skip it for this
                    // tick.
                    p = particles.back();
                    particles.pop_back();
                    ++uDied;
                    continue;
                }
                const auto& now = p.m_aState[m_iPhase];
                auto& next = p.m_aState[1 - m_iPhase];
                // The whole state is copied first, which carries over the fields the step does not
                // touch; the lines below then overwrite position and angle from the old state.
                next = now;
                next.m_vPos.x = now.m_vPos.x + now.m_vVel.x * dt;
                next.m_vPos.y = now.m_vPos.y + now.m_vVel.y * dt;
                next.m_vPos.z = now.m_vPos.z + now.m_vVel.z * dt;
                next.m_fAngle = now.m_fAngle + now.m_fSpin * dt;
                p.m_nAge += 1;
                p.m_uOrientFlags = 0;
                ++i;
            }
            // Grows back to the former count inside capacity that pop_back left in place, so no
            // allocation is timed. With 12 dead of 100, the new records are 88 to 99.
            particles.resize(particles.size() + uDied);
            for (size_t j = particles.size() - uDied; j < particles.size(); ++j) {
                particles[j] = Particle{};
                particles[j].m_nLifetime = 8;
            }
        }
        // Flipped once, after all systems are stepped, because they share this one index; flipping
        // it inside the loop would make every second system read its old state.
        m_iPhase = 1 - m_iPhase;
        // Makes the compiler treat the written records as observed, so the steps are not optimised
        // away.
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::vector<Particle>> m_systems;
    // Index of the state written last; Tick reads it and writes the other.
    int m_iPhase = 0;
};

// Both ways in turns; ours is the tick.
void BM_TickAgainstPlainLoop(benchmark::State& state)
{
    BenchWorkFolder folder;
    LoadSteadyDescription();
    GFX::Particles::ManagerImpl& manager = *GFX::Particles::g_pParticleManager;
    for (int i = 0; i < kInstances; ++i)
        manager.CreateParticleSystem(BAS::StringKey("steady"));
    int32_t iTime = 0;
    // 32 ticks of 125 cover four lifetimes of one second, so emission and deaths are in balance
    // before timing starts.
    for (int i = 0; i < 32; ++i)
        GFX::Particles::SimulateParticleSystems(iTime += 125);
    PlainSystems plainSystems;
    TurnClock::duration tick{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        GFX::Particles::SimulateParticleSystems(iTime += 125);
        // One time stamp ends the tick and starts the plain loop, leaving no gap between the two
        // spans.
        const TurnClock::time_point ticked = TurnClock::now();
        plainSystems.Tick();
        tick += ticked - start;
        plain += TurnClock::now() - ticked;
    }
    ReportTurns(state, tick, plain);
    // The first instance stands for all, as they share one description. This has to be read before
    // the manager is destroyed.
    state.counters["particles"] =
        static_cast<double>(manager.TakeLiveSnapshot().front()->GetParticleCount() * kInstances);
    GFX::Particles::DestroyParticleManager();
}
BENCHMARK(BM_TickAgainstPlainLoop);

// Both descriptions ticked in turns, instance by instance; ours has the
// six step behaviours.
void BM_StepBehavioursAgainstBareTick(benchmark::State& state)
{
    constexpr int kBehaviours = 6;
    BenchWorkFolder folder;
    LoadSteadyDescription();
    GFX::Particles::ManagerImpl& manager = *GFX::Particles::g_pParticleManager;
    // Plain pointers to instances made through the manager; nothing here deletes them.
    std::vector<GFX::Particles::RenderObj*> shaped, bare;
    for (int i = 0; i < kInstances; ++i) {
        shaped.push_back(manager.CreateParticleSystem(BAS::StringKey("shaped")));
        bare.push_back(manager.CreateParticleSystem(BAS::StringKey("steady")));
    }
    int32_t iTick = 0;
    // Takes iTick by reference, so both sets see the current number. Simulate is called on each
    // instance directly, which lets the shaped and the bare ones be timed apart.
    auto tick = [&](const std::vector<GFX::Particles::RenderObj*>& instances) {
        for (GFX::Particles::RenderObj* p : instances)
            p->Simulate(iTick, iTick * 125);
        benchmark::ClobberMemory();
    };
    for (; iTick < 32; ++iTick) {
        tick(shaped);
        tick(bare);
    }
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        tick(shaped);
        const TurnClock::time_point ticked = TurnClock::now();
        tick(bare);
        ours += ticked - start;
        plain += TurnClock::now() - ticked;
        // Moved on only after both sets have run, so they simulate the same tick and time.
        ++iTick;
    }
    ReportTurns(state, ours, plain);
    // Particles times instances times behaviours times iterations. With 100 particles each that is
    // 60,000 steps an iteration, so shaped instances taking 120 microseconds longer per tick would
    // give 2 ns a step.
    const double dSteps = static_cast<double>(shaped.front()->GetParticleCount()) * kInstances * kBehaviours *
                          static_cast<double>(state.iterations());
    state.counters["ns_per_behaviour_step"] = std::chrono::duration<double, std::nano>(ours - plain).count() / dSteps;
    GFX::Particles::DestroyParticleManager();
}
BENCHMARK(BM_StepBehavioursAgainstBareTick);

} // namespace

BENCHMARK_MAIN();
