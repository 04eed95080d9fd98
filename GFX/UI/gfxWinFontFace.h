#pragma once
// The interface's font face: a font string ("Arial, 16, bold italic") made
// into a system font that measures UTF-8 text and draws its glyphs, with the
// font's kerning pairs, into 32-bit pixels. Calls must not overlap: callers
// hold the UI lock.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "GFX/Scene/gfxFontFace.h"
#include "Platform/Fonts/Fonts.h"

namespace GFX {

// What a font string asks for.
struct FontRequest {
    std::string face;  // at most 31 characters
    int32_t size = 0;  // em pixels
    int32_t weight = Platform::Fonts::kWeightNormal;
    bool bItalic = false, bUnderline = false, bStrikeOut = false;
    int32_t antiAlias = 0;  // 0 by size, 1 always, 2 never
    uint8_t charSet = 0;
};

// The face before the first comma, the size up to a second, attribute words
// after it; false without a comma.
bool ParseFontRequest(const char* szFont, FontRequest& request);

class CWinFontFace final : public IFontFace {
public:
    bool Init(const char* szFont);

    BAS::Box& Measure(BAS::Box& box, const char* szText, int32_t* pOverhang) override;
    void Rasterize(const char* szText, uint32_t* pPixels, int32_t iPitch, int32_t iHeight) override;

    // The first pair's amount, 0 when none.
    int32_t GetKerning(uint16_t first, uint16_t second) const;
    // Grey glyphs: always, never, or above 20 pixels.
    bool IsAntiAliased() const;
    const FontRequest& GetRequest() const { return m_request; }
    Platform::Fonts::Font* GetFont() const { return m_font.get(); }

private:
    Platform::Fonts::FontPtr m_font;
    FontRequest m_request;
    std::vector<Platform::Fonts::KerningPair> m_kerningPairs;
    std::unordered_map<uint32_t, int32_t> m_kerning;  // first << 16 | second, the first pair's amount
};

// The maker FindOrCreateFontFace uses once installed.
std::unique_ptr<IFontFace> MakeWinFontFace(const char* szFont);
void UseWinFontFaces();

// Every "*.ttf" under "Fonts/", then under "Common/Fonts/", as private fonts.
void LoadPrivateFonts();
// Empties the face cache, then removes the private fonts.
void UnloadPrivateFonts();
// The font's handle, null when it cannot be read or FreeType refuses it (logged).
Platform::Fonts::MemoryFont* AddPrivateFontFile(const std::string& strPath);
size_t GetPrivateFontCount();

} // namespace GFX
