// A trail that comes back after a long pause owes many steps; only the
// last ones its ring keeps can be drawn, so it poses its parent only as
// often as its capacity (32 rows here) however many it owes. A parent whose
// pose costs 60 matrix products, on the recording device: the time of one
// catch-up against the owed steps, which stays flat past the capacity, and
// the same catch-up stepping every owed sample (what the ring's rows would
// cost if each step were posed).
#include <benchmark/benchmark.h>

#include <memory>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxTrailRenderObj.h"
#include "GFX/Scene/gfxTrails.h"
#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "tests/GFX/TrailObjects.h"

namespace {

constexpr uint32_t kStep = 10, kCapacity = 32;

// Poses as a 60-bone skeleton would: one product a bone. Counts its poses
// rather than keeping their times.
class PosedOwner : public TestOwner {
public:
    void AdvanceTime(uint32_t) override { ++m_uPoses; }
    void Update() override
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        for (D3DXMATRIX& bone : m_bones) {
            D3DXMatrixMultiply(&bone, &bone, &m);
            m.m[3][0] += 0.001f;
        }
        benchmark::DoNotOptimize(m_bones);
    }
    D3DXMATRIX m_bones[60];
    uint64_t m_uPoses = 0;
};

class TrailWorld {
public:
    TrailWorld()
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pDevice = std::make_unique<GFX::RenderDevice>();
        m_pDevice->Init(64, 64, 0, 75);
        GFX::ResetTrails();
        GFX::g_varMaxTrails.Set(4);
        GFX::g_varMaxTrailLength.Set(64);
        GFX::g_varTrailSamplingTime.Set(int32_t(kStep));
        m_pScene = std::make_unique<TrailScene>();
        TOK::GameObject& parent = m_pScene->NewParent({"Body", "Trail1", "Trail2", "Trail3"}, false);
        m_pOwner = new PosedOwner;
        for (D3DXMATRIX& bone : m_pOwner->m_bones) D3DXMatrixIdentity(&bone);
        parent.m_pRenderObj = m_pOwner;
        m_pTrail = &m_pScene->NewTrail(&parent, 1, int32_t(kCapacity));
        m_pTrailObject = &m_pScene->ObjectOf(*m_pTrail);
        m_pTrail->Advance(*m_pTrailObject, m_uNow);
    }

    ~TrailWorld()
    {
        m_pScene.reset();
        GFX::ResetTrails();
        m_pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        m_pD3D->Release();
    }

    // One advance that finds the steps owed.
    void CatchUp(uint32_t uOwed)
    {
        m_uNow += uOwed * kStep;
        m_pTrail->Advance(*m_pTrailObject, m_uNow);
    }
    // The same time covered one step at a time.
    void StepThrough(uint32_t uOwed)
    {
        for (uint32_t i = 0; i < uOwed; ++i) CatchUp(1);
    }
    uint64_t Poses() const { return m_pOwner->m_uPoses; }

private:
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pDevice;
    std::unique_ptr<TrailScene> m_pScene;
    PosedOwner* m_pOwner = nullptr;
    GFX::TrailRenderObj* m_pTrail = nullptr;
    TOK::GameObject* m_pTrailObject = nullptr;
    uint32_t m_uNow = 1000;
};

void BM_TrailCatchUp(benchmark::State& state)
{
    TrailWorld world;
    const auto uOwed = uint32_t(state.range(0));
    for (auto _ : state) world.CatchUp(uOwed);
    state.counters["poses per catch-up"] = double(world.Poses()) / double(state.iterations());
}
// A fixed count keeps the 32-bit clock from wrapping at the longest pause.
BENCHMARK(BM_TrailCatchUp)->Arg(8)->Arg(32)->Arg(1000)->Arg(100000)->Iterations(2000);

void BM_TrailStepThrough(benchmark::State& state)
{
    TrailWorld world;
    const auto uOwed = uint32_t(state.range(0));
    for (auto _ : state) world.StepThrough(uOwed);
    state.counters["poses per catch-up"] = double(world.Poses()) / double(state.iterations());
}
BENCHMARK(BM_TrailStepThrough)->Arg(8)->Arg(32)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
