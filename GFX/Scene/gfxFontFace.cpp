/*
 * Keeps one font face per exact name in a map and makes missing ones through an installed maker
 * function.
 */
#include "GFX/Scene/gfxFontFace.h"

#include <map>
#include <string>

namespace GFX {

namespace {

struct FontCache {
    FontFaceMaker pfnMaker = nullptr;
    // Byte for byte: "Arial,10" and "Arial, 10" are two faces.
    std::map<std::string, std::unique_ptr<IFontFace>> faces;
};

FontCache& Cache()
{
    static FontCache s_cache;
    return s_cache;
}

} // namespace

IFontFace* FindOrCreateFontFace(const char* szFont)
{
    if (!szFont) return nullptr;
    FontCache& cache = Cache();
    if (const auto it = cache.faces.find(szFont); it != cache.faces.end()) return it->second.get();
    if (!cache.pfnMaker) return nullptr;
    std::unique_ptr<IFontFace> pFace = cache.pfnMaker(szFont);
    if (!pFace) return nullptr;
    return cache.faces.emplace(szFont, std::move(pFace)).first->second.get();
}

void SetFontFaceMaker(FontFaceMaker pfnMaker)
{
    // Faces from the old maker go first, so the cache does not mix two makers.
    ClearFontFaces();
    Cache().pfnMaker = pfnMaker;
}

// Destroys the faces, so pointers from FindOrCreateFontFace must not be used afterwards.
void ClearFontFaces() { Cache().faces.clear(); }

} // namespace GFX
