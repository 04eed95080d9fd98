#pragma once
// Generation of navigation mesh 0 from the realm's terrain: the map cut into
// the 16 by 16 bucket rectangles, less every terrain vertex square under
// water and, when the realm asks for it, every steep terrain triangle grown
// by the agent's radius. The result is the base set, copied into the current
// set that obstacles later change.
#include <functional>

#include "TOK/Path/pfNavMesh.h"

namespace TOK {

class IPathfindRealm;
class Terrain;

inline constexpr int32_t kWaterBatch = 256;
inline constexpr float kSteepCell = 400.0f;
inline constexpr int32_t kSteepness = 2;

using TrianglePredicate = std::function<bool(const NavPolygon&, int32_t)>;

// Empties mesh 0 and builds it again for the realm.
void GenerateRealmNavMeshes(IPathfindRealm& realm, bool bSubtractSlope);
void GenerateNavMesh(NavMesh& mesh, IPathfindRealm& realm, bool bSubtractSlope);
// The terrain triangles (kind -3) of the 400-unit cells under the box, widened
// by margin cells, that the predicate (called with the steepness 2) accepts.
void CollectTerrainTriangles(const NavBounds& box, int32_t iMargin, const Terrain& terrain,
                             const TrianglePredicate& predicate, NavPolygonList& out);
// Some two corners more than 150 · p apart in height.
bool IsSteepTriangle(const NavPolygon& triangle, int32_t p);
// Takes every convex obstacle out of the base buckets it meets.
void SubtractFromBaseBuckets(NavMesh& mesh, NavPolygonList& obstacles, bool bPrecise);
void SubtractSteepTerrain(NavMesh& mesh, const Terrain& terrain);

} // namespace TOK
