#pragma once
// Overlays of what the game logic sees on the objects as they are queued:
// pass-blocking surfaces, bounding spheres and boxes at once, collision
// volumes as requests the main pass draws after the scene, so they show
// over the finished image. Engine variables switch them.
#include <cstddef>
#include <cstdint>

#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/World/geObjectFlags.h"

namespace GFX {

class IRenderObj;

// Called for every object going into a main queue; none is installed.
using SubmitCallback = void (*)(IRenderObj& object, uint32_t uSubmitFlags);
inline SubmitCallback GetSubmitCallback() { return nullptr; }

// The overlays drawn once the switches below are seen on.
void DrawBlockPassOverlay(IRenderObj& object);
void DrawSubmittedObjectOverlays(IRenderObj& object, uint32_t uObjectFlags);

// Around the main-queue submission of one object. The switches are tested
// inline: in play they are off, and every drawn object passes here.
inline void DrawObjectDebugBeforeSubmit(IRenderObj& object)
{
    if (g_varShowBlockPass.Get()) DrawBlockPassOverlay(object);
}
inline void DrawObjectDebugAfterSubmit(IRenderObj& object, uint32_t uObjectFlags)
{
    // Collision volumes are drawn for selected objects only.
    if ((uObjectFlags & TOK::gofEditorSelection) || g_varRenderBSpheres.Get() || g_varRenderOBBs.Get())
        DrawSubmittedObjectOverlays(object, uObjectFlags);
}

// Opaque red-ish per object, from its creation number.
uint32_t GetObjectHashColour(const IRenderObj& object);

void AddCollisionVolumeRequest(IRenderObj& object);
void DrawCollisionVolumes(IRenderObj& object);
// Every request in order, then none is left.
void DrawDebugRequests();
size_t GetDebugRequestCount();
// Requests for an object about to go.
void ForgetDebugRequests(const IRenderObj& object);

} // namespace GFX
