/*
 * Turns a font string such as "Arial,20,bold" into a platform font, then measures UTF-8 text with
 * it and draws the text into 32-bit pixels. Init must succeed before a face is of use: without a
 * font, Measure gives an empty box and Rasterize draws nothing. Both convert the text to 16-bit
 * units first and ask the platform about those. The last part loads the game's own font files into
 * a shared list, which UnloadPrivateFonts gives back.
 */
#include "GFX/UI/gfxWinFontFace.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtUtf8.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"

namespace GFX {

namespace {

constexpr size_t kMaxFaceName = 31;
constexpr size_t kSharedChars = 512;
constexpr int32_t kAntiAliasFromSize = 20;

// Texts up to kSharedChars characters are measured here, by every face.
char16_t s_measureBuffer[kSharedChars + 1];

// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx): "é" is C3 A9 and
// counts once.
size_t CountChars(const char* szText)
{
    size_t n = 0;
    for (const char* p = szText; *p; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

// The text as 16-bit characters in the buffer (grown when too small); the count.
size_t ToUnits(const char* szText, char16_t* pBuffer, size_t uCapacity)
{
    const size_t uChars = std::min(CountChars(szText), uCapacity);
    try {
        return size_t(BAS::UTF8::ToUTF16(pBuffer, szText, pBuffer + uCapacity, uint32_t(uChars)) - pBuffer);
    } catch (const BAS::UTF8::ExBufferOverflow&) {
        // A text that needs more units than the buffer holds counts as a full buffer.
        return uCapacity;
    }
}

// Reads leading digits after blanks: " 12px" gives 12, and "-5" or no digit gives 0. Capping at
// each step keeps a long row of digits from overflowing the 64-bit sum.
int32_t ReadSize(const char* p, const char* pEnd)
{
    while (p < pEnd && (*p == ' ' || *p == '\t'))
        ++p;
    int64_t size = 0;
    for (; p < pEnd && *p >= '0' && *p <= '9'; ++p)
        size = std::min<int64_t>(size * 10 + (*p - '0'), INT32_MAX);
    return int32_t(size);
}

} // namespace

// Expects "face,size" with an optional ",attributes" part; without a first comma it returns false
// and leaves the request untouched. "Arial,20,bold italic" gives face Arial, size 20, bold weight
// and italic.
bool ParseFontRequest(const char* szFont, FontRequest& request)
{
    const char* pComma = szFont ? std::strchr(szFont, ',') : nullptr;
    if (!pComma)
        return false;
    request = FontRequest();
    request.face.assign(szFont, std::min(size_t(pComma - szFont), kMaxFaceName));
    const char* pSize = pComma + 1;
    const char* pSecond = std::strchr(pSize, ',');
    request.size = ReadSize(pSize, pSecond ? pSecond : pSize + std::strlen(pSize));
    const std::string attributes = pSecond ? pSecond + 1 : "";
    // Words are found anywhere in the attributes, so their order and separators do not matter, but
    // their case does.
    const auto has = [&](const char* szWord) { return attributes.find(szWord) != std::string::npos; };
    request.weight = has("bold") ? Platform::Fonts::kWeightBold : Platform::Fonts::kWeightNormal;
    request.bItalic = has("italic");
    request.bUnderline = has("underline");
    request.bStrikeOut = has("strikeout");
    // "noaa" holds "aa": it is asked first.
    request.antiAlias = has("noaa") ? 2 : has("aa") ? 1 : 0;
    request.charSet = has("jpn") ? 128 : 0;
    return true;
}

bool CWinFontFace::Init(const char* szFont)
{
    // The old font and kerning go first, so a failed Init leaves a face without a font rather than
    // the previous one.
    m_font.reset();
    m_kerningPairs.clear();
    m_kerning.clear();
    if (!ParseFontRequest(szFont, m_request))
        return false;
    Platform::Fonts::LogicalFont logical;
    // ReadSize stops at INT32_MAX and never goes below 0, so the negation cannot overflow.
    logical.height = -m_request.size;
    logical.weight = m_request.weight;
    logical.bItalic = m_request.bItalic;
    logical.bUnderline = m_request.bUnderline;
    logical.bStrikeOut = m_request.bStrikeOut;
    logical.charSet = m_request.charSet;
    logical.faceName = m_request.face;
    m_font = Platform::Fonts::CreateFont(logical);
    if (!m_font) {
        // A font string that fails fails at every call: say it once.
        static std::set<std::string> s_said;
        if (s_said.insert(szFont).second)
            BAS::Log(BAS::g_catDebug, "Font '%s' not made: %s", szFont, Platform::Fonts::LastError().c_str());
        return false;
    }
    m_kerningPairs = Platform::Fonts::GetKerningPairs(*m_font);
    // The key holds the first character in the high 16 bits and the second in the low: "AV" is
    // 0x00410056. GetKerning must build it the same way. Should a pair come twice, emplace keeps
    // the first amount.
    for (const Platform::Fonts::KerningPair& pair : m_kerningPairs)
        m_kerning.emplace(uint32_t(pair.first) << 16 | pair.second, pair.amount);
    return true;
}

int32_t CWinFontFace::GetKerning(uint16_t first, uint16_t second) const
{
    const auto it = m_kerning.find(uint32_t(first) << 16 | second);
    return it == m_kerning.end() ? 0 : it->second;
}

// A request of 1 turns smoothing on and 2 turns it off; 0 leaves it to the size, so 20 is drawn
// hard and 21 smooth.
bool CWinFontFace::IsAntiAliased() const
{
    return m_request.antiAlias == 1 || (m_request.antiAlias == 0 && m_request.size > kAntiAliasFromSize);
}

// Returns the caller's own box, starting at (0, 0). The overhang is how far the last glyph's ink
// reaches past its advance, which the text's width alone does not tell.
BAS::Box& CWinFontFace::Measure(BAS::Box& box, const char* szText, int32_t* pOverhang)
{
    box = BAS::Box({0, 0}, {0, 0});
    if (!m_font || !szText)
        return box;
    const size_t uChars = CountChars(szText);
    std::vector<char16_t> own;
    char16_t* pUnits = s_measureBuffer;
    // A text too long for the shared buffer gets one of its own, which must live until the last
    // use of pUnits below.
    if (uChars > kSharedChars) {
        own.resize(uChars + 1);
        pUnits = own.data();
    }
    const size_t uCount = ToUnits(szText, pUnits, std::max(uChars, size_t(1)));
    Platform::Fonts::Extent extent;
    if (uCount == 0) {
        // Empty text has no width but keeps the line height, taken from a blank.
        const char16_t blank = u' ';
        if (Platform::Fonts::GetTextExtent(*m_font, &blank, 1, extent))
            box.max.y = extent.cy;
        return box;
    }
    if (Platform::Fonts::GetTextExtent(*m_font, pUnits, uCount, extent))
        box.max = BAS::Point(extent.cx, extent.cy);
    if (pOverhang) {
        *pOverhang = 0;
        Platform::Fonts::GlyphMetrics metrics;
        // Asks for the metrics of the last character alone. With an origin of 1, a black box 12
        // wide and an advance of 10, the overhang is 1 + 12 - 10 = 3; a box no wider than the
        // advance leaves it 0.
        if (Platform::Fonts::GetGlyphOutline(*m_font, pUnits[uCount - 1], Platform::Fonts::GlyphFormat::Metrics,
                                             metrics, nullptr, 0) < 0)
            BAS::Log(BAS::g_catDebug, "Font error: %s", Platform::Fonts::LastError().substr(0, 1024).c_str());
        else if (int64_t(metrics.blackBoxX) > metrics.cellIncX)
            *pOverhang = int32_t(metrics.originX + int64_t(metrics.blackBoxX) - metrics.cellIncX);
    }
    return box;
}

// Draws glyph by glyph along a pen that starts at 0. The pitch is in bytes, four to a pixel.
// Pixels that no glyph covers are left as they are, so the caller has to clear the buffer
// beforehand.
void CWinFontFace::Rasterize(const char* szText, uint32_t* pPixels, int32_t iPitch, int32_t iHeight)
{
    if (!m_font || !szText || !pPixels || iPitch < 4 || iHeight <= 0)
        return;
    std::vector<char16_t> units(CountChars(szText) + 1);
    const size_t uCount = ToUnits(szText, units.data(), units.size() - 1);
    const Platform::Fonts::GlyphFormat format =
        IsAntiAliased() ? Platform::Fonts::GlyphFormat::Gray8 : Platform::Fonts::GlyphFormat::Bitmap;
    const bool bGrey = format == Platform::Fonts::GlyphFormat::Gray8;
    const int64_t width = iPitch / 4;
    std::vector<uint8_t> glyph;
    int64_t penX = 0;
    for (size_t i = 0; i < uCount; ++i) {
        Platform::Fonts::GlyphMetrics metrics;
        // The first call, without a buffer, tells how many bytes the glyph needs; the second fills
        // them in. A negative answer ends the text there, while 0, as for a glyph without ink,
        // still moves the pen.
        const int64_t bytes = Platform::Fonts::GetGlyphOutline(*m_font, units[i], format, metrics, nullptr, 0);
        if (bytes < 0)
            break;
        if (size_t(bytes) > glyph.size())
            glyph.resize(size_t(bytes));
        // The buffer is reused and only grows, so what the glyph before left in it is cleared.
        std::fill_n(glyph.begin(), size_t(bytes), uint8_t(0));
        if (bytes > 0)
            Platform::Fonts::GetGlyphOutline(*m_font, units[i], format, metrics, glyph.data(), size_t(bytes));
        // Kerning moves the pen before the glyph is drawn, as it belongs to the gap between this
        // character and the one before.
        if (i > 0)
            penX += GetKerning(units[i - 1], units[i]);
        if (bytes > 0 && metrics.blackBoxY > 0) {
            // The row length comes from the size the platform gave, so any padding at the end of a
            // row is counted.
            const size_t uStride = size_t(bytes) / metrics.blackBoxY;
            // The origin is the ink's height above the baseline: size 20 and an origin of 15 put
            // the first row at 20 - 1 - 15 = 4. Rows outside the buffer are skipped below.
            const int64_t top = int64_t(m_request.size) - 1 - metrics.originY;
            const int64_t left = penX + metrics.originX;
            for (uint32_t r = 0; r < metrics.blackBoxY; ++r) {
                const int64_t y = top + r;
                if (y < 0 || y >= iHeight)
                    continue;
                uint32_t* pRow = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pPixels) + y * iPitch);
                const uint8_t* pBits = glyph.data() + r * uStride;
                // Clips the columns to the buffer: a glyph starting at -3 begins with its column
                // 3, and one at 95 in a row of 100 pixels ends before column 5.
                const int64_t cFirst = std::max<int64_t>(0, -left);
                const int64_t cEnd = std::min<int64_t>(metrics.blackBoxX, width - left);
                for (int64_t c = cFirst; c < cEnd; ++c) {
                    // A grey level of 1 becomes 3 and 64 becomes 255. Level 0 would wrap round to
                    // 255, hence the test on the source byte below. In the bitmap format each byte
                    // holds eight pixels, the leftmost in the highest bit.
                    const uint8_t v = bGrey ? uint8_t(pBits[c] * 4 - 1)
                                            : ((pBits[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0);
                    if (bGrey ? pBits[c] != 0 : v != 0)
                        pRow[left + c] = 0x01010101u * v;
                }
            }
        }
        penX += metrics.cellIncX;
    }
}

std::unique_ptr<IFontFace> MakeWinFontFace(const char* szFont)
{
    auto pFace = std::make_unique<CWinFontFace>();
    if (!pFace->Init(szFont))
        return nullptr;
    return pFace;
}

// From here on new faces are asked of MakeWinFontFace, which gives null when the font string
// fails.
void UseWinFontFaces() { SetFontFaceMaker(&MakeWinFontFace); }

namespace {

std::vector<Platform::Fonts::MemoryFont*>& PrivateFonts()
{
    static std::vector<Platform::Fonts::MemoryFont*> s_fonts;
    return s_fonts;
}

} // namespace

// A missing, empty or unreadable file ends up as no bytes and so as null, with one log line. The
// font is not entered in the shared list here: a caller other than LoadPrivateFonts must remove it
// itself.
Platform::Fonts::MemoryFont* AddPrivateFontFile(const std::string& strPath)
{
    std::vector<uint8_t> bytes;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        if (pFile) {
            bytes.resize(pFile->GetSize());
            if (!bytes.empty())
                pFile->Read(0, bytes.data(), uint32_t(bytes.size()));
        }
    } catch (const BAS::Exception&) {
        bytes.clear();
    }
    Platform::Fonts::MemoryFont* pFont =
        bytes.empty() ? nullptr : Platform::Fonts::AddFontMemResource(bytes.data(), bytes.size());
    if (!pFont)
        BAS::Log(BAS::g_catDebug, "Failed to load font from file %s", strPath.c_str());
    return pFont;
}

void LoadPrivateFonts()
{
    std::vector<std::string> paths;
    // Each folder has its own try, so one that cannot be listed does not keep the other from
    // loading.
    for (const char* szFolder : {"Fonts/", "Common/Fonts/"}) {
        try {
            const std::vector<std::string> found = BAS::EnumFilesRecursive(szFolder, "*.ttf");
            paths.insert(paths.end(), found.begin(), found.end());
        } catch (const BAS::Exception&) {
        }
    }
    for (const std::string& strPath : paths)
        if (Platform::Fonts::MemoryFont* pFont = AddPrivateFontFile(strPath))
            PrivateFonts().push_back(pFont);
}

void UnloadPrivateFonts()
{
    // The faces go before the font files they may have been made from.
    ClearFontFaces();
    for (Platform::Fonts::MemoryFont* pFont : PrivateFonts())
        Platform::Fonts::RemoveFontMemResource(pFont);
    PrivateFonts().clear();
}

size_t GetPrivateFontCount() { return PrivateFonts().size(); }

} // namespace GFX
