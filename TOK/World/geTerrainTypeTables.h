#pragma once
// The process-wide tables behind the terrain type queries, shared by the
// queries and the loader.
#include <cstdint>
#include <vector>

#include "TOK/World/geTerrainTypes.h"

namespace TOK {

struct CloudsShadow {
    float tiles = 4.0f;
    std::string texture;
    float speedX = 0.0f;
    float speedY = 0.0f;
};

struct TerrainTypeTables {
    std::vector<TerrainType> types;
    // Record index shown for each type index.
    std::vector<int32_t> remap;
    std::vector<uint8_t> changed;
    // n x n: the transition between records a and b at b * n + a, -1 for none.
    std::vector<int32_t> transitions;
    CloudsShadow cloudsShadow;
};

TerrainTypeTables& GetTerrainTypeTables();

} // namespace TOK
