#pragma once
// The collision polygons the movement queries test against: the current
// realm's terrain cut into eight triangles a 400-unit cell, floors where it
// is walkable and walls where it is steep, walls hanging 2000 units below the
// edges of walkable triangles that border steep ones, and the obstacles.
#include "TOK/Path/pfNavMesh.h"

namespace TOK {

// Collision polygon kinds; floors stop a movement that crosses them, walls
// one that comes within reach of them.
inline constexpr int32_t kCollisionObstacleWall = 1;
inline constexpr int32_t kCollisionTerrainWall = 2;
inline constexpr int32_t kCollisionObstacleFloor = 3;
inline constexpr int32_t kCollisionTerrainFloor = 4;
inline constexpr float kWallReach = 600.0f;
// A little more than the reach, so that everything within it is gathered.
inline constexpr float kGatherMargin = 603.0f;

inline bool IsCollisionFloor(int32_t iKind) { return iKind == kCollisionObstacleFloor || iKind == kCollisionTerrainFloor; }
inline bool IsCollisionWall(int32_t iKind) { return iKind == kCollisionObstacleWall || iKind == kCollisionTerrainWall; }
// Overlap in x, y and z, edges included.
inline bool Meets3D(const NavBounds& a, const NavBounds& b)
{
    return a.Meets2D(b) && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// Empties out, then appends the terrain triangles and hanging walls that meet
// the box: in x and y only when flat, else in x, y and z. Nothing without a
// current realm.
void GatherCollisionPolygons(const NavBounds& box, NavPolygonList& out, bool bFlat);
// The terrain around the box of a and b grown by the gather margin in x and
// y, then the global obstacles (floors) and the mesh's obstacle records
// (walls) that meet that box in x and y.
void GatherAlongMovement(const NavPoint& a, const NavPoint& b, NavMesh& mesh, NavPolygonList& out, bool bFlat);

} // namespace TOK
