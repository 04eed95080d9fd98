#pragma once
// What the three mesh modules share about their GPU side: the device and
// the buffer managers they were handed, filling index copies, writing a
// vertex range and making their declarations.
#include <cstdint>
#include <functional>
#include <vector>

#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

struct MeshBufferManagers {
    IDirect3DDevice9* pDevice = nullptr;
    IVBManager* pVertices = nullptr;
    IIBManager* pIndices = nullptr;
};

// Managed buffers, as the loaders ask for them.
inline constexpr uint32_t kMeshBufferFlags = 2;

// copies x I indices, copy k adding k x uVertexCount to each. False when the
// range cannot be had; a failed lock is reported and leaves the range unwritten.
bool FillIndexCopies(IndexBuffer& ib, IIBManager& manager, const std::vector<uint16_t>& indices, uint32_t uCopies,
                     uint32_t uVertexCount);

// Allocates count vertices of the stride and hands the locked bytes to the
// writer. False when the range cannot be had; a failed lock skips the writer.
bool WriteVertexRange(VertexBuffer& vb, IVBManager& manager, uint32_t uCount, uint32_t uStride,
                      const std::function<void(uint8_t*)>& write);

// True on the thread that draws, where buffer writes may be done at once.
bool IsOnRenderThread();

// Gives a mesh's ranges back to the managers that made them.
void FreeMeshBuffers(const MeshBufferManagers& managers, VertexBuffer* pVertices, IndexBuffer* pIndices);

// The declaration of the elements; D3DDECL_END is appended.
HRESULT CreateMeshDeclaration(IDirect3DDevice9* pDevice, std::vector<D3DVERTEXELEMENT9> elements,
                              IDirect3DVertexDeclaration9** ppDecl);
void ReleaseDeclaration(IDirect3DVertexDeclaration9*& pDecl);

// An element of stream 0.
constexpr D3DVERTEXELEMENT9 MeshElement(uint16_t uOffset, uint8_t type, uint8_t usage, uint8_t usageIndex)
{
    return {0, uOffset, type, 0, usage, usageIndex};
}

} // namespace GFX
