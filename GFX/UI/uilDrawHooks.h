#pragma once
// The minimap batches are drawn by the minimap, which sets this entry when it
// starts; an empty entry draws nothing.
#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

struct UiDrawHooks {
    // The minimap's object layer, terrain and overlay into the screen box.
    void (*pfnDrawMinimap)(const BAS::Box& dest, const BAS::Box& clip) = nullptr;
};

UiDrawHooks& GetUiDrawHooks();

} // namespace GFX::UIL
