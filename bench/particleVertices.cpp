// The particle frame step rebuilding B = 10,000 particles in five objects
// (half of them oriented, two objects of five depth-sorted) on the
// recording device with its call log off, against a plain loop writing the
// same quads from the same records into a vector plus a std::sort of the
// same keys for the sorted share: the step at most 1.5 times as long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "BAS/Core/crMath.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parIRenderObj.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxRenderView.h"
#include "Platform/D3D9/D3D9Device.h"
#include "bench/BenchWorkFolder.h"
#include "bench/benchInTurns.h"

namespace {

using GFX::ParticleVertex;
using GFX::Particles::Particle;

// Times kPerObject this gives the 10,000 that BM_ParticlesFrameStep sets as a literal in
// g_varMaxParticles, so the two have to change together.
constexpr int kObjects = 5;
// Objects 0 and 1 get the "blend" description, the others "add"; PlainQuads sorts keys for the
// same leading indexes, which keeps the two sides comparable.
constexpr int kSortedObjects = 2;
constexpr int kPerObject = 2000;

// Read through FakeTime; the benchmark loop moves it on by 125 for each iteration.
int32_t s_iNow = 0;
int32_t FakeTime(bool) { return s_iNow; }

// Into the working folder.
void WriteDescriptions()
{
    // The paths are relative, so a BenchWorkFolder has to exist first. Each stream is a temporary
    // closed at the end of its statement, so the file is complete before the manager loads it. The
    // emission rate is 0 because Populate supplies the records.
    for (const char* szMode : {"blend", "add"})
        std::ofstream(std::string(szMode) + ".par.xml")
            << "<my:particle-system xmlns:my=\"x\"><my:behavior my:type=\"emitter\">"
               "<my:max-live-count my:value=\"10000\"/><my:parts-per-sec my:value=\"0\"/>"
               "<my:texture my:value=\"s.dds\"/><my:shader my:value=\""
            << szMode << "\"/></my:behavior></my:particle-system>";
}

// Every other particle faces along its axis, the z axis, unturned.
void Populate(std::vector<Particle>& particles, int iObject)
{
    particles.resize(kPerObject);
    for (int i = 0; i < kPerObject; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        // Both states are filled, a little apart, so either phase can be read as the newer one.
        // Particle 57 of object 0 stands at x = 7.0 in state 0 and 7.1 in state 1, with y = 0.5
        // and z = 0.01 in both.
        for (int s = 0; s < 2; ++s) {
            auto& state = p.m_aState[s];
            state.m_vPos = {float(i % 50) + 0.1f * s, float(i / 50) * 0.5f, float(iObject) + 0.01f * float(i % 7)};
            state.m_vDir = {0.0f, 0.0f, 1.0f};
            state.m_fSize = 1.0f + 0.001f * float(i % 100);
            state.m_fAngle = float(i % 360) + 0.5f * s;
            state.m_uColor = 0x80FFFFFFu;
        }
        p.m_nLifetime = 0;
    }
}

// Even indexes get 0 and odd ones the axis flag, 1,000 of each per object. BoxOf and PlainQuads
// pick a pass by testing the flags for non-zero.
void SetOrientation(std::vector<Particle>& particles)
{
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i].m_uOrientFlags = i % 2 ? GFX::Particles::kOrientAlongAxis : 0;
}

// Centre and half extent per axis; Q maps c - h to -32767 and c + h to 32767.
struct Box {
    float c[3], h[3];
};

