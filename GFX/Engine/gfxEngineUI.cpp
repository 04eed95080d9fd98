// What the engine answers for the interface's images, lines, videos and fonts.
#include "GFX/Engine/reEngine.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilCommandList.h"

namespace GFX {

bool Engine::IsImageLoaded(const std::string& strPath) const { return UIL::IsImageLoaded(strPath); }

void Engine::InvalidateImages() { UIL::InvalidateImages(); }

void Engine::DrawUILine(int32_t iX0, int32_t iY0, int32_t iX1, int32_t iY1, uint32_t uColour)
{
    UIL::DrawLine(uColour, BAS::Point(iX0, iY0), BAS::Point(iX1, iY1));
}

bool Engine::IsVideoQueued() const { return UIL::IsVideoQueued(); }

// Faces are made from the system's fonts and the private ones from here on.
void Engine::LoadPrivateFonts()
{
    UseWinFontFaces();
    GFX::LoadPrivateFonts();
}

void Engine::UnloadPrivateFonts() { GFX::UnloadPrivateFonts(); }

} // namespace GFX
