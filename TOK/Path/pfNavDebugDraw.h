#pragma once
// The navigation debug view's drawing: the modes of the debug state drawn
// through the render engine's debug batches at the end of every scene
// drawing, world units times 0.01 to the renderer's metres.
#include <cstdint>
#include <vector>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

inline constexpr uint32_t kShadeSliverness = 1;
inline constexpr uint32_t kShadeNormal = 2;

// 0xAARRGGBB of the four bytes.
constexpr uint32_t DebugColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Fan triangles of every polygon into the open fill batch. Ground polygons
// (kind 0 or more) lie on the surface under each offset vertex, surfaces
// at their own heights, both raised by the offset's z; with a shading bit
// each polygon takes its colour from its sliverness or its normal.
void DrawPolygonList(NavPolygonList& list, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t uShading,
                     const NavPoint& offset);
// Every edge into the open line batch, heights as DrawPolygonList gives
// them; with bMarkVertices a square around each edge's start and a label
// with its end's pool index.
void DrawPolygonOutlines(const NavPolygonList& list, const NavPoint& offset, bool bMarkVertices);
// A line batch of its own: points 2k and 2k + 1 make segment k, 100 units
// above their heights; an odd last point is left out.
void DrawSegmentPairs(const std::vector<NavPoint>& points, uint32_t r, uint32_t b, uint32_t a);
// From each plane's centre 1000 units along its normal.
void DrawPolygonNormals(NavPolygonList& list);
// Fan triangles and edges of every polygon at the corners' stored
// coordinates, whatever the kind, into the open batch.
void FillPolygonList(const NavPolygonList& list);
void OutlinePolygonList(const NavPolygonList& list);
// A line batch of its own through the points in order, 100 units up with
// bLift; a point at height 0 stands a further 2000 units up.
void DrawPolyline(const std::vector<NavPoint>& points, uint32_t uColour, bool bLift);
// DrawPolygonList without shading and DrawPolygonOutlines, each in a batch
// of its own in the colour 0xAARRGGBB.
void FillPolygonListColoured(NavPolygonList& list, uint32_t uColour, const NavPoint& offset);
void OutlinePolygonListColoured(const NavPolygonList& list, uint32_t uColour, const NavPoint& offset,
                                bool bMarkVertices);

// Holds the game lock; keeps the statistics sender while "Enabled" is on.
void DrawNavigationDebug();

} // namespace TOK
