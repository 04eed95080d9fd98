#pragma once
// How far up one column of the view the ground stays both seen and within
// the shadow range: rays from the camera between the column's bottom and top
// directions, three coarse steps, then halving the first failed step. A hit
// counts when it lies within the range in the ground plane; height is not
// measured.
#include <cstdint>
#include <vector>

#include "BAS/Core/crMath.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

using GroundRayCast = bool (*)(const TOK::Terrain&, const BAS::Vector3f&, const BAS::Vector3f&, BAS::Vector3f&);

struct ShadowRayContext {
    const TOK::Terrain* pTerrain = nullptr;
    // World units; every ray starts here.
    BAS::Vector3f origin;
    // World units squared.
    float fRangeSquared = 0.0f;
    // One more for every ray cast.
    int32_t iRayCount = 0;
    // Hits of the extra rays, metres.
    std::vector<D3DXVECTOR3>* pExtraPoints = nullptr;
    // Tests script the ground through it.
    GroundRayCast pfnCast = &TOK::Terrain::IntersectRay;
};

// False, the outs untouched, when the ray along the bottom direction misses;
// else near is its hit and far the farthest accepted hit up the column, both
// in metres. With bExtraPoints, three rays between the bottom and the far
// hit add their hits (untested for range) to the context's extra points.
bool FindShadowFootprintOnTerrain(ShadowRayContext& context, D3DXVECTOR3& nearHit, const BAS::Vector3f& bottom,
                                  const BAS::Vector3f& top, D3DXVECTOR3& farHit, bool bExtraPoints);

} // namespace GFX
