#pragma once
// A circle moving in small steps among obstacle triangles and circles: the
// move stops at the first obstacle it meets and may slide along it. Only x
// and y take part; every point here has z 0.
#include <vector>

#include "BAS/Core/crPoint.h"
#include "TOK/World/geObstacles.h"

namespace TOK {

// Circles that already overlap the one of radius r around p shrink until
// they no longer do, so a mover standing inside one can leave it.
void ShrinkOverlappingCircles(std::vector<ObstacleCircle>& circles, const NavPoint& p, float r);

// The index of the obstacle a sweep stopped at, -1 for none of its kind.
struct ObstacleHit {
    int iTriangle = -1;
    int iCircle = -1;
};

// Shortens s-e to the last obstacle met; on a hit the tangent is the
// direction to slide along. The last obstacle that hit decides.
bool SweepAgainstObstacles(const NavPoint& s, float r, NavPoint& e, NavPoint& tangent, ObstacleHit& hit,
                           const std::vector<ObstacleTriangle>& triangles, const std::vector<ObstacleCircle>& circles);

// The farthest of the spots at s-e's length, then every 500 units nearer
// s, whose circle lies in the world box and is clear; else the nearest.
NavPoint FindClearPointAlongLine(const NavPoint& s, const NavPoint& e, float r, const BAS::Box& world,
                                 const std::vector<ObstacleTriangle>& triangles,
                                 const std::vector<ObstacleCircle>& circles);

struct CollideResult {
    NavPoint end;
    ObstacleHit hit;
};

// The move of a circle from s by delta, stopped at the first obstacle and,
// with bSlide, slid along it for what is left of the move.
CollideResult CollideMove(const NavPoint& s, const NavPoint& delta, float r, bool bSlide,
                          const std::vector<ObstacleTriangle>& triangles, const std::vector<ObstacleCircle>& circles);

} // namespace TOK
