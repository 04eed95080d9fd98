#pragma once
// The footprint of a building as the construction scripts see it: convex
// polygons in the ground plane, solid ones that block and soft ones (service
// areas, entrance lanes) that block only solid ones unless asked, an outline
// of everything the entity can occupy, and an octagon of two boxes (one in
// the frame turned by 45 degrees) for quick rejection. Integers throughout,
// wrapping where they overflow: the answers decide where buildings stand in
// saved games, so every machine must give the same.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaVar.h"

using BAS::Polygon2D;

extern TOK::LuaInt g_varRoadWidth;         // depth of a terrain decal's service rectangle
extern TOK::LuaInt g_varEdgeSnapDistance;  // its square is the slide penalty of edge snaps
extern TOK::LuaInt g_varPlaceBorder;       // half of it grows solid and shrinks soft areas

// Cells covered, in x and y and in the frame u = x + y (stored as x),
// v = x - y (stored as y); empty when box is.
struct OctagonBounds {
    BAS::Box box;
    BAS::Box rbox;

    bool IsEmpty() const { return box.IsEmpty(); }
    static OctagonBounds FromPoint(const BAS::Point& p);
    static OctagonBounds FromBox(const BAS::Box& b);
    static OctagonBounds Translate(const OctagonBounds& bounds, const BAS::Point& p);
    void Intersect(const OctagonBounds& other);
    void Add(const OctagonBounds& other);
    // Both pairs of boxes overlap strictly; touching ones do not.
    bool Overlaps(const OctagonBounds& other) const;
};

struct SurfaceShape {
    OctagonBounds bounds;
    std::vector<Polygon2D> solid;
    std::vector<Polygon2D> soft;
    Polygon2D outline;
};

// One object as the footprint functions see it: the entity whose footprint
// applies and the stored (not the drawn) heading, axis and scale.
struct ShapePlacement {
    std::string name;
    BAS::Point pos;
    int32_t angle = 0;  // whole degrees 0..359
    BAS::Point axis{0, 0, 4096};
    int32_t scale = 100;  // percent
};

// 0..359, or 360 for negative multiples of 360, which every use reads as 0.
int32_t NormalizeDegrees(int32_t d);

// Makes any point list a usable convex polygon: repeated points go, and
// fewer than three points become a small or thin triangle where they are.
void CleanPolygon(Polygon2D& polygon);
Polygon2D PolygonFromBox(const BAS::Box& box);
OctagonBounds BoundsOfPolygon(const Polygon2D& polygon);
OctagonBounds ShapeBounds(const SurfaceShape& shape, bool bWithSoft);

void ScalePolygon(Polygon2D& polygon, int32_t iPercent);
void RotatePolygon(Polygon2D& polygon, int32_t iDegrees, const BAS::Point& axis);
// z is added only where both the point and p have one.
void TranslatePolygon(Polygon2D& polygon, const BAS::Point& p);
// Scales, turns and moves every polygon and the outline, and bounds the
// solid and soft polygons as ShapeBounds(shape, true) does.
void TransformShape(SurfaceShape& shape, const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis,
                    int32_t iPercent);
// The same from local into placed (which may be local itself), reusing the
// storage placed has.
void PlaceShape(const SurfaceShape& local, const BAS::Point& pos, int32_t iDegrees, const BAS::Point& axis,
                int32_t iPercent, SurfaceShape& placed);

// The convex hull moved outward by the distance (inward when negative). The
// distance is clamped to where its square fits in 32 bits.
Polygon2D InflateHull(const Polygon2D& hull, int32_t iDistance);
// The convex hull of the points; empty for fewer than three.
Polygon2D HullOf(const Polygon2D& points);
