// The interface layer on the recording device, its call log off, timed in
// turns. A static interface of 2,000 commands (rectangles and triangles,
// with 400 lines in 4 or 10 runs, so 9 or 21 batches) drawn again without
// invalidation against the frame that rebuilds it (the renderer queues, the
// batches are built and uploaded, then drawn; asked: at least 20 times
// cheaper, a ratio of at most 0.05); the redraw costs by the batch, the
// rebuild by the command. And 200 text lines in DejaVu Sans queued again in
// a rebuilt frame with every word in the text cache, against drawing the
// same lines with the font face (FreeType) every time (asked: at least 10
// times faster, a ratio of at most 0.1).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilFrame.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilRender.h"
#include "GFX/UI/uilTextCommands.h"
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

// Lines as a city panel shows them: a few dozen words in many orders.
std::vector<std::string> PanelLines()
{
    const char* const words[] = {"Wood",  "Stone", "Iron",   "Gold", "Food", "Workers", "Idle",  "Houses",
                                 "Farm",  "Mill",  "Market", "Tower", "Wall", "Gate",    "North", "South",
                                 "needs", "has",   "of",     "the",  "in",   "stored",  "built", "queued",
                                 "0",     "12",    "25",     "100",  "250",  "1000",    "+",     "-"};
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
        std::string line;
        for (int w = 0; w < 6; ++w) {
            if (w) line += ' ';
            line += words[size_t(i * 7 + w * 13 + i / 5) % std::size(words)];
        }
        lines.push_back(line);
    }
    return lines;
}

constexpr const char* kTextFont = "DejaVu Sans, 16";

class TextPanel : public GFX::IUILRenderer {
public:
    explicit TextPanel(const std::vector<std::string>& lines) : m_lines(lines) {}
    void Render() override
    {
        int32_t y = 0;
        for (const std::string& line : m_lines) {
            GFX::UIL::DrawText(line.c_str(), BAS::Point(10, y), kTextFont, 0xFFFFFFFFu);
            y = (y + 18) % 740;
        }
    }

private:
    const std::vector<std::string>& m_lines;
};

// The layer started over the recording device with the sample's effect.
class UiLayer {
public:
    explicit UiLayer(std::unique_ptr<GFX::IUILRenderer> pRenderer)
    {
        std::filesystem::copy_file(std::filesystem::path(VL_SAMPLE_DATA) / "shaders" / "GFX" / "UIL.fx",
                                   "shaders/GFX/UIL.fx");
        GFX::g_pShaderCache = &m_cache.Cache();
        GFX::UIL::Init();
        GFX::UIL::RegisterRenderer(-1, std::move(pRenderer));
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
    UiLayer layer(std::make_unique<StaticInterface>(int(state.range(0))));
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

void BM_CachedTextAgainstRasterising(benchmark::State& state)
{
    GFX::UseWinFontFaces();
    GFX::IFontFace* pFace = GFX::FindOrCreateFontFace(kTextFont);
    if (!pFace) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const std::vector<std::string> lines = PanelLines();
    UiLayer layer(std::make_unique<TextPanel>(lines));
    GFX::UIL::Invalidate();
    Frame();  // every word in the cache from here on
    std::vector<uint32_t> pixels;
    TurnClock::duration cached{}, rasterised{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        GFX::UIL::Invalidate();
        Frame();
        cached += TurnClock::now() - start;
        start = TurnClock::now();
        for (const std::string& line : lines) {
            BAS::Box box;
            int32_t overhang = 0;
            pFace->Measure(box, line.c_str(), &overhang);
            const int32_t w = box.max.x + overhang + 1, h = box.max.y + 1;
            pixels.assign(size_t(w) * size_t(h), 0);
            pFace->Rasterize(line.c_str(), pixels.data(), w * 4, h);
            benchmark::DoNotOptimize(pixels.data());
        }
        rasterised += TurnClock::now() - start;
    }
    ReportTurns(state, cached, rasterised);
    GFX::SetFontFaceMaker(nullptr);
}
BENCHMARK(BM_CachedTextAgainstRasterising)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
