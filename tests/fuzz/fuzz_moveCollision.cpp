// Moves among obstacles drawn from the bytes: a few triangles and circles
// around the origin, then moves of any radius and length, sliding or not.
// Every end must be finite and within reach of its start: the sweep stops
// the move at most a contact's width beyond its end, and a slide adds at
// most twice the move.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TOK/Path/pfMoveCollision.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

using TOK::NavPoint;

float Coordinate(FuzzBytes& in) { return float(int32_t(in.Next() << 8 | in.Next()) - 32768) / 16.0f; }

NavPoint Point(FuzzBytes& in)
{
    const float x = Coordinate(in);
    return {x, Coordinate(in), 0.0f};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in{data, size};
    std::vector<TOK::ObstacleTriangle> triangles(in.Next() % 8);
    for (TOK::ObstacleTriangle& t : triangles) {
        t.a = Point(in);
        t.b = Point(in);
        t.c = Point(in);
    }
    std::vector<TOK::ObstacleCircle> circles(in.Next() % 8);
    float fLargest = 0;
    for (TOK::ObstacleCircle& c : circles) {
        const NavPoint centre = Point(in);
        c = {centre.x, centre.y, float(in.Next()), nullptr};
        fLargest = std::max(fLargest, c.radius);
    }
    while (in.n) {
        const NavPoint start = Point(in), delta = Point(in);
        const float fRadius = float(in.Next());
        const bool bSlide = in.Next() & 1;
        std::vector<TOK::ObstacleCircle> shrunk = circles;
        TOK::ShrinkOverlappingCircles(shrunk, start, fRadius);
        const TOK::CollideResult moved = TOK::CollideMove(start, delta, fRadius, bSlide, triangles, shrunk);
        if (!std::isfinite(moved.end.x) || !std::isfinite(moved.end.y)) __builtin_trap();
        const float fReach = 3 * (TOK::Length2D(delta) + 2 * (fRadius + fLargest)) + 2;
        if (TOK::Length2D(moved.end - start) > fReach) __builtin_trap();
        if (moved.hit.iTriangle >= int(triangles.size()) || moved.hit.iCircle >= int(circles.size())) __builtin_trap();
    }
    return 0;
}
