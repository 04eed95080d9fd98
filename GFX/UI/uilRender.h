#pragma once
// The layer's draw: the UI texture and the batches are brought up to date
// only when a command was queued, and the batches are drawn every frame.
#include <vector>

#include "GFX/UI/uilBatch.h"

namespace GFX {
class Shader;
}

namespace GFX::UIL {

// The vertex declaration and the effect "GFX/UIL.fx".
void InitDrawing();
void ShutdownDrawing();

// Under the UI lock: places new images, uploads the UI texture and rebuilds
// the batches while dirty, then draws them.
void Render();
// Rebuilds the batches from the command list; nothing while not dirty.
void BuildBatches();
void DrawBatches();
// An emptied command list leaves nothing to draw until it is built again.
void ClearBatches();
// The caller holds the UI lock.
const std::vector<Batch>& GetBatches();

} // namespace GFX::UIL