// Bounds the particles of one pass: 0 takes those without orientation flags, 1 those with. The
// positions of both states go in, since a vertex carries both quantised against the same box.
Box BoxOf(const std::vector<Particle>& particles, uint32_t uPass, int iPhase)
{
    // Inverted limits, so the first matching particle sets both ends. A pass without particles
    // keeps them inverted, but PlainQuads then writes no quad with that box.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    float fSize = 0.0f;
    for (const Particle& p : particles) {
        if ((p.m_uOrientFlags != 0) != (uPass != 0)) continue;
        for (int s = 0; s < 2; ++s) {
            const float v[3] = {p.m_aState[s].m_vPos.x, p.m_aState[s].m_vPos.y, p.m_aState[s].m_vPos.z};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
        // Only the newer size is looked at; Populate gives both states the same one.
        fSize = std::max(fSize, p.m_aState[iPhase].m_fSize);
    }
    Box box;
    for (int k = 0; k < 3; ++k) {
        // The margin covers the corners, which reach half a size from the centre: for the largest
        // size, 1.099, it is about 1.82 against 0.55. The added 1 also keeps h above zero when all
        // particles share a coordinate, and Q divides by h.
        lo[k] -= fSize * 0.75f + 1.0f;
        hi[k] += fSize * 0.75f + 1.0f;
        box.c[k] = (lo[k] + hi[k]) * 0.5f;
        box.h[k] = hi[k] - box.c[k];
    }
    return box;
}

// With c = 0 and h = 2, a value of 1 gives 16383.5, which lround takes to 16384. The cast does not
// clamp, so v has to lie inside the box.
int16_t Q(float v, float c, float h) { return int16_t(std::lround((v - c) * 32767.0f / h)); }

// The floor: the same quads written straight into a vector.
[[gnu::noinline]] void PlainQuads(const std::vector<std::vector<Particle>>& systems, std::vector<ParticleVertex>& out,
                                  std::vector<GFX::ParticleSortEntry>& keys)
{
    // clear() keeps the capacity the caller reserved, so the timed loop does not allocate for
    // vertices.
    out.clear();
    // The benchmark brings the systems to phase 1 before timing, so both sides take the same state
    // as the newer.
    const int iPhase = 1;
    for (size_t o = 0; o < systems.size(); ++o) {
        const std::vector<Particle>& particles = systems[o];
        if (o < kSortedObjects) {
            keys.resize(particles.size());
            // The key is the z of state 0, sorted below from large to small. Only the time of the
            // sort matters here: the quads are written in record order, not in key order.
            for (size_t i = 0; i < particles.size(); ++i) keys[i] = {particles[i].m_aState[0].m_vPos.z, int32_t(i)};
            std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.fDepth > b.fDepth; });
        }
        // Each pass needs its finished box before the first vertex can be quantised, so the
        // records are walked once for the box and once for the quads.
        for (uint32_t uPass = 0; uPass < 2; ++uPass) {
            const Box b = BoxOf(particles, uPass, iPhase);
            for (const Particle& p : particles) {
                if ((p.m_uOrientFlags != 0) != (uPass != 0)) continue;
                const auto& older = p.m_aState[1 - iPhase];
                const auto& newer = p.m_aState[iPhase];
                // Fields shared by the four corners are set once; the corner loops change only
                // what differs and push a copy.
                ParticleVertex v{};
                v.uColor0 = newer.m_uColor;
                if (uPass == 0) {
                    // The cast drops the fraction, as the sine and cosine are taken for whole
                    // angles: 7 in state 0 and 7.5 in state 1 both give 7.
                    const BAS::SinCosFloat a = BAS::SinCosF(int32_t(older.m_fAngle));
                    const BAS::SinCosFloat n = BAS::SinCosF(int32_t(newer.m_fAngle));
                    v.aiPos0[0] = Q(older.m_vPos.x, b.c[0], b.h[0]);
                    v.aiPos0[1] = Q(older.m_vPos.y, b.c[1], b.h[1]);
                    v.aiPos0[2] = Q(older.m_vPos.z, b.c[2], b.h[2]);
                    // Size times cosine in steps of 1/200, cut toward zero: 1.099 with a cosine of
                    // 1 gives 219.
                    v.aiPos0[3] = int16_t(older.m_fSize * a.cos * 200.0f);
                    v.aiPos1[0] = Q(newer.m_vPos.x, b.c[0], b.h[0]);
                    v.aiPos1[1] = Q(newer.m_vPos.y, b.c[1], b.h[1]);
                    v.aiPos1[2] = Q(newer.m_vPos.z, b.c[2], b.h[2]);
                    // The fourth slot of aiPos1 carries the older sine although its other three
                    // hold the newer position; the newer pair goes into aiTex[2] and aiTex[3].
                    v.aiPos1[3] = int16_t(older.m_fSize * a.sin * 200.0f);
                    v.aiTex[2] = int16_t(newer.m_fSize * n.cos * 200.0f);
                    v.aiTex[3] = int16_t(newer.m_fSize * n.sin * 200.0f);
                    // All four corners share the same positions here and differ only in aiTex[0],
                    // aiTex[1] and uColor1. The texture pairs run (0, 5000), (5000, 5000), (5000,
                    // 0), (0, 0).
                    for (int k = 0; k < 4; ++k) {
                        v.aiTex[0] = int16_t(k == 1 || k == 2 ? 5000 : 0);
                        v.aiTex[1] = int16_t(k < 2 ? 5000 : 0);
                        // The top byte keeps the older alpha, the two below mark the corner: with
                        // alpha 0x80 the corners give 0x80000000, 0x80FF0000, 0x80FFFF00 and
                        // 0x8000FF00.
                        v.uColor1 = (older.m_uColor & 0xFF000000u) | (k == 1 || k == 2 ? 0xFF0000u : 0) |
                                    (k >= 2 ? 0xFF00u : 0);
                        out.push_back(v);
                    }
                } else {
                    // Oriented quads have their corners worked out here, half a size from the
                    // centre in x and y, because their axis is z. Size 1 at x = 7 gives 6.5 and
                    // 7.5.
                    const float so = older.m_fSize * 0.5f, sn = newer.m_fSize * 0.5f;
                    const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
                    v.aiPos0[3] = v.aiPos1[3] = 5000;
                    // uColor1 is constant in this pass, so the older alpha travels here instead:
                    // 0x80FFFFFF gives 128.
                    v.aiTex[3] = int16_t(older.m_uColor >> 24);
                    v.uColor1 = 0x008080FFu;
                    for (int k = 0; k < 4; ++k) {
                        v.aiPos0[0] = Q(older.m_vPos.x + dx[k] * so, b.c[0], b.h[0]);
                        v.aiPos0[1] = Q(older.m_vPos.y + dy[k] * so, b.c[1], b.h[1]);
                        v.aiPos0[2] = Q(older.m_vPos.z, b.c[2], b.h[2]);
                        v.aiPos1[0] = Q(newer.m_vPos.x + dx[k] * sn, b.c[0], b.h[0]);
                        v.aiPos1[1] = Q(newer.m_vPos.y + dy[k] * sn, b.c[1], b.h[1]);
                        v.aiPos1[2] = Q(newer.m_vPos.z, b.c[2], b.h[2]);
                        v.aiTex[0] = int16_t(k == 0 || k == 3 ? 5000 : 0);
                        v.aiTex[1] = int16_t(k < 2 ? 5000 : 0);
                        out.push_back(v);
                    }
                }
            }
        }
    }
}

