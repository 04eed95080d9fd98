// The scene render of a view holding 20,000 render operations over 300
// shaders, against flushing the same queues directly (asked: at most 1.2
// times). Both submit the operations each round; on the recording device
// with its call log off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchRenderOps.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Engine/reEngine.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

// Sets up a whole engine on the recording device and times two ways of drawing one view's main
// queue: through RenderScene, and by flushing it by hand. Each benchmark builds its own world
// before its loop, so set-up stays out of the times. One BeginScene in the constructor and one
// EndScene in the destructor enclose all passes.
class SceneWorld {
public:
    SceneWorld()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        Platform::D3D9::SetDirect3DCreator([this] {
            // Each caller gets a reference of its own; the one held in m_pD3D is released in the
            // destructor.
            m_pD3D->AddRef();
            return m_pD3D;
        });
        GFX::g_varUseShaderCache.Set(0);
        TOK::RenderSettings settings;
        settings.iWidth = settings.iHeight = 64;
        settings.strCaption = "scene benchmark";
        m_pEngine = std::make_unique<GFX::Engine>();
        m_pEngine->Init(settings);
        m_pEngine->InitScene();
        // Has to follow Init, because g_pShaderCache is dereferenced here.
        m_pOps = std::make_unique<BenchOpSet>(*GFX::g_pShaderCache, "Q.fx");
        View().pMainQueue->SetShaderSlot(GFX::kSlotMain);
        GFX::g_pD3DDevice->BeginScene();
    }

    ~SceneWorld()
    {
        // Teardown runs backwards: the scene ends while the engine still exists, and the
        // operations go before the engine. The creator, which captures this, is cleared before the
        // last reference is released.
        GFX::g_pD3DDevice->EndScene();
        m_pOps.reset();
        m_pEngine.reset();
        Platform::D3D9::SetDirect3DCreator({});
        m_pD3D->Release();
    }

    GFX::Engine& Engine() { return *m_pEngine; }
    GFX::RenderView& View() { return *m_pEngine->GetRenderViews(0)[0]; }
    const BenchOpSet& Ops() const { return *m_pOps; }

private:
    // Declared first, so the folder exists before the constructor body runs and outlives the
    // engine and the operations.
    BenchShaderFolder m_folder;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::Engine> m_pEngine;
    std::unique_ptr<BenchOpSet> m_pOps;
};

void BM_RenderScene(benchmark::State& state)
{
    SceneWorld world;
    GFX::RenderView& view = world.View();
    for (auto _ : state) {
        world.Ops().AddTo(*view.pMainQueue);
        world.Engine().SetCurrentView(&view);
        world.Engine().RenderScene();
        world.Engine().SetCurrentView(nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchOps);
}
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMicrosecond);

void BM_FlushQueuesDirectly(benchmark::State& state)
{
    SceneWorld world;
    GFX::RenderView& view = world.View();
    for (auto _ : state) {
        // Filling the queue is timed here as in BM_RenderScene, so it weighs equally on both
        // sides.
        world.Ops().AddTo(*view.pMainQueue);
        view.pMainQueue->FlushOpaque(false);
        view.pMainQueue->FlushTransparent();
        GFX::EndViewFrame(view);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchOps);
}
BENCHMARK(BM_FlushQueuesDirectly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
