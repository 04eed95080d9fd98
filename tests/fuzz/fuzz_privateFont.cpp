// Bytes as a private font: loaded, made into faces of both glyph kinds,
// measured and rasterised into a small buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GFX/UI/gfxWinFontFace.h"
#include "Platform/Fonts/Fonts.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    MountMemoryFiles();
    Platform::Fonts::MemoryFont* pFont = Platform::Fonts::AddFontMemResource(pData, uSize);
    if (pFont) {
        // The family as a font string's face: up to a comma, as a font string would cut it.
        const std::string strFamily = Platform::Fonts::GetFamilyName(*pFont);
        const std::string strFace = strFamily.substr(0, strFamily.find(','));
        Platform::Fonts::LogicalFont logical;
        logical.faceName = strFace;
        for (const int32_t height : {-12, -24}) {
            logical.height = height;
            Platform::Fonts::FontPtr font = Platform::Fonts::CreateFont(logical);
            if (!font) continue;
            Platform::Fonts::GetKerningPairs(*font);
        }
        GFX::CWinFontFace face;
        std::vector<uint32_t> pixels(64 * 32);
        for (const char* szSize : {", 12", ", 24, bold italic"}) {
            if (!face.Init((strFace + szSize).c_str())) continue;
            BAS::Box box;
            int32_t overhang = 0;
            face.Measure(box, "AV fi\xC3\xA9W", &overhang);
            face.Rasterize("AV fi\xC3\xA9W", pixels.data(), 64 * 4, 32);
        }
        Platform::Fonts::RemoveFontMemResource(pFont);
    }
    BAS::ShutdownGlobalFS();
    return 0;
}
