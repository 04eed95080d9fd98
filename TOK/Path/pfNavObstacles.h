#pragma once
// Obstacles cut out of the current set of mesh 0, which the base set
// restores. Ground polygons lose what lies under an obstacle; surface
// polygons are split where an obstacle passes through them and lose what lies
// in their own plane. Every changed bucket is merged back into convex pieces.
#include <vector>

#include "TOK/Path/pfNavMesh.h"

namespace TOK {

class Terrain;

// Takes the obstacle polygons out of the current buckets (only those listed
// when bOnlyListed), appending the pieces taken to the impassable list; with
// bApplyRecords the mesh's obstacle records are applied again to each bucket.
void ApplyObstaclePolygons(NavMesh& mesh, const NavPolygonList& obstacles, const std::vector<int32_t>* pBuckets,
                           bool bOnlyListed, bool bApplyRecords);
// The global obstacle list, then the mesh's own records.
void ApplyAllObstacles(NavMesh& mesh);
// The convex outline where the record meets the terrain triangles; false
// with fewer than three points.
bool ObstacleFootprint(NavObstacle& record, NavPolygonList& triangles, bool bFlatten, NavPolygon& footprint);
// Current set = base set, impassable list emptied.
void RestoreBaseMesh();

} // namespace TOK
