#pragma once
// The obstacle model of unit movement, in the horizontal plane: blockpass
// triangles of nearby objects and circles of the units around, a clearance
// test, and sweeps that cut a circle's straight move short at an obstacle
// and give the direction to slide along.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/Path/pfNavPoint.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geMapEnum.h"

struct lua_State;

namespace TOK {

class IMapArea;

struct ObstacleTriangle {
    NavPoint a, b, c;
    GameObject* pOwner = nullptr;
};

struct ObstacleCircle {
    float x = 0, y = 0, radius = 0;
    GameObject* pOwner = nullptr;
};

// Degenerate triangles contain nothing; edges count as inside.
bool PointInTriangle2D(const NavPoint& p, const NavPoint& a, const NavPoint& b, const NavPoint& c);
// Truncated and widened by one on every side; no heights.
BAS::Box TriangleBounds2D(const NavPoint& a, const NavPoint& b, const NavPoint& c);
// On true q2 becomes the crossing; both parameters may overshoot by 0.001.
bool SegmentsIntersect2D(const NavPoint& p1, const NavPoint& p2, const NavPoint& q1, NavPoint& q2);

// A circle exactly touching an obstacle is clear.
bool IsCircleClearOfObstacles(const NavPoint& p, float fRadius, const std::vector<ObstacleTriangle>& triangles,
                              const std::vector<ObstacleCircle>& circles);

// Each shortens the move p0-p1 on a hit and gives the direction to slide
// along; without a hit nothing is written.
bool SweepCircleVsSegment(const NavPoint& w0, const NavPoint& w1, const NavPoint& p0, NavPoint& p1, float fRadius,
                          NavPoint& direction);
bool SweepCircleVsSegmentEnd(const NavPoint& p0, NavPoint& p1, float fRadius, const NavPoint& v,
                             NavPoint& direction);
// Only where the move ends counts: a move through the obstacle is no hit.
bool SweepCircleVsCircle(const NavPoint& p0, NavPoint& p1, const NavPoint& centre, float fRadius,
                         float fObstacleRadius, NavPoint& direction);

// Collects the obstacles of the objects in the area: blockpass triangles
// within the height band, and circles of the units of a class, which a
// script function on the predicate state's stack top may veto.
class EnumCollectObstacles : public IMapEnum {
public:
    EnumCollectObstacles(const IMapArea& area, std::vector<ObstacleTriangle>& triangles, const BAS::Point& exclude,
                         std::vector<ObstacleCircle>& circles, bool bUseUnitClass, BAS::StringKey unitClass,
                         lua_State* pPredicateState);
    int OnObject(GameObject& object) override;
    uint32_t GetRequiredFlags() override { return 0; }
    uint32_t GetAnyFlags() override { return kAnyEnumFlags; }

private:
    void CollectTriangles(GameObject& object, const Entity& entity);
    bool GivesCircle(GameObject& object);

    const IMapArea& m_area;
    std::vector<ObstacleTriangle>& m_triangles;
    std::vector<ObstacleCircle>& m_circles;
    BAS::Point m_exclude;
    BAS::StringKey m_unitClass;
    lua_State* m_pPredicateState;
};

} // namespace TOK
