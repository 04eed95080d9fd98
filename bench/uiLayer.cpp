// The interface layer on the recording device, its call log off: a static
// interface of 2,000 commands (rectangles and triangles, with 400 lines in
// 4 or 10 runs, so 9 or 21 batches) drawn again without invalidation
// against the frame that rebuilds it (the renderer queues, the batches are
// built and uploaded, then drawn; asked: at least 20 times cheaper, a ratio
// of at most 0.05), timed in turns. The redraw costs by the batch, the
// rebuild by the command.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilFrame.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilRender.h"
#include "bench/BenchShaderFolder.h"
#include "bench/benchInTurns.h"

namespace {

constexpr int kCommands = 2000;
constexpr int kLines = 400;

class StaticInterface : public GFX::IUILRenderer {
public:
    explicit StaticInterface(int iLineRuns) : m_iRunLength(kLines / iLineRuns), m_iRunEvery(kCommands / iLineRuns) {}
    void Render() override
    {
        using BAS::Box;
        using BAS::Point;
        GFX::UIL::SetClipRect(Box(Point(0, 0), Point(1024, 768)));
        for (int i = 0; i < kCommands; ++i) {
            const int32_t x = (i * 37) % 1000, y = (i * 53) % 740;
            if (i % m_iRunEvery >= m_iRunEvery - m_iRunLength)
                GFX::UIL::DrawLine(0xFFFFFFFFu, Point(x, y), Point(x + 30, y + 5));
            else if (i % 2 == 0)
                GFX::UIL::DrawSolidRect(0xFF204060u, Box(Point(x, y), Point(x + 20, y + 12)));
            else
                GFX::UIL::DrawSolidTriangle(0x80FF0000u, Point(x, y), Point(x + 16, y), Point(x + 8, y + 14));
        }
    }

private:
    int m_iRunLength;
    int m_iRunEvery;
};

// The layer started over the recording device with the sample's effect.
class UiLayer {
public:
    explicit UiLayer(int iLineRuns)
    {
        std::filesystem::copy_file(std::filesystem::path(VL_SAMPLE_DATA) / "shaders" / "GFX" / "UIL.fx",
                                   "shaders/GFX/UIL.fx");
        GFX::g_pShaderCache = &m_cache.Cache();
        GFX::UIL::Init();
        GFX::UIL::RegisterRenderer(-1, std::make_unique<StaticInterface>(iLineRuns));
    }
    ~UiLayer()
    {
        GFX::UIL::Shutdown();
        GFX::g_pShaderCache = nullptr;
    }

private:
    BenchShaderCache m_cache;
};

void Frame()
{
    GFX::UIL::Update();
    GFX::UIL::Render();
}

void BM_StaticRedrawAgainstRebuild(benchmark::State& state)
{
    UiLayer layer(int(state.range(0)));
    GFX::UIL::Invalidate();
    Frame();
    TurnClock::duration redraw{}, rebuild{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        Frame();
        redraw += TurnClock::now() - start;
        start = TurnClock::now();
        GFX::UIL::Invalidate();
        Frame();
        rebuild += TurnClock::now() - start;
    }
    ReportTurns(state, redraw, rebuild);
}
BENCHMARK(BM_StaticRedrawAgainstRebuild)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
