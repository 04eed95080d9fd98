// couriergen: writes Common/ui/courier.tga, the fixed-cell font of the
// world-space debug labels: the printable ASCII codes 32 to 126 in cells of
// 10 x 17 pixels, 16 cells a row from the top left, drawn white from
// DejaVu Sans Mono through the font layer with a dark one-pixel outline so
// that labels read on bright and dark ground alike.
//
//   couriergen DATA_FOLDER      e.g. couriergen data
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Fonts/Fonts.h"

namespace {

constexpr int32_t kCellWidth = 10, kCellHeight = 17, kCellsPerRow = 16;
constexpr int32_t kFirstCode = 32, kLastCode = 126;
constexpr int32_t kRows = (kLastCode - kFirstCode + kCellsPerRow) / kCellsPerRow;
constexpr int32_t kWidth = kCellWidth * kCellsPerRow, kHeight = kCellHeight * kRows;
constexpr int32_t kEmPixels = 14;
constexpr int32_t kBaseline = 13;  // pixels below a cell's top

// Coverage 0..255 of every pixel of the image.
using Coverage = std::vector<uint8_t>;

bool DrawGlyph(Platform::Fonts::Font& font, char16_t ch, int32_t iCellX, int32_t iCellY, Coverage& coverage)
{
    Platform::Fonts::GlyphMetrics metrics;
    const int64_t iBytes = Platform::Fonts::GetGlyphOutline(font, ch, Platform::Fonts::GlyphFormat::Gray8, metrics,
                                                            nullptr, 0);
    if (iBytes < 0) return false;
    if (iBytes == 0 || metrics.blackBoxY == 0) return true;
    std::vector<uint8_t> bits(static_cast<size_t>(iBytes));
    Platform::Fonts::GetGlyphOutline(font, ch, Platform::Fonts::GlyphFormat::Gray8, metrics, bits.data(), bits.size());
    const size_t uStride = bits.size() / metrics.blackBoxY;
    // Centred in the cell by its advance; ink past the cell is cut off.
    const int32_t iLeft = iCellX + (kCellWidth - metrics.cellIncX) / 2 + metrics.originX;
    const int32_t iTop = iCellY + kBaseline - metrics.originY;
    for (uint32_t r = 0; r < metrics.blackBoxY; ++r)
        for (uint32_t c = 0; c < metrics.blackBoxX; ++c) {
            const int32_t x = iLeft + int32_t(c), y = iTop + int32_t(r);
            if (x < iCellX || x >= iCellX + kCellWidth || y < iCellY || y >= iCellY + kCellHeight) continue;
            const uint32_t uLevel = bits[r * uStride + c];  // 0..64
            coverage[size_t(y) * kWidth + x] = uint8_t(std::min<uint32_t>(uLevel * 4, 255));
        }
    return true;
}

// White by coverage over black by the coverage's one-pixel spread, within each cell.
std::vector<uint8_t> Compose(const Coverage& coverage)
{
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            uint32_t uOutline = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if (nx / kCellWidth != x / kCellWidth || ny / kCellHeight != y / kCellHeight || nx < 0 || ny < 0 ||
                        nx >= kWidth || ny >= kHeight)
                        continue;
                    uOutline = std::max<uint32_t>(uOutline, coverage[size_t(ny) * kWidth + nx]);
                }
            const uint32_t uInk = coverage[size_t(y) * kWidth + x];
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            // Ink over an outline of three quarters' strength.
            const uint32_t uBack = uOutline * 3 / 4;
            const uint32_t uAlpha = uInk + uBack * (255 - uInk) / 255;
            const uint8_t uGrey = uAlpha ? uint8_t(uInk * 255 / uAlpha) : 0;
            p[0] = p[1] = p[2] = uGrey;
            p[3] = uint8_t(uAlpha);
        }
    return rgba;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: couriergen DATA_FOLDER\n");
        return 2;
    }
    Platform::Fonts::LogicalFont logical;
    logical.height = -kEmPixels;
    logical.faceName = "DejaVu Sans Mono";
    Platform::Fonts::FontPtr pFont = Platform::Fonts::CreateFont(logical);
    if (!pFont || Platform::Fonts::GetFaceName(*pFont) != logical.faceName) {
        std::fprintf(stderr, "couriergen: no DejaVu Sans Mono: %s\n", Platform::Fonts::LastError().c_str());
        return 1;
    }
    Coverage coverage(size_t(kWidth) * kHeight, 0);
    for (int32_t iCode = kFirstCode; iCode <= kLastCode; ++iCode) {
        const int32_t iCell = iCode - kFirstCode;
        if (!DrawGlyph(*pFont, char16_t(iCode), iCell % kCellsPerRow * kCellWidth, iCell / kCellsPerRow * kCellHeight,
                       coverage)) {
            std::fprintf(stderr, "couriergen: no glyph for %d\n", iCode);
            return 1;
        }
    }
    const std::vector<uint8_t> rgba = Compose(coverage);
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "Common/ui/courier.tga";
    std::filesystem::create_directories(out.parent_path());
    stbi_write_tga_with_rle = 0;
    if (!stbi_write_tga(out.string().c_str(), kWidth, kHeight, 4, rgba.data())) {
        std::fprintf(stderr, "couriergen: cannot write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
