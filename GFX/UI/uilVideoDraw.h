#pragma once
// The draw pass's step for a video batch: the video's planes through the UI
// effect's pass 1 over the batch's clipped box.
#include "GFX/UI/uilBatch.h"

class IDirect3DVertexDeclaration9;

namespace GFX {
class Shader;
}

namespace GFX::UIL {

// Draws nothing for a video that is not open (closed, or already freed: the
// batch may outlive its video), whose box is clipped away, or whose
// textures cannot be made this frame. Under the UI lock, as the draw pass
// runs.
void DrawVideoBatch(const Batch& batch, const ScreenAndTexture& sizes, Shader& shader,
                    IDirect3DVertexDeclaration9* pDeclaration);

} // namespace GFX::UIL
