#pragma once
// The transform of a spot relative to its object or bone, in metres: the
// turn about the spot's axis, its scale, then its position.
#include "TOK/World/geEntityPersist.h"

namespace TOK {

void BuildSpotMatrix(const EntityPersist::AttachDesc& attach, float (&matrix)[16]);

} // namespace TOK
