// What the engine answers for the interface's images and fonts.
#include "GFX/Engine/reEngine.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/gfxWinFontFace.h"

namespace GFX {

bool Engine::IsImageLoaded(const std::string& strPath) const { return UIL::IsImageLoaded(strPath); }

void Engine::InvalidateImages() { UIL::InvalidateImages(); }

// Faces are made from the system's fonts and the private ones from here on.
void Engine::LoadPrivateFonts()
{
    UseWinFontFaces();
    GFX::LoadPrivateFonts();
}

void Engine::UnloadPrivateFonts() { GFX::UnloadPrivateFonts(); }

} // namespace GFX
