// The interface's font face against FreeType used directly on the same
// file: Rasterize of a 60-character line at 12 pixels (1-bit glyphs) and
// 24 pixels (grey) against rendering the same glyphs into the same buffer
// (asked: a ratio of at most 1.5), and Measure against summing the glyphs'
// advances (at most 1.3), timed in turns.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "GFX/UI/gfxWinFontFace.h"
#include "Platform/Fonts/FontConfig.h"
#include "bench/benchInTurns.h"

namespace {

// Sixty single-byte characters, so both FreeType loops can take one char as one character code.
constexpr const char* kLine = "The quick brown fox jumps over the lazy dog; AVAW 0123456789";
// In pixels; the pitch handed to Rasterize is kWidth * 4 = 4096 bytes, one uint32_t a pixel.
constexpr int32_t kWidth = 1024, kHeight = 32;

// FreeType on the file fontconfig gives the face, as the face's own calls would see it.
struct PlainFace {
    // The file and face index come from fontconfig's match. The zero width given to
    // FT_Set_Pixel_Sizes means the same as the height.
    explicit PlainFace(int32_t size)
    {
        std::string strFile;
        int32_t iIndex = 0;
        Platform::Fonts::MatchInstalledFont("DejaVu Sans", false, false, strFile, iIndex);
        FT_Init_FreeType(&library);
        FT_New_Face(library, strFile.c_str(), iIndex, &face);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    }
    // The face goes first: FT_Done_FreeType also discards the faces its library still owns, so the
    // reverse order would release a dead face.
    ~PlainFace()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // Draws onto what the buffer already holds: only covered pixels are written and nothing is
    // cleared. Pixels outside the 1024 x 32 area are dropped.
    void Render(const std::string& strText, bool bMono, std::vector<uint32_t>& pixels, int32_t size) const
    {
        int32_t penX = 0;
        for (const char c : strText) {
            // The cast through unsigned char keeps a byte above 127 from turning into a huge
            // character code. The load target picks the hinting that suits the render mode below.
            FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)),
                         FT_LOAD_DEFAULT | (bMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL));
            FT_Render_Glyph(face->glyph, bMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
            const FT_Bitmap& b = face->glyph->bitmap;
            // The baseline lies on row size - 1. At size 12 a glyph with bitmap_top 9 starts at
            // row 12 - 1 - 9 = 2.
            const int32_t top = size - 1 - face->glyph->bitmap_top, left = penX + face->glyph->bitmap_left;
            for (uint32_t r = 0; r < b.rows; ++r) {
                const int32_t y = top + int32_t(r);
                if (y < 0 || y >= kHeight) continue;
                for (uint32_t x = 0; x < b.width; ++x) {
                    const int32_t px = left + int32_t(x);
                    // Rows are pitch bytes apart, which is not the width: a 1-bit row packs eight
                    // pixels in a byte.
                    const uint8_t* pRow = b.buffer + ptrdiff_t(r) * b.pitch;
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 7 - 2 = 5. The product with 255 gives both modes the same 0 to 255 range.
                    const uint8_t v = bMono ? ((pRow[x >> 3] >> (7 - (x & 7))) & 1) * 255 : pRow[x];
                    // Repeats the coverage in all four bytes, so 0x80 becomes 0x80808080.
                    if (v && px >= 0 && px < kWidth) pixels[size_t(y) * kWidth + px] = 0x01010101u * v;
                }
            }
            // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 480 (7.5
            // pixels) gives 512 >> 6 = 8.
            penX += int32_t((face->glyph->advance.x + 32) >> 6);
        }
    }
    // Loads each glyph without rendering it and rounds each advance as Render does, so the sum
    // equals Render's final pen position.
    int32_t Advances(const std::string& strText) const
    {
        int32_t width = 0;
        for (const char c : strText) {
            FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
            width += int32_t((face->glyph->advance.x + 32) >> 6);
        }
        return width;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

void BM_RasterizeAgainstFreeType(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const std::string strSpec = "DejaVu Sans, " + std::to_string(size);
    GFX::CWinFontFace face;
    if (!face.Init(strSpec.c_str())) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const PlainFace plain(size);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    TurnClock::duration ours{}, freetype{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        face.Rasterize(kLine, pixels.data(), kWidth * 4, kHeight);
        benchmark::DoNotOptimize(pixels.data());
        ours += TurnClock::now() - start;
        start = TurnClock::now();
        // The face itself says whether it is grey, so both sides draw the same kind of glyph at
        // either size.
        plain.Render(kLine, !face.IsAntiAliased(), pixels, size);
        benchmark::DoNotOptimize(pixels.data());
        freetype += TurnClock::now() - start;
    }
    ReportTurns(state, ours, freetype);
}
BENCHMARK(BM_RasterizeAgainstFreeType)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_MeasureAgainstAdvances(benchmark::State& state)
{
    GFX::CWinFontFace face;
    if (!face.Init("DejaVu Sans, 16")) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const PlainFace plain(16);
    TurnClock::duration ours{}, freetype{};
    for (auto _ : state) {
        TurnClock::time_point start = TurnClock::now();
        BAS::Box box;
        benchmark::DoNotOptimize(face.Measure(box, kLine, nullptr).max.x);
        ours += TurnClock::now() - start;
        start = TurnClock::now();
        benchmark::DoNotOptimize(plain.Advances(kLine));
        freetype += TurnClock::now() - start;
    }
    ReportTurns(state, ours, freetype);
}
BENCHMARK(BM_MeasureAgainstAdvances)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
