#pragma once
// A free place near a point: candidates on rings around it, R apart, the
// first ring at R and each next one 2R further out, until the rings pass
// the terrain's diagonal.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

// The first candidate on the terrain, not blocked, with no visible
// building within R; (0, 0) without z when there is none.
BAS::Point FindPlace(const BAS::Point& pt, int32_t iRadius);

} // namespace TOK