void BM_ParticlesFrameStep(benchmark::State& state)
{
    BenchWorkFolder folder;
    WriteDescriptions();
    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D();
    pD3D->Config().logFilter = [](const std::string&) { return false; };
    // Each call of the creator hands out a reference of its own; the one held by this function
    // lasts until the Release at the end.
    Platform::D3D9::SetDirect3DCreator([pD3D] {
        pD3D->AddRef();
        return pD3D;
    });
    auto pDevice = std::make_unique<GFX::RenderDevice>();
    pDevice->Init(64, 64, 0, 75);
    GFX::Particles::SetParticleTimeSource(FakeTime);
    auto* pManager = new GFX::Particles::ManagerImpl(1);
    pManager->LoadParticleDescription("blend.par.xml");
    pManager->LoadParticleDescription("add.par.xml");
    GFX::Particles::g_varMaxParticles.Set(10000);
    GFX::Particles::g_varRenderParticles.Set(1);
    GFX::CreateParticleRenderer();
    {
        // This block ends the render objects and the queue before the renderer, manager and device
        // are taken down below.
        std::vector<std::unique_ptr<GFX::ParRenderObj>> objects;
        std::vector<std::vector<Particle>> plain(kObjects);
        for (int o = 0; o < kObjects; ++o) {
            objects.push_back(std::make_unique<GFX::ParRenderObj>(
                BAS::StringKey(o < kSortedObjects ? "blend" : "add"), 0));
            Populate(plain[size_t(o)], o);
            SetOrientation(plain[size_t(o)]);
        }
        GFX::RenderView view;
        GFX::RenderQueue queue;
        std::vector<ParticleVertex> out;
        out.reserve(4 * kObjects * kPerObject);
        std::vector<GFX::ParticleSortEntry> keys;
        TurnClock::duration ours{}, floor{};
        int32_t iTick = 0;
        for (auto _ : state) {
            ++iTick;
            s_iNow = iTick * 125;
            for (int o = 0; o < kObjects; ++o) {
                GFX::Particles::IRenderObj& system = objects[size_t(o)]->GetSystem();
                // Simulate, the phase correction and the copying of records all come before t0, so
                // none of them counts for either side.
                system.Simulate(iTick, s_iNow);
                // The tick moved them; the same records each turn.
                system.GetParticles() = plain[size_t(o)];
                // PlainQuads reads phase 1 as the newer state, so a system standing in the other
                // phase is simulated once more. Its records are then put back a second time.
                if (system.GetPhase() != 1) system.Simulate(iTick, s_iNow);
                system.GetParticles() = plain[size_t(o)];
            }
            const auto t0 = TurnClock::now();
            for (auto& pObject : objects) pObject->Submit(&queue);
            GFX::ParticlesFrameStep(view);
            const auto t1 = TurnClock::now();
            PlainQuads(plain, out, keys);
            // Keeps the compiler from dropping the plain writes as unused.
            benchmark::DoNotOptimize(out.data());
            const auto t2 = TurnClock::now();
            ours += t1 - t0;
            floor += t2 - t1;
            // Emptied outside both measured spans, so submissions do not pile up from one
            // iteration to the next.
            queue.Clear();
        }
        ReportTurns(state, ours, floor);
        state.counters["particles"] = double(objects[0]->GetSystem().GetParticleCount() * kObjects);
    }
    GFX::DestroyParticleRenderer();
    GFX::Particles::DestroyParticleManager();
    pDevice.reset();
    // The creator holds the raw pD3D, so it is replaced before the last reference goes.
    Platform::D3D9::SetDirect3DCreator({});
    pD3D->Release();
}
BENCHMARK(BM_ParticlesFrameStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
