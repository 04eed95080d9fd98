#pragma once
// The object services of subsystems built after the object core: object
// surfaces, attachments, object groups and the sound listener. Each fills
// its entries when it is there; an empty entry is a service that does not
// exist yet, and the object core skips the call.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

class GameObject;

// Every surface kind, for clearing and applying an object's surfaces.
inline constexpr uint32_t kAllSurfaceKinds = 0xFFFFFFFF;

// Takes the object out of its group ring (see geObjectGroups.cpp).
void RemoveObjectFromGroup(GameObject& object);

// Moves the children after the object's stored placement was set; the angle
// in minutes as the setter was given it.
void UpdateAttaches(GameObject& object, int32_t t, const BAS::Point& pt, int32_t iAngle, const BAS::Point& axis);

struct ObjectHooks {
    // Surfaces: drop the object's entry from the surface cache, take its
    // surfaces out of the terrain, stamp them in.
    void (*pfnEraseSurfaceCache)(GameObject& object) = nullptr;
    void (*pfnClearSurfaces)(GameObject& object, uint32_t uKinds) = nullptr;
    void (*pfnApplySurfaces)(GameObject& object, uint32_t uKinds) = nullptr;
    // Attachments: move the children along.
    void (*pfnUpdateAttaches)(GameObject& object, int32_t t, const BAS::Point& pt, int32_t iAngle,
                              const BAS::Point& axis) = &UpdateAttaches;
    // Groups.
    void (*pfnRemoveFromGroup)(GameObject& object) = &RemoveObjectFromGroup;
    // Listener: channels that play for the object forget it.
    void (*pfnForgetObjectSounds)(GameObject& object) = nullptr;
};

extern ObjectHooks g_objectHooks;

} // namespace TOK
