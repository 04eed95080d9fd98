#pragma once
// The one dynamic vertex buffer that every batch of the shared UI texture
// draws from. It grows with headroom; once it exists it grows only in
// developer mode or with gfx.UIL_DoGrow.
#include <cstdint>
#include <vector>

#include "GFX/UI/uilBatch.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX::UIL {

// Uploads the vertices, growing the buffer when it may. Batches that would
// read past the buffer are dropped, and one that straddles its end keeps
// only its whole primitives inside.
void UploadVertices(IDirect3DDevice9* pDevice, const std::vector<Vertex>& vertices, std::vector<Batch>& batches);
IDirect3DVertexBuffer9* GetVertexBuffer();
// In vertices; 0 while there is no buffer.
uint32_t GetVertexCapacity();
void ReleaseVertexBuffer();

} // namespace GFX::UIL
