// Script grids on 1024² elements through the script against plain loops over
// float arrays doing the same arithmetic (at most 1.3 times), and the TGA
// writer of a 4096 × 2048 × 24-bit image into memory against the image
// library's uncompressed TGA writer into memory and, as the floor, copying
// its rows bottom first into a byte array. The baselines write into memory
// made once, so no zero-filling is timed as theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "BAS/Data/dtIni.h"
#include "BAS/Files/blkMemBlock.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaGridLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geScriptGrid.h"
#include "TOK/World/geWriteTGA.h"
#include "lauxlib.h"

namespace {

constexpr size_t kSide = 1024;
constexpr size_t kElements = kSide * kSide;

// Runs the statement on grids a and b of 1024² in a script state.
void ScriptStatement(benchmark::State& state, const char* szStatement)
{
    // The configuration is in place before the script state opens and is dropped only after
    // DoneLua has closed it.
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 16);
    lua_State* L = g_LuaState = OpenLua();
    TOK::RegisterGridLibrary(L);
    luaL_dostring(L, "a = grid(1024, 1) b = grid(1024, 2) a:set(500, 500, 1024)");
    // Compiles the statement once, so parsing is not timed, and leaves the resulting function on
    // top of the stack.
    luaL_loadstring(L, szStatement);
    for (auto _ : state) {
        // lua_call pops the function it runs, so a copy is pushed each time. With no arguments and
        // no results, the stack then returns to just the compiled function, ready for the next
        // iteration.
        lua_pushvalue(L, -1);
        lua_call(L, 0, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kElements));
    DoneLua();
    g_Config = nullptr;
}

// The result goes to a local, so it becomes unreachable when the statement returns and the
// collector may free it.
void GridAdd(benchmark::State& state) { ScriptStatement(state, "local c = a + b"); }
void GridMulNumber(benchmark::State& state) { ScriptStatement(state, "local c = a * 3000"); }
void GridDistanceTransform(benchmark::State& state) { ScriptStatement(state, "local c = a:DistanceTransform()"); }

void PlainAdd(benchmark::State& state)
{
    std::vector<float> a(kElements, 0.25f), b(kElements, 0.5f), c(kElements);
    for (auto _ : state) {
        for (size_t i = 0; i < kElements; ++i) c[i] = a[i] + b[i];
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kElements));
}

void PlainMulNumber(benchmark::State& state)
{
    std::vector<float> a(kElements, 0.25f), c(kElements);
    // Script numbers stand for 1024 to the unit here, so the script's factor of 3000 becomes about
    // 2.93 in plain floats.
    const float k = 3000.0f / 1024.0f;
    for (auto _ : state) {
        for (size_t i = 0; i < kElements; ++i) c[i] = a[i] * k;
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kElements));
}

// A two-pass distance transform, with a step of 2 to a side neighbour and 2.828427 to a diagonal
// one. Each pass looks at a single diagonal, down-right or up-left, so from the seed at (500, 500)
// the cell (501, 501) gets 2.83, but (501, 499) gets 4, by two side steps.
void PlainDistanceTransform(benchmark::State& state)
{
    TOK::ScriptGrid seeds(kSide);
    seeds.At(500, 500) = 1.0f;
    const float fDiagonal = 2.828427f;
    const float* a = seeds.Data();
    const size_t n = kSide;
    std::vector<float> d(kElements);
    for (auto _ : state) {
        for (size_t y = 0; y < n; ++y)
            for (size_t x = 0; x < n; ++x) {
                const size_t i = y * n + x;
                // The first row and column have no neighbours above or to the left, so they take
                // 4096 as a far value, which also keeps i - n - 1 in range. Other cells read
                // results already written in this pass, so the scan must run upwards.
                d[i] = x == 0 || y == 0 ? 4.0f * n
                       : a[i] != 0.0f   ? 0.0f
                                        : std::min({d[i - n - 1] + fDiagonal, d[i - n] + 2.0f, d[i - 1] + 2.0f});
            }
        // The decrement in the condition starts the body at 1022 and ends it at 0 without wrapping
        // the unsigned counter. The last row and column are left out, having no neighbours below
        // or to the right, and keep their values from the first pass.
        for (size_t y = n - 1; y-- > 0;)
            for (size_t x = n - 1; x-- > 0;) {
                const size_t i = y * n + x;
                // Includes d[i] itself, so a shorter distance found by the first pass is kept.
                d[i] = a[i] != 0.0f ? 0.0f
                                    : std::min({d[i], d[i + 1] + 2.0f, d[i + n] + 2.0f, d[i + n + 1] + fDiagonal});
            }
        benchmark::DoNotOptimize(d.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kElements));
}

constexpr uint32_t kImageWidth = 4096, kImageHeight = 2048, kImageBytes = 3;

void WriteTGAIntoMemory(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(kImageWidth) * kImageHeight * kImageBytes, 0x5A);
    // Made once outside the loop, so every iteration writes into the same block.
    BAS::RCPtr<BAS::CMemBlock> pBlock(new BAS::CMemBlock(4096));
    for (auto _ : state) TOK::WriteTGA(pBlock, pixels.data(), kImageWidth, kImageHeight, 8 * kImageBytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void CopyRowsBottomFirst(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(kImageWidth) * kImageHeight * kImageBytes, 0x5A);
    const size_t uRow = size_t(kImageWidth) * kImageBytes;
    // 18 bytes is the size of a TGA header. Only the space is reserved: the copy loop fills in the
    // rows and leaves those bytes zero.
    std::vector<uint8_t> file(18 + pixels.size());
    for (auto _ : state) {
        // Row 0 of the output takes source row 2047 and the last takes source row 0; each is
        // 12,288 bytes.
        for (size_t r = 0; r < kImageHeight; ++r)
            std::memcpy(file.data() + 18 + r * uRow, pixels.data() + (kImageHeight - 1 - r) * uRow, uRow);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void StbWriteTGAIntoMemory(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(kImageWidth) * kImageHeight * kImageBytes, 0x5A);
    std::vector<uint8_t> file;
    file.reserve(18 + pixels.size());
    // The library hands over its output in pieces, and each is appended to the vector passed as
    // the context pointer. The lambda captures nothing, which lets it convert to the plain
    // function pointer the library expects.
    const auto append = [](void* pFile, void* pData, int iBytes) {
        auto& out = *static_cast<std::vector<uint8_t>*>(pFile);
        out.insert(out.end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + iBytes);
    };
    // Uncompressed, as WriteTGA writes.
    const int iRle = stbi_write_tga_with_rle;
    stbi_write_tga_with_rle = 0;
    for (auto _ : state) {
        // Clearing keeps the reserved capacity, so the appends need no new memory while the file
        // fits in a header plus the pixels.
        file.clear();
        stbi_write_tga_to_func(append, &file, int(kImageWidth), int(kImageHeight), int(kImageBytes), pixels.data());
        benchmark::DoNotOptimize(file.data());
    }
    // The flag is a global of the library, so its former value is put back for other users in the
    // process.
    stbi_write_tga_with_rle = iRle;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

} // namespace

// Each script grid benchmark is registered just before its plain counterpart, and the TGA writer
// before its two baselines, so compared figures stand next to each other in the report.
BENCHMARK(GridAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(GridMulNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainMulNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(GridDistanceTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDistanceTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTGAIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(StbWriteTGAIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyRowsBottomFirst)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
