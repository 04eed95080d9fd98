#pragma once
// Faces whose sizes a test can count on. Fonts named "fake, W[, H]" are a
// face whose every character is W pixels wide and H high ('_' is 0 wide),
// with an overhang of 1, leaving one white ink pixel at (1, 1) of each
// character's cell; a text starting with '#' instead fills row 0 with its
// column numbers. Other names are system faces.
#include <cstdio>
#include <memory>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/gfxWinFontFace.h"

class FakeFace final : public GFX::IFontFace {
public:
    FakeFace(int32_t iCharWidth, int32_t iHeight) : m_iCharWidth(iCharWidth), m_iHeight(iHeight) {}

    BAS::Box& Measure(BAS::Box& box, const char* szText, int32_t* pOverhang) override
    {
        int32_t w = 0;
        for (const char* p = szText; *p; ++p)
            w += *p == '_' ? 0 : m_iCharWidth;
        box = BAS::Box(BAS::Point(0, 0), BAS::Point(w, m_iHeight));
        if (pOverhang) *pOverhang = 1;
        return box;
    }
    void Rasterize(const char* szText, uint32_t* pPixels, int32_t iPitch, int32_t iHeight) override
    {
        const int32_t iWidth = iPitch / 4;
        if (szText[0] == '#') {
            for (int32_t x = 0; x < iWidth; ++x) pPixels[x] = 0xFF000000u | uint32_t(x);
            return;
        }
        int32_t pen = 0;
        for (const char* p = szText; *p; ++p) {
            if (*p != '_' && *p != ' ' && pen + 1 >= 0 && pen + 1 < iWidth && iHeight > 1)
                pPixels[iWidth + pen + 1] = 0xFFFFFFFFu;
            pen += *p == '_' ? 0 : m_iCharWidth;
        }
    }

private:
    int32_t m_iCharWidth, m_iHeight;
};

inline std::unique_ptr<GFX::IFontFace> MakeTestFace(const char* szFont)
{
    int32_t w = 0, h = 10;
    if (std::sscanf(szFont, "fake, %d, %d", &w, &h) >= 1) return std::make_unique<FakeFace>(w, h);
    return GFX::MakeWinFontFace(szFont);
}
