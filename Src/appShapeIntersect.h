#pragma once
// Footprint against footprint: the two octagons must overlap before any
// polygon pair is tested. A solid polygon collides with every polygon of the
// other footprint, a soft one with the other's soft polygons only when asked.
#include <vector>

#include "Src/appSurfaceShape.h"

namespace TOK {
class Entity;
class GameObject;
}

bool AnyPolygonsIntersect(const std::vector<Polygon2D>& x, const std::vector<Polygon2D>& y);
bool ShapesIntersect(const SurfaceShape& a, const SurfaceShape& b, bool bSoft);
// Solid, soft against solid, solid against soft: the pairs every placement
// test counts.
bool ShapesBlock(const SurfaceShape& a, const SurfaceShape& b);

// One footprint over a group: the hull of the members' solid points, of
// their soft points and of their outlines, each grown by grow. Entries
// without an object are skipped.
SurfaceShape BuildCompositeShape(const std::vector<TOK::GameObject*>& objects, int32_t iGrow);
// The hull grown by grow and widened outward to terrain tile centres.
void RoundHullToTiles(Polygon2D& polygon, int32_t iGrow);
// Solid and soft become the outline.
void UseOutlineAsPolygons(SurfaceShape& shape);

OctagonBounds StateBlockpassBounds(const TOK::Entity& entity, int32_t iState);
OctagonBounds StateServiceBounds(const TOK::Entity& entity, int32_t iState);

// The members of others that the placed footprint meets, in list order.
std::vector<TOK::GameObject*> FindIntersections(TOK::GameObject& a, const std::vector<TOK::GameObject*>& others,
                                                bool bSoft);
std::vector<TOK::GameObject*> FindCompositeIntersections(const std::vector<TOK::GameObject*>& group,
                                                         const std::vector<TOK::GameObject*>& others, int32_t iGrow);
std::vector<TOK::GameObject*> FindCompositeSurfaceIntersections(const std::vector<TOK::GameObject*>& group,
                                                                const std::vector<TOK::GameObject*>& others,
                                                                int32_t iGrow);
bool PolygonsIntersect(Polygon2D a, Polygon2D b);
bool HullsIntersect(const Polygon2D& a, const Polygon2D& b);
// The largest difference between the blocking (and service) bounds of the
// given states of the given entities; 0 when they agree or none is valid.
int32_t CheckStateSurfaces(const std::vector<std::string>& names, const std::vector<int>& states, bool bService);
