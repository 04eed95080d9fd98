#pragma once
// The debug view's test harnesses: the movement queries run with the
// script-set parameters, and the polygon operations run on fixed polygons,
// all drawn into the scene. Their corners enter the shared vertex pool, where
// the weld finds them again on the next frame.
#include "BAS/Core/crPoint.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavMesh.h"

namespace TOK {

// The sliding query (variant 0) or the sweeping one from the start, snapped
// onto the snap point within 3 units, with the step and the nearby polygon
// the parameters name highlighted.
void DrawPathHarness(const NavDebugParams& params);
// The obstacle footprints of the mesh near the cursor's ground point, then
// a fixed split, merge and the border walls of the merge.
void DrawWingsTest(NavMesh& mesh, const BAS::Point& cursor);
// Eighteen fixed subtractions side by side.
void DrawSubtractionTests();
// Tilting, crossing, projecting, splitting by a plane and cutting to a box.
void DrawPolygonTests3D();

// Corners 1 to 5 and corners 5 round to 1 of a ring (5, 6, 0, 1 of seven),
// each piece of its kind; nothing for a ring without a corner 5.
void SplitPolygonAtDiagonal(const NavPolygon& ring, NavPolygonList& out);

} // namespace TOK
