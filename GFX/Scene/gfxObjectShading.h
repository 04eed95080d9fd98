#pragma once
// The per-object values a game render object hands its shaders that come
// from the world around it: height fog from the water levels of the patches
// it stands in, and how the slope under it is lit against flat ground.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct PatchWaterLevels;

// Metres, as the scene gives them.
struct HeightFogRange {
    float fStart = 0.0f, fEnd = 0.0f, fDensity = 0.0f;
};

// The object at p (world units) with its world-sphere radius in units and
// metres; a radius under the threshold (metres) tests only the patch under
// p. False, and no value, when it is not in fog.
bool ComputeObjectHeightFog(const PatchWaterLevels& water, const BAS::Point& p, int32_t iRadius, float fRadiusMetres,
                            float fThreshold, const HeightFogRange& range, float (&afFog)[4]);

// max(0, n . l) / l.z with l towards the sun; 0 while the sun is not above
// the horizon, as the slope then gets no light either.
float ComputeTerrainShading(const D3DXVECTOR3& normal, const D3DXVECTOR3& sunDirection);

} // namespace GFX
