#pragma once
// The minimap's entries, set by the minimap when it starts: its batches are
// drawn by it and its marks gathered by it; empty entries do nothing.
#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

struct UiDrawHooks {
    // The minimap's object layer, terrain and overlay into the screen box.
    void (*pfnDrawMinimap)(const BAS::Box& dest, const BAS::Box& clip) = nullptr;
    // Once a frame: whether marks are due, and the world box they are due in.
    bool (*pfnMinimapNeedsUpdate)(BAS::Box& box) = nullptr;
    // Under the game lock and the UI lock.
    void (*pfnCollectMinimapMarks)(const BAS::Box& box) = nullptr;
};

UiDrawHooks& GetUiDrawHooks();

} // namespace GFX::UIL
