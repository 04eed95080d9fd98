#pragma once
// The three-line graph of one resource's history in a screen rectangle:
// held amount, production and consumption, the most recent sample at the
// left edge, each smoothed over 17 samples and scaled to a round maximum.
#include <cstdint>

namespace TOK {

class IResourceLog;

// Queues the lines through the render engine; returns the value the top
// edge stands for.
int32_t DrawResourceLogGraph(IResourceLog& log, int32_t iResource, int32_t iTime, int32_t iLeft, int32_t iTop,
                             int32_t iRight, int32_t iBottom);

} // namespace TOK
