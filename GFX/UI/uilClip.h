#pragma once
// CPU clipping of interface geometry against each command's own clip box, so
// that no scissor state changes between commands.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const FloatPoint&) const = default;
};

// One axis of a rectangle, p0..p1 against min..max; the texture coordinates
// t0..t1 move in proportion to the cut with 13 fractional bits. False when
// the span lies wholly outside.
bool ClipSpan(int32_t iMin, int32_t& p0, int32_t& p1, int32_t& t0, int32_t& t1, int32_t iMax);

enum OutCode : uint32_t { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
// Points on the edges, max included, are inside.
uint32_t ComputeOutCode(float fX, float fY, const BAS::Box& box);

// Cohen-Sutherland; the end points may come back swapped.
bool ClipLine(const BAS::Box& clip, const BAS::Point& p0, const BAS::Point& p1, FloatPoint& out0, FloatPoint& out1);

// Sutherland-Hodgman against a·x + b·y + c >= 0; pOut has room for n + 1
// points. Returns the output count.
int ClipPolygon(const FloatPoint* pIn, int n, float a, float b, float c, FloatPoint* pOut);

} // namespace GFX::UIL
