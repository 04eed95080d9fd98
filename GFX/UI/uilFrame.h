#pragma once
// The interface layer's life: started and stopped by the render engine, it
// takes its place in the frame's subsystem table and the device's lists of
// loss and reset callbacks.
namespace GFX::UIL {

// The text area's width within [W/8, 7W/8] of the UI texture's width W, the
// UI textures, the image atlas over them, the default drawing state, the
// effect, and the frame's entries.
void Init();
// Deletes the renderers, frees the images and every device object, and
// leaves the frame table and the device's lists.
void Shutdown();

// Drops the vertex buffer, the drawn texture and the images (the list and
// the atlas); the next draw places and builds everything again.
void OnDeviceLost();
// The drawn texture again, filled whole by the next upload; the layer is
// rebuilt too, as its image commands named images the loss dropped.
bool OnDeviceRestored();

} // namespace GFX::UIL
