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

} // namespace GrannyCounters
