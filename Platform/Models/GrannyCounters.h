#pragma once
// What the statistics report, counted as the runtime works.
#include <cstddef>

#include "Platform/Models/GrannyTypes.h"

namespace GrannyCounters {

void Allocated(size_t bytes);
void Freed(size_t bytes);
void Instantiated(const granny_model* pModel, size_t bones);
void Uninstantiated(const granny_model* pModel, size_t bones);
void Sampled(double seconds);
// Back to the counts of a new process, for tests; nothing the runtime made may still live.
void Reset();

} // namespace GrannyCounters
