#pragma once
// A realm's lighting and atmosphere, evaluated once a frame at the scene
// time and written into the render context, the camera's projection and
// the clear colour; and the defaults a new realm's scene starts from.
#include <cstdint>

#include "TOK/World/geSceneParams.h"

namespace GFX {

class RenderContext;
class RenderDevice;
struct CameraParams;
class TerrainRenderer;

// The scene values of the renderer's engine variables.
TOK::RendererSceneValues SceneDefaultsFromVariables();

// What one frame's application writes to and reads besides the scene.
struct SceneFrameTargets {
    RenderContext& context;
    RenderDevice* pDevice = nullptr;
    CameraParams* pCamera = nullptr;
    // The back buffer's size; a zero keeps the camera's last aspect.
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    // The session's animation time in ms, which the shaders' time cycles with.
    int32_t iAnimTime = 0;
    // The loaded map's terrain renderer, whose water follows the sky.
    TerrainRenderer* pTerrain = nullptr;
};

// Answers whether the height fog changed since the context last had it.
bool ApplySceneParameters(TOK::SceneParams& scene, int32_t t, SceneFrameTargets& targets);

} // namespace GFX
