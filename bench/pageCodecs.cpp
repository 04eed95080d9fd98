// Encode and decode throughput of the page codecs on 32 KB pages, beside
// zlib at level 6 on the same pages. Bytes per second count uncompressed
// bytes; the "ratio" counter is stored size over raw size. On a busy machine
// compare rows from one run with --benchmark_repetitions=12
// --benchmark_enable_random_interleaving=true and take each row's fastest.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BAS/Files/blkLZISCodec.h"
#include "BAS/Files/blkLZSSCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Measures how fast three compressors pack and unpack one page of made-up text and one of made-up
// binary data. Small wrappers give the codecs a common shape: they size the output, call the codec
// and, when packing, trim to the stored length. Two templates take these wrappers as arguments and
// do the timing, so a further codec needs only a pair of wrappers and its list of arguments. The
// decoder first checks that a page comes back unchanged.
constexpr uint32_t kPage = 32768;

// Ini and script text built from a small vocabulary, like the game's files.
Bytes TextPage()
{
    static const char* const kWords[] = {"local ",    "function ", "end\n",  "if ",      "then ",     "return ",
                                         "self.",     "Building",  "Worker", "= ",       "nil",       "true",
                                         "\tfor i = 1, #list do\n", "(",     ")",        "[Options]\n",
                                         "Volume=80\n", "House",   "Farm",   "Road",     "Market ",   "\n"};
    // Fixed seed and raw generator output, so the page is the same on each run and its ratios can
    // be compared between builds.
    std::mt19937 rng(1);
    Bytes out;
    while (out.size() < kPage) {
        const char* w = kWords[rng() % std::size(kWords)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        if (rng() % 7 == 0)
            out.push_back(uint8_t('0' + rng() % 10));
    }
    // The last word may run past the end of the page and is cut here.
    out.resize(kPage);
    return out;
}

// A terrain height grid: smooth 16-bit heights with noise in the low bits.
Bytes BinaryPage()
{
    std::mt19937 rng(2);
    Bytes out;
    for (uint32_t i = 0; out.size() < kPage; ++i) {
        uint32_t x = i % 128, y = i / 128;
        // Values stay between 5000 and 11015, within 16 bits. The low byte is stored first: 8000
        // is 0x1F40 and becomes 40 1F. Two bytes each for 128 x 128 heights fill the page exactly.
        auto h = uint16_t(8000 + 3000 * std::sin(x * 0.05) * std::cos(y * 0.07) + rng() % 16);
        out.push_back(uint8_t(h));
        out.push_back(uint8_t(h >> 8));
    }
    out.resize(kPage);
    return out;
}

const Bytes& Page(int64_t iKind)
{
    // Both pages are made on the first call, which the benchmarks make before they start timing.
    static const Bytes text = TextPage(), binary = BinaryPage();
    return iKind == 0 ? text : binary;
}

struct Codec {
    std::string name;
    bool (*compress)(const Bytes&, Bytes&, int64_t);
    bool (*decompress)(const Bytes&, Bytes&);
};

bool LZSSPack(const Bytes& in, Bytes& out, int64_t iParam)
{
    // Room for 9 bits per input byte and 2 bytes more, 36,866 for a page. The vector keeps its
    // capacity between iterations, but growing it again after the trim below zero-fills the tail,
    // and that is part of the encode time.
    out.resize(9 * in.size() / 8 + 2);
    // Goes in as the space available and comes back as the size used.
    uint32_t n = uint32_t(out.size());
    bool ok = BAS::LZSSCompress(in.data(), uint32_t(in.size()), out.data(), n, uint8_t(iParam));
    out.resize(n);
    return ok;
}

// The unpack wrappers take no parameter, so the LZSS one reads it here. It has to equal the value
// the page was packed with, and BM_Decode sets it before unpacking.
uint8_t g_uLZSSParam = 0xC4;

bool LZSSUnpack(const Bytes& in, Bytes& out)
{
    out.resize(kPage);
    uint32_t n = kPage;
    return BAS::LZSSDecompress(in.data(), uint32_t(in.size()), out.data(), n, g_uLZSSParam);
}

bool LZISPack(const Bytes& in, Bytes& out, int64_t iLevel)
{
    BAS::LZISLevel level;
    BAS::GetLZISLevel(uint32_t(iLevel), level);
    // 43,908 bytes for a page.
    out.resize(4 * in.size() / 3 + 218);
    uint32_t n = uint32_t(out.size());
    bool ok = BAS::LZISCompress(in.data(), uint32_t(in.size()), out.data(), n, level);
    out.resize(n);
    return ok;
}

bool LZISUnpack(const Bytes& in, Bytes& out)
{
    out.resize(kPage);
    uint32_t n = kPage;
    return BAS::LZISDecompress(in.data(), uint32_t(in.size()), out.data(), n);
}

bool ZlibPack(const Bytes& in, Bytes& out, int64_t iLevel)
{
    // compressBound gives zlib's worst case, so compress2 cannot fail for lack of output space.
    out.resize(compressBound(uLong(in.size())));
    uLongf n = out.size();
    bool ok = compress2(out.data(), &n, in.data(), uLong(in.size()), int(iLevel)) == Z_OK;
    out.resize(n);
    return ok;
}

bool ZlibUnpack(const Bytes& in, Bytes& out)
{
    out.resize(kPage);
    uLongf n = kPage;
    return uncompress(out.data(), &n, in.data(), uLong(in.size())) == Z_OK;
}

void SetLabel(benchmark::State& state, const Bytes& packed)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kPage);
    // Below 1 when the page shrank: 8,192 stored bytes give 0.25.
    state.counters["ratio"] = double(packed.size()) / kPage;
    state.SetLabel(state.range(0) == 0 ? "text" : "binary");
}

