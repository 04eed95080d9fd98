#pragma once
// How high a building may stand: spots of five types mark the parts that
// must stay above the terrain, the surface or standing water, or below the
// terrain or the water. Each spot gives the object's z at which it would sit
// exactly on its ground, at the object's position and heading; attached
// objects count with their own spots.
#include <cstdint>

#include "Src/appSurfaceShape.h"

namespace TOK {
class GameObject;
}

enum class SpotGround { Terrain, Surface, Water };

// The number of spots of the type that counted, and in iValue the highest
// (or lowest) z they allow; iValue is set only when the count is not 0.
int32_t GetSpotGroundOffset(int32_t idSpotType, const ShapePlacement& placement, bool bHighest, SpotGround ground,
                            int32_t& iValue);

bool GetPlaceZMin(TOK::GameObject& object, int32_t& z);
bool GetPlaceZMax(TOK::GameObject& object, int32_t& z);
