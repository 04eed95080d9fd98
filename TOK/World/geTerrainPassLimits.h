#pragma once
// The walkability limits of the passability update, taken once per process
// from const.MaxPassableTerrainSlope and const.MaxPassableWaterDepth at the
// first update; later changes of the variables have no effect.
#include <cstdint>

namespace TOK {

struct PassabilityLimits {
    // Largest walkable height step over one 200-unit tile.
    int32_t iSlopeLimit;
    int32_t iWaterDepth;
};

// Answers the two variables' current values: slope in whole degrees, depth in
// height units.
using PassabilityVariablesReader = void (*)(int32_t& iSlopeDegrees, int32_t& iWaterDepth);

// The engine variables themselves; the reader until one is set. Without a
// reader both read as 0.
void ReadPassabilityVariables(int32_t& iSlopeDegrees, int32_t& iWaterDepth);
void SetPassabilityVariablesReader(PassabilityVariablesReader pfnReader);
const PassabilityLimits& GetPassabilityLimits();
// Lets the next update take the limits again.
void ResetPassabilityLimits();

} // namespace TOK
