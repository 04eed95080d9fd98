#pragma once
// A ray against one game object, as picking and collision ask it: the
// object's box first, then its walk surfaces (precise) or its collision
// shapes. The shape searches work in the object's local frame.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/World/geRayPrimitives.h"

namespace TOK {

class Entity;
class GameObject;

// On a box hit the hit is written, the candidate in world units truncated,
// even when a precise search then answers false; a miss leaves it alone.
bool IntersectRayWithObject(GameObject& object, const BAS::Point& start, const BAS::Point& direction,
                            BAS::Point& hit, bool bPrecise);

// Each keeps the shape hit nearest to the local start.
bool IntersectRayCollisionSpheres(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                  const BAS::Vector3f& direction, BAS::Vector3f& hit);
bool IntersectRayCollisionBoxes(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                const BAS::Vector3f& direction, BAS::Vector3f& hit);
// Collision surfaces fall back on the blockpass ones when a state has none.
bool IntersectRaySurfaceTriangles(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                  const BAS::Vector3f& direction, BAS::Vector3f& hit, int32_t iKind);

} // namespace TOK
