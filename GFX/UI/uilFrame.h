#pragma once
// The interface layer's life: started and stopped by the render engine, it
// takes its place in the frame's subsystem table.
namespace GFX::UIL {

// The text area's width within [W/8, 7W/8] of the UI texture's width W, the
// default drawing state, and the frame's update entry.
void Init();
// Deletes the renderers and leaves the frame table.
void Shutdown();

} // namespace GFX::UIL
