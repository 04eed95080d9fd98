#pragma once
// The font calls the interface's faces make, shaped as GDI's: a logical font
// by face name and em height, text extents, glyph metrics and bitmaps (grey
// in 65 levels or 1 bit, rows padded to 4 bytes), kerning pairs and fonts
// added from memory, private to the process. FreeType renders; fontconfig
// finds installed faces. Callers serialise their calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Fonts {

inline constexpr int32_t kWeightNormal = 400;
inline constexpr int32_t kWeightBold = 700;
// Ems above this many pixels make no font.
inline constexpr int32_t kMaxPixelSize = 4096;
// The em of a logical height of 0.
inline constexpr int32_t kDefaultPixelSize = 16;

struct LogicalFont {
    int32_t height = 0;  // negative: the em height in pixels; positive: the cell height; 0: the default
    int32_t weight = kWeightNormal;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    uint8_t charSet = 0;
    std::string faceName;
};

struct Extent {
    int32_t cx = 0, cy = 0;
};

struct GlyphMetrics {
    uint32_t blackBoxX = 0, blackBoxY = 0;
    int32_t originX = 0, originY = 0;  // the black box's top left from the pen on the baseline, y up
    int16_t cellIncX = 0, cellIncY = 0;
};

enum class GlyphFormat { Metrics, Bitmap, Gray8 };

struct KerningPair {
    uint16_t first = 0, second = 0;
    int32_t amount = 0;  // pixels
};

class Font;
struct FontDeleter {
    void operator()(Font* p) const;
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

// Null when no face can be had or the size is out of range (see LastError).
FontPtr CreateFont(const LogicalFont& logical);
// The family the font was matched to.
std::string GetFaceName(const Font& font);

// The sum of the glyphs' advances (no kerning) and the cell height.
bool GetTextExtent(Font& font, const char16_t* pText, size_t uCount, Extent& extent);

// The bytes the glyph's bitmap needs (0 for Metrics or an empty bitmap), or
// -1 when the character has no glyph. With a buffer of at least that many
// bytes the bitmap is written into it.
int64_t GetGlyphOutline(Font& font, char16_t ch, GlyphFormat format, GlyphMetrics& metrics, void* pBuffer,
                        size_t uBufferSize);

// The pairs of the font's 'kern' table, in the table's order, in pixels.
std::vector<KerningPair> GetKerningPairs(Font& font);

class MemoryFont;
// Null for bytes FreeType refuses.
MemoryFont* AddFontMemResource(const void* pData, size_t uSize);
void RemoveFontMemResource(MemoryFont* pFont);
// The family a font added from memory answers to.
std::string GetFamilyName(const MemoryFont& font);

// The text of the last failure.
std::string LastError();

} // namespace Platform::Fonts
