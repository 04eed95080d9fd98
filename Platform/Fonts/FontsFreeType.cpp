// The font calls on FreeType, with faces found among the private fonts by
// family, then by fontconfig, then DejaVu Sans. A style the matched file
// lacks is synthesised (slanted, emboldened), as GDI does.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "Platform/Fonts/FontConfig.h"
#include "Platform/Fonts/Fonts.h"
#include "Platform/Fonts/KernTable.h"

namespace Platform::Fonts {

namespace {

// One text per thread. A call that succeeds does not clear it, so it means something only right
// after a failure.
thread_local std::string t_lastError;

// Returns false so that a bool function can fail in one statement; others follow it with a comma
// and their own failure value, nullptr or -1.
bool Fail(std::string strWhy)
{
    t_lastError = std::move(strWhy);
    return false;
}

// The one FreeType library that the faces here belong to, made on first use and closed at exit.
// Callers test it for null before opening a face.
FT_Library Library()
{
    struct Owner {
        FT_Library library = nullptr;
        Owner() { FT_Init_FreeType(&library); }
        ~Owner() { FT_Done_FreeType(library); }
    };
    static Owner owner;
    return owner.library;
}

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// Compares byte by byte without regard to case, so "Arial" equals "ARIAL"; letters outside ASCII
// in UTF-8 must match exactly.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Rounds FreeType's 26.6 fixed point (64 units to a pixel) to whole pixels, halves upwards: 96 is
// 1.5 pixels and gives (96 + 32) >> 6 = 2, while -96 gives -1.
int32_t Round26_6(FT_Pos v) { return int32_t((v + 32) >> 6); }

} // namespace

// A font registered from memory. AddFontMemResource fills it by position, so the order of the
// fields matters.
class MemoryFont {
public:
    Bytes bytes;
    std::string family;
    bool bBold = false, bItalic = false;
};

namespace {

// The registered fonts in the order they were added. The list owns them: RemoveFontMemResource
// takes an entry out and deletes it.
std::vector<MemoryFont*>& PrivateFonts()
{
    static std::vector<MemoryFont*> fonts;
    return fonts;
}

// The private font of the family, preferring the asked style.
const MemoryFont* FindPrivate(const LogicalFont& logical)
{
    const bool bBold = logical.weight >= kWeightBold;
    const MemoryFont* pAny = nullptr;
    for (const MemoryFont* p : PrivateFonts()) {
        if (!SameName(p->family, logical.faceName))
            continue;
        if (p->bBold == bBold && p->bItalic == logical.bItalic)
            return p;
        // Without an exact style match the font added first wins, and CreateFont synthesises the
        // style it lacks.
        if (!pAny)
            pAny = p;
    }
    return pAny;
}

} // namespace

// A sized face plus what is known about its single glyph slot. Loading any glyph overwrites that
// slot, so code that loads one must also keep bRendered truthful.
class Font {
public:
    // The destructor body runs before the members go, so the face is closed while its bytes still
    // exist.
    ~Font()
    {
        if (face)
            FT_Done_Face(face);
    }
    FT_Face face = nullptr;
    Bytes bytes;  // a private font's, kept while the face lives
    int32_t em = 0;
    bool bSynthBold = false, bSynthItalic = false;
    // The glyph in the slot, rendered: a bitmap is asked for twice, its size first.
    bool bRendered = false;
    // Character and format of the slot's glyph, valid only while bRendered is true.
    char16_t renderedChar = 0;
    GlyphFormat renderedFormat = GlyphFormat::Metrics;
};

void FontDeleter::operator()(Font* p) const { delete p; }

namespace {

// Sets font.face, trying private fonts before installed ones, so a private family hides an
// installed one of the same name.
bool OpenFace(Font& font, const LogicalFont& logical)
{
    if (const MemoryFont* pPrivate = FindPrivate(logical)) {
        // FreeType reads from this memory for as long as the face is open and makes no copy, so
        // the font takes its own share of the bytes.
        font.bytes = pPrivate->bytes;
        return FT_New_Memory_Face(Library(), font.bytes->data(), FT_Long(font.bytes->size()), 0, &font.face) == 0;
    }
    std::string strFile;
    int32_t iIndex = 0;
    // fontconfig answers with its nearest font, which may be of another family, so the second
    // request runs only when the first yields no file at all. GetFaceName tells which family was
    // really opened.
    if (!MatchInstalledFont(logical.faceName, logical.weight >= kWeightBold, logical.bItalic, strFile, iIndex) &&
        !MatchInstalledFont("DejaVu Sans", logical.weight >= kWeightBold, logical.bItalic, strFile, iIndex))
        return Fail("no installed font matches '" + logical.faceName + "'");
    return FT_New_Face(Library(), strFile.c_str(), iIndex, &font.face) == 0 || Fail("FreeType cannot open " + strFile);
}

// The em in pixels of a logical height; 0 when out of range.
int64_t EmPixels(const LogicalFont& logical, FT_Face face)
{
    // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart.
    if (logical.height < 0)
        return -int64_t(logical.height);
    if (logical.height == 0)
        return kDefaultPixelSize;
    // The descender is normally negative, so this adds the two parts of the cell. With ascender
    // 1900, descender -500 and 2048 units per em, a cell height of 20 gives (20 * 2048 + 1200) /
    // 2400 = 17 pixels of em.
    const int64_t cell = int64_t(face->ascender) - face->descender;
    return cell > 0 ? (int64_t(logical.height) * face->units_per_EM + cell / 2) / cell : logical.height;
}

// Loads and, in a mode other than metrics only, renders the glyph.
bool LoadGlyph(Font& font, char16_t ch, GlyphFormat format)
{
    // Callers usually ask for the size and then for the bits; the second call finds the glyph
    // still in the slot. The format must match too, as mono and grey are hinted and rendered
    // differently.
    if (font.bRendered && font.renderedChar == ch && font.renderedFormat == format)
        return true;
    // Cleared before loading, because a failure further down leaves the slot holding something
    // else.
    font.bRendered = false;
    // Embedded bitmaps are passed over, since the synthesised styles below work on outlines.
    const FT_Int32 target = format == GlyphFormat::Bitmap ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Char(font.face, FT_ULong(ch), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | target) != 0)
        return Fail("no glyph for character " + std::to_string(unsigned(ch)));
    FT_GlyphSlot slot = font.face->glyph;
    // Both styles alter the outline, so they must be applied before it is rendered.
    if (font.bSynthItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Oblique(slot);
    if (font.bSynthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Embolden(slot);
    // Metrics takes the grey path and is rendered as well, because the black box is read from the
    // finished bitmap.
    const FT_Render_Mode mode = format == GlyphFormat::Bitmap ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(slot, mode) != 0)
        return Fail("FreeType cannot render character " + std::to_string(unsigned(ch)));
    font.bRendered = true;
    font.renderedChar = ch;
    font.renderedFormat = format;
    return true;
}

} // namespace

// Opens the face first, because a positive height can be turned into an em only with the face's
// own measures. On any failure the unique pointer closes what was opened.
FontPtr CreateFont(const LogicalFont& logical)
{
    FontPtr font(new Font);
    if (!Library() || !OpenFace(*font, logical))
        return nullptr;
    const int64_t em = EmPixels(logical, font->face);
    if (em > kMaxPixelSize)
        return Fail("a size of " + std::to_string(em) + " pixels is above " + std::to_string(kMaxPixelSize)), nullptr;
    // A small cell height can round down to an em of 0, so the size is raised to at least 1 pixel.
    font->em = int32_t(std::max<int64_t>(em, 1));
    if (FT_Set_Pixel_Sizes(font->face, 0, FT_UInt(font->em)) != 0)
        return Fail("FreeType cannot size the face to " + std::to_string(font->em)), nullptr;
    const bool bHasBold = (font->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool bHasItalic = (font->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Only what the opened file lacks is synthesised; a bold file asked for bold is left as it is.
    font->bSynthBold = logical.weight >= kWeightBold && !bHasBold;
    font->bSynthItalic = logical.bItalic && !bHasItalic;
    return font;
}

std::string GetFaceName(const Font& font) { return font.face->family_name ? font.face->family_name : ""; }

// Adds up advances rounded one by one, the same rounding GetGlyphOutline uses for cellIncX. An
// empty text gives width 0 and the full cell height; a failure leaves the extent unchanged.
bool GetTextExtent(Font& font, const char16_t* pText, size_t uCount, Extent& extent)
{
    int64_t width = 0;
    // The loop loads glyphs into the shared slot, so a glyph rendered earlier is gone.
    font.bRendered = false;
    for (size_t i = 0; i < uCount; ++i) {
        const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
        if (FT_Load_Char(font.face, FT_ULong(pText[i]), flags) != 0)
            return Fail("no glyph for character " + std::to_string(unsigned(pText[i])));
        // Emboldening widens the advance and has to be measured; slanting leaves it alone and is
        // not applied here.
        if (font.bSynthBold)
            FT_GlyphSlot_Embolden(font.face->glyph);
        width += Round26_6(font.face->glyph->advance.x);
    }
    const FT_Size_Metrics& m = font.face->size->metrics;
    extent.cx = int32_t(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
    extent.cy = Round26_6(m.ascender - m.descender);
    return true;
}

// Fills the metrics before looking at the buffer, so a call with a null buffer yields both them
// and the size needed. A buffer that is too small is left untouched and the needed size is
// returned.
int64_t GetGlyphOutline(Font& font, char16_t ch, GlyphFormat format, GlyphMetrics& metrics, void* pBuffer,
                        size_t uBufferSize)
{
    if (!LoadGlyph(font, ch, format))
        return -1;
    const FT_GlyphSlot slot = font.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    metrics.blackBoxX = bitmap.width;
    metrics.blackBoxY = bitmap.rows;
    metrics.originX = slot->bitmap_left;
    metrics.originY = slot->bitmap_top;
    metrics.cellIncX = int16_t(Round26_6(slot->advance.x));
    metrics.cellIncY = 0;
    if (format == GlyphFormat::Metrics || bitmap.width == 0 || bitmap.rows == 0)
        return 0;
    const bool bMono = format == GlyphFormat::Bitmap;
    if (bitmap.pixel_mode != (bMono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY))
        return Fail("unexpected glyph bitmap"), -1;
    // Rows are padded to 4 bytes: a width of 10 takes 4 bytes in mono and 12 in grey.
    const size_t uPitch = bMono ? (size_t(bitmap.width) + 31) / 32 * 4 : (size_t(bitmap.width) + 3) / 4 * 4;
    const size_t uBytes = uPitch * bitmap.rows;
    if (!pBuffer || uBufferSize < uBytes)
        return int64_t(uBytes);
    uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
    const size_t uRowBytes = bMono ? (size_t(bitmap.width) + 7) / 8 : bitmap.width;
    // FreeType's 256 greys make this 255, and the loop below maps 0 to 0, 128 to 32 and 255 to 64,
    // which gives the 65 levels.
    const int32_t levels = std::max(bitmap.num_grays - 1, 1);
    for (uint32_t y = 0; y < bitmap.rows; ++y) {
        const uint8_t* pRow = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        uint8_t* pDest = pOut + y * uPitch;
        // Clears the padding too, which the copy does not reach. Source rows advance by FreeType's
        // own pitch, not by uPitch.
        std::memset(pDest, 0, uPitch);
        if (bMono) {
            std::memcpy(pDest, pRow, uRowBytes);
            continue;
        }
        for (size_t x = 0; x < uRowBytes; ++x)
            pDest[x] = uint8_t((pRow[x] * 64 + levels / 2) / levels);
    }
    return int64_t(uBytes);
}

// Joins the table's glyph pairs with the character map turned round, since callers know characters
// and not glyph indices. A face without a 'kern' table gives an empty list.
std::vector<KerningPair> GetKerningPairs(Font& font)
{
    std::vector<KerningPair> pairs;
    FT_ULong uLength = 0;
    // With a null buffer the call only reports the table's length.
    if (FT_Load_Sfnt_Table(font.face, TTAG_kern, 0, nullptr, &uLength) != 0 || uLength == 0)
        return pairs;
    std::vector<uint8_t> table(uLength);
    if (FT_Load_Sfnt_Table(font.face, TTAG_kern, 0, table.data(), &uLength) != 0)
        return pairs;
    const std::vector<GlyphKerning> glyphPairs = ReadKernTable(table.data(), table.size());
    if (glyphPairs.empty())
        return pairs;
    // The characters of each glyph, of the 16-bit range the callers use.
    std::unordered_map<FT_UInt, std::vector<uint16_t>> chars;
    FT_UInt glyph = 0;
    // Characters come in ascending order and glyph 0 marks the end, so the first one above 0xFFFF
    // can stop the walk.
    for (FT_ULong c = FT_Get_First_Char(font.face, &glyph); glyph != 0 && c <= 0xFFFF;
         c = FT_Get_Next_Char(font.face, c, &glyph))
        chars[glyph].push_back(uint16_t(c));
    const int64_t upem = std::max<int64_t>(font.face->units_per_EM, 1);
    for (const GlyphKerning& k : glyphPairs) {
        const auto left = chars.find(k.left), right = chars.find(k.right);
        if (left == chars.end() || right == chars.end())
            continue;
        const int64_t scaled = int64_t(k.value) * font.em;
        // Rounds halves away from zero so that both signs behave alike: at em 20 and 1000 units
        // per em, 75 gives 2 and -75 gives -2.
        const int32_t amount = int32_t((scaled >= 0 ? scaled + upem / 2 : scaled - upem / 2) / upem);
        // Several characters may share a glyph, so one glyph pair can become several character
        // pairs.
        for (const uint16_t a : left->second)
            for (const uint16_t b : right->second)
                pairs.push_back({a, b, amount});
    }
    return pairs;
}

// Copies the bytes, so the caller's buffer may go afterwards. The face opened here only proves
// that FreeType accepts them and supplies family and style; each Font later opens its own over the
// shared copy.
MemoryFont* AddFontMemResource(const void* pData, size_t uSize)
{
    if (!Library() || !pData || uSize == 0)
        return Fail("no font bytes"), nullptr;
    auto pBytes = std::make_shared<const std::vector<uint8_t>>(static_cast<const uint8_t*>(pData),
                                                               static_cast<const uint8_t*>(pData) + uSize);
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(Library(), pBytes->data(), FT_Long(pBytes->size()), 0, &face))
        return Fail("FreeType refuses the font bytes (error " + std::to_string(error) + ")"), nullptr;
    auto* pFont = new MemoryFont{pBytes, face->family_name ? face->family_name : "",
                                 (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                 (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
    FT_Done_Face(face);
    PrivateFonts().push_back(pFont);
    return pFont;
}

// Looks the pointer up by address before touching it, so null or a font already removed is
// ignored. Fonts created from it go on working, as they hold their own share of the bytes.
void RemoveFontMemResource(MemoryFont* pFont)
{
    std::vector<MemoryFont*>& fonts = PrivateFonts();
    const auto it = std::find(fonts.begin(), fonts.end(), pFont);
    if (it == fonts.end())
        return;
    fonts.erase(it);
    delete pFont;
}

std::string GetFamilyName(const MemoryFont& font) { return font.family; }

std::string LastError() { return t_lastError; }

} // namespace Platform::Fonts
