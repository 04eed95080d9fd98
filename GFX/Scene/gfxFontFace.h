#pragma once
// Font faces by their names ("Tahoma, 10"): measured and rasterised
// into 32-bit A8R8G8B8 pixels. The cache owns every face and keeps it until
// it is emptied; only a face that could be made is entered, so a name that
// failed is tried again next time. The UI layer's system fonts are not built
// yet: until a maker is installed no face is found.
#include <cstdint>
#include <memory>

#include "BAS/Core/crPoint.h"

namespace GFX {

class IFontFace {
public:
    // The box from (0, 0) to (width, height) in pixels; the overhang, when
    // asked for, is how far the last glyph's ink reaches past the width.
    virtual BAS::Box& Measure(BAS::Box& box, const char* szText, int32_t* pOverhang) = 0;
    // Draws the text with the pen at the first pixel of each row; the rows
    // are iPitch bytes apart and iHeight of them may be written.
    virtual void Rasterize(const char* szText, uint32_t* pPixels, int32_t iPitch, int32_t iHeight) = 0;
    virtual ~IFontFace() = default;
};

// Null when the name makes no face.
using FontFaceMaker = std::unique_ptr<IFontFace> (*)(const char* szFont);

// The cached face of the exact name, made on a miss; null when none can be made.
IFontFace* FindOrCreateFontFace(const char* szFont);

// Empties the cache and makes later faces with the maker (null: none).
void SetFontFaceMaker(FontFaceMaker pfnMaker);
// Empties the cache; the maker stays.
void ClearFontFaces();

} // namespace GFX
