#pragma once
// An object's frame as rays see it: its turn, scale and drawn position as
// one matrix and that matrix's inverse, with the placement they were made
// from, so that a ray at an object that has not moved reuses them; and the
// render object's box, so that an unchanged one is not asked again.
#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geRayPrimitives.h"
#include "TOK/World/geRenderObj.h"

namespace TOK {

struct ObjectRayFrame {
    Orientation orientation;
    uint16_t nScale = 0;
    BAS::Point pos;
    D3DXMATRIX transform;
    D3DXMATRIX inverse;
    // kNone where the scale of 0 flattens the object away. kAffine where the
    // inverse's last column is 0, 0, 0, 1: a start, its coordinates being
    // finite, then comes out with w exactly 1, which divides nothing.
    enum class Inverse : uint8_t { kNone, kAffine, kProjective } inverseKind = Inverse::kNone;
    // False until the matrices are first made.
    bool bPlaced = false;

    // The render object's last answer for its box, kept while neither the
    // render object nor the count of box changes has moved.
    const IRenderObj* pBoxSource = nullptr;
    uint64_t nBoxChanges = 0;
    bool bRenderBox = false;
    FloatBox renderBox;
};

} // namespace TOK
