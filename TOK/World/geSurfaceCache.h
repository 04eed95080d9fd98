#pragma once
// World surface triangles of placed objects, per object and kind, as they
// were when they were stamped: clearing reads them back, so an object whose
// drawn pose has moved on since still takes out what it put in. Keyed by
// handle; objects without one are never cached. Under the game lock.
#include <cstdint>
#include <vector>

#include "TOK/World/geEntity.h"

namespace TOK {

class GameObject;

// True and the list replaced by a copy when the object and kind are there.
bool FindCachedSurfaces(const GameObject& object, int32_t iKind, std::vector<SurfaceTriangle>& triangles);
// Keeps a copy unless the object already has that kind.
void StoreCachedSurfaces(const GameObject& object, int32_t iKind, const std::vector<SurfaceTriangle>& triangles);
// Every kind of the object.
void DropCachedSurfaces(GameObject& object);
// Empties the whole cache (tests).
void ResetSurfaceCache();

} // namespace TOK
