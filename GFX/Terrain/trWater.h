#pragma once
// The map's water as the frame and game render objects read it: the bump
// animation's frames, the water textures with their cross-fade, and the
// water height the reflection view mirrors.
#include <array>
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

class Shader;
struct MapRenderData;
struct RenderView;

inline constexpr int32_t kMaxWaterBumpFrames = 70;
// Texture ids; the slots past the frames registered stay -1.
using WaterBumpFrames = std::array<int32_t, kMaxWaterBumpFrames>;

// gfx.WaterAnimFrames held to 1 .. 70.
int32_t WaterBumpFrameCount();
// The frame shown at t of a cycle of the duration: frame 0 when the
// duration is not positive, and a time before 0 counts back from a cycle's end.
int32_t WaterBumpFrameIndex(int32_t t, int32_t iDurationMs, int32_t nFrames);
// The texture id of the frame at t under the current variables.
int32_t GetWaterBumpFrame(const WaterBumpFrames& frames, int32_t t);
// Registers the frames of gfx.WaterFilename and starts loading them.
void LoadWaterAnimFrames(WaterBumpFrames& frames);

// The clock of the bump animation: game time with gfx.WindGameTime, else animation time.
int32_t WaterAnimClock();

// The current and the previous water texture and the current one's weight
// (0 to 1 while a fade runs; without one both are the current and the weight 0).
void GetWaterTextures(const MapRenderData& data, IDirect3DBaseTexture9*& pCurrent, IDirect3DBaseTexture9*& pPrevious,
                      float& fFactor);

// A water-reflecting game object's maps on its shader: "WaterRefl" and
// "WaterRefl2" the current and previous water textures, "WaterBlendFactor"
// the weight between them, "WaterBump" the bump frame at the clock (ms).
// Without map render data nothing is set.
void SetObjectWaterMaps(Shader& shader, int32_t iWaterClock);

// The level of the nearest drawn single patch with water, in metres (0 when
// none), stored as the map's reflection water height.
float PickReflectionWaterLevel(MapRenderData& data, const RenderView& view);

} // namespace GFX
