#pragma once
// The size and quality of the navigation mesh the debug view shows, as one
// block of text: polygons, pool vertices, how sliver-like the polygons are
// on average, and the obstacle collections.
#include <cstdint>
#include <string>

#include "BAS/Core/crStatsSender.h"
#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

class GeometricPFStatsSender : public BAS::StatsSender {
public:
    static constexpr int32_t kOrder = 1300;

    GeometricPFStatsSender() : BAS::StatsSender(kOrder) {}

    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;
};

// One Newton step from the bit-level estimate of 1 / sqrt(x); the
// statistics have always shown this approximation.
float ApproxInverseSqrt(float x);

// Perimeter over the square root of the area, less 3.55 (a square gives
// about 0.45); 50 for a polygon without area.
float PolygonSliverness(const NavPolygon& polygon);

} // namespace TOK
