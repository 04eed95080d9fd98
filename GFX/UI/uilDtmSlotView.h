#pragma once
// The dynamic texture slots of one size drawn into the interface: a dark
// backing over the box, each slot's cell with its texture, its priority and
// its texture id under it.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace GFX {
class CDynamicTextureManager;
}

namespace GFX::UIL {

void DrawDtmSlots(CDynamicTextureManager& dtm, const BAS::Box& box, int32_t iSlotSize);

} // namespace GFX::UIL
