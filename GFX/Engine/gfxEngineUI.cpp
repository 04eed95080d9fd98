// What the engine answers for the interface's images.
#include "GFX/Engine/reEngine.h"
#include "GFX/UI/gfxUIImages.h"

namespace GFX {

bool Engine::IsImageLoaded(const std::string& strPath) const { return UIL::IsImageLoaded(strPath); }

void Engine::InvalidateImages() { UIL::InvalidateImages(); }

} // namespace GFX
