#pragma once
// An object's frame as rays see it: its turn, scale and drawn position as
// one matrix and that matrix's inverse, with the placement they were made
// from, so that a ray at an object that has not moved reuses them.
#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geGameObjectEx.h"

namespace TOK {

struct ObjectRayFrame {
    Orientation orientation;
    uint16_t nScale = 0;
    BAS::Point pos;
    D3DXMATRIX transform;
    D3DXMATRIX inverse;
    // False where the scale of 0 flattens the object away.
    bool bInvertible = false;
};

} // namespace TOK
