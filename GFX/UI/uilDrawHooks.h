#pragma once
// The minimap and video batches are drawn by their own subsystems, which set
// these entries when they start; an empty entry draws nothing.
#include "BAS/Core/crPoint.h"

namespace GFX {
class Shader;
class Video;
} // namespace GFX

namespace GFX::UIL {

struct UiDrawHooks {
    // The minimap's object layer, terrain and overlay into the screen box.
    void (*pfnDrawMinimap)(const BAS::Box& dest, const BAS::Box& clip) = nullptr;
    // The video's plane textures, made before the effect begins; false when
    // the video has nothing to show.
    bool (*pfnEnsureVideoTextures)(Video& video) = nullptr;
    // Sets the effect's three plane textures for pass 1.
    void (*pfnPrepareVideoDraw)(Video& video, Shader& shader) = nullptr;
};

UiDrawHooks& GetUiDrawHooks();

} // namespace GFX::UIL