// The wrapper is a template argument, so the call is direct and not through a pointer read at run
// time.
template <auto Pack>
void BM_Encode(benchmark::State& state)
{
    const Bytes& page = Page(state.range(0));
    Bytes packed;
    for (auto _ : state) {
        if (!Pack(page, packed, state.range(1)))
            state.SkipWithError("compression failed");
        benchmark::DoNotOptimize(packed.data());
    }
    SetLabel(state, packed);
}

template <auto Pack, auto Unpack>
void BM_Decode(benchmark::State& state)
{
    const Bytes& page = Page(state.range(0));
    Bytes packed, out;
    // Set for each codec, though only LZSSUnpack reads it.
    g_uLZSSParam = uint8_t(state.range(1));
    Pack(page, packed, state.range(1));
    // out starts empty and is zero-filled by the first resize, so a decode that stops short shows
    // up in the comparison. An error reported before the loop makes it run no iterations.
    if (!Unpack(packed, out) || out != page)
        state.SkipWithError("decoding failed");
    for (auto _ : state) {
        Unpack(packed, out);
        benchmark::DoNotOptimize(out.data());
    }
    SetLabel(state, packed);
}

// Arguments: {0 text or 1 binary, parameter or level}.
void LZSSArgs(benchmark::internal::Benchmark* b)
{
    for (int64_t kind : {0, 1})
        for (int64_t param : {0xA5, 0xC4, 0xC5})
            b->Args({kind, param});
}

void LevelArgs(benchmark::internal::Benchmark* b)
{
    for (int64_t kind : {0, 1})
        for (int64_t level : {1, 2, 3})
            b->Args({kind, level});
}

void ZlibArgs(benchmark::internal::Benchmark* b)
{
    // Level 6 only. For inflate it is the level the page was packed with, as unpacking takes none.
    for (int64_t kind : {0, 1})
        b->Args({kind, 6});
}

BENCHMARK(BM_Encode<LZSSPack>)->Name("LZSS/encode")->Apply(LZSSArgs);
BENCHMARK(BM_Decode<LZSSPack, LZSSUnpack>)->Name("LZSS/decode")->Apply(LZSSArgs);
BENCHMARK(BM_Encode<LZISPack>)->Name("LZIS/encode")->Apply(LevelArgs);
BENCHMARK(BM_Decode<LZISPack, LZISUnpack>)->Name("LZIS/decode")->Apply(LevelArgs);
BENCHMARK(BM_Encode<ZlibPack>)->Name("zlib/deflate")->Apply(ZlibArgs);
BENCHMARK(BM_Decode<ZlibPack, ZlibUnpack>)->Name("zlib/inflate")->Apply(ZlibArgs);

} // namespace

BENCHMARK_MAIN();
