#pragma once
// Surface kinds: the twenty lists of triangles an entity state keeps. Ten
// kinds have names that entity files select; the other slots are unnamed and
// no file can reach them. A kind's bit is 1 << kind.
#include <cstdint>

#include "BAS/Core/crStringKey.h"

namespace TOK {

enum SurfaceKind : int32_t {
    skTerrain = 0,
    skBridgeArc = 1,
    skBridgeColumn = 2,
    skCollision = 3,
    skClearRoad = 4,
    skHeight = 5,
    skGate = 6,
    skService = 7,
    skBlockPass = 9,
    skWalk = 10,
};

inline constexpr int32_t kSurfaceKindCount = 20;

// The interned name of a slot (0 to 19); the empty key for unnamed slots.
BAS::StringKey SurfaceKindName(int32_t iIndex);
// The first slot whose name equals the text without regard to ASCII case.
bool FindSurfaceKind(const char* szName, int32_t& iIndex);

} // namespace TOK
