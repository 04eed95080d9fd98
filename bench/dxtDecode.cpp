// The CPU DXT decoder on a 1024 x 1024 DXT1 level against stb_image
// decoding the same picture as PNG (asked: at least 5 times faster, a ratio
// of at most 0.2), timed in turns.
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <vector>

#include "Platform/D3D9/DXTDecode.h"
#include "Platform/D3D9/DXTEncode.h"
#include "bench/benchInTurns.h"

namespace {

constexpr uint32_t kSide = 1024;

// Soft gradients with a grain, as terrain and stone textures have.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[(y * kSide + x) * 4];
            const uint32_t uGrain = (x * 2654435761u ^ y * 40503u) >> 27;
            p[0] = uint8_t(x / 4 + uGrain), p[1] = uint8_t(y / 4 + uGrain), p[2] = uint8_t((x + y) / 8), p[3] = 255;
        }
    return rgba;
}

void BM_DecodeDxt1AgainstPng(benchmark::State& state)
{
    const std::vector<uint8_t> rgba = Picture();
    std::vector<uint8_t> blocks(kSide * kSide / 2);
    Platform::D3D9::EncodeDXT(D3DFMT_DXT1, rgba.data(), kSide, kSide, blocks.data());
    std::vector<uint8_t> png;
    stbi_write_png_to_func([](void* p, void* data, int n) {
        auto* pOut = static_cast<std::vector<uint8_t>*>(p);
        pOut->insert(pOut->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    }, &png, kSide, kSide, 4, rgba.data(), kSide * 4);
    std::vector<uint8_t> decoded(kSide * kSide * 4);
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        Platform::D3D9::DecodeDXT(D3DFMT_DXT1, blocks.data(), kSide, kSide, decoded.data());
        benchmark::DoNotOptimize(decoded.data());
        ours += TurnClock::now() - start;
        start = TurnClock::now();
        int w = 0, h = 0, n = 0;
        stbi_uc* pPixels = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(pPixels);
        stbi_image_free(pPixels);
        plain += TurnClock::now() - start;
    }
    ReportTurns(state, ours, plain);
}
BENCHMARK(BM_DecodeDxt1AgainstPng)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
