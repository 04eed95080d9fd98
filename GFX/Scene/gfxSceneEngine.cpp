/*
 * Builds and destroys SceneEngine where the types its unique_ptrs delete are complete.
 */
#include "GFX/Scene/gfxSceneEngine.h"

#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/reShadowBias.h"

namespace GFX {

SceneEngine* g_pSceneEngine = nullptr;

SceneEngine::SceneEngine() = default;

SceneEngine::~SceneEngine() = default;

} // namespace GFX
