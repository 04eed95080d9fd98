#pragma once
// One 32-bit hash per surface kind of a state, so that a change of state
// compares twenty numbers instead of surface lists. Reordering the surfaces
// of a kind, or the corners of a triangle, leaves the hash as it was.
#include <cstdint>
#include <vector>

#include "TOK/World/geEntityPersist.h"
#include "TOK/World/geSurfaceKind.h"

namespace TOK {

// Surfaces with fewer than three points add nothing; longer ones add their
// first three. A kind without triangles hashes to 0.
void ComputeSurfaceHashes(const std::vector<EntityPersist::SurfDesc>& surfaces, uint32_t (&hashes)[kSurfaceKindCount]);

} // namespace TOK
