#pragma once
// Overlays of what the game logic sees on the objects as they are queued:
// pass-blocking surfaces, bounding spheres and boxes at once, collision
// volumes as requests the main pass draws after the scene, so they show
// over the finished image. Engine variables switch them.
#include <cstddef>
#include <cstdint>

namespace GFX {

class IRenderObj;

// Called for every object going into a main queue; none is installed.
using SubmitCallback = void (*)(IRenderObj& object, uint32_t uSubmitFlags);
SubmitCallback GetSubmitCallback();

// Around the main-queue submission of one object.
void DrawObjectDebugBeforeSubmit(IRenderObj& object);
void DrawObjectDebugAfterSubmit(IRenderObj& object, uint32_t uObjectFlags);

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
