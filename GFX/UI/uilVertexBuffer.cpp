/*
 * Moves the interface's vertices into one Direct3D 9 buffer, kept with its capacity in a
 * function-local static. UploadVertices first replaces a buffer that is too small, if it may, then
 * trims the batches to the resulting capacity and copies as many vertices as fit. It edits the
 * batches in place, so they are ready to draw only after it returns.
 */
#include "GFX/UI/uilVertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/UI/uilVars.h"
#include "TOK/App/appGlobals.h"

namespace GFX::UIL {

namespace {

constexpr uint32_t kGrowthHeadroom = 1024;
// The byte size must fit the 32-bit length the device takes.
constexpr uint64_t kMostVertices = std::numeric_limits<uint32_t>::max() / sizeof(Vertex);

struct VertexBufferState {
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    uint32_t uCapacity = 0;
};

VertexBufferState& State()
{
    static VertexBufferState state;
    return state;
}

void Create(IDirect3DDevice9* pDevice, uint64_t uNeeded)
{
    VertexBufferState& s = State();
    ReleaseVertexBuffer();
    if (g_varEvictManagedAtCreate.Get())
        pDevice->EvictManagedResources();
    // The smallest size comes from a variable a mod may set below 0.
    const uint64_t uCapacity = std::min(
        std::max<uint64_t>(uNeeded + kGrowthHeadroom, uint64_t(std::max(g_varUilNumVertices.Get(), 0))), kMostVertices);
    // 3000 vertices with a smallest size of 1024 make a capacity of 4024, or 96,576 bytes.
    const HRESULT hr = pDevice->CreateVertexBuffer(uint32_t(uCapacity * sizeof(Vertex)), D3DUSAGE_DYNAMIC, 0,
                                                   D3DPOOL_DEFAULT, &s.pBuffer, nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "UI vertex buffer creation failed");
        s.pBuffer = nullptr;
        return;
    }
    // Set only on success: after a failure it stays at the 0 that ReleaseVertexBuffer left,
    // matching the null pointer.
    s.uCapacity = uint32_t(uCapacity);
}

// Shared-texture batches end inside the buffer, on a whole primitive; one
// left without a primitive is not drawn.
void CutToCapacity(std::vector<Batch>& batches, uint32_t uCapacity)
{
    std::erase_if(batches, [uCapacity](Batch& batch) {
        // Batches of other kinds are not held to this buffer's capacity and stay as they are.
        if (batch.uKind != kTriangleList && batch.uKind != kLineList)
            return false;
        if (batch.uFirstVertex >= uCapacity)
            return true;
        const uint32_t uPerPrimitive = batch.uKind == kLineList ? 2 : 3;
        const uint32_t uRoom = uCapacity - batch.uFirstVertex;
        // With a capacity of 1000, a triangle batch of 12 vertices from 995 has room for 5 and
        // keeps 3.
        if (batch.uVertexCount > uRoom)
            batch.uVertexCount = uRoom - uRoom % uPerPrimitive;
        return batch.uVertexCount == 0;
    });
}

} // namespace

void UploadVertices(IDirect3DDevice9* pDevice, const std::vector<Vertex>& vertices, std::vector<Batch>& batches)
{
    VertexBufferState& s = State();
    if (pDevice && vertices.size() > s.uCapacity && (!s.pBuffer || g_bDeveloper || g_varUilDoGrow.Get()))
        Create(pDevice, vertices.size());
    // Runs after Create, which may have changed the capacity, and before the early return, so that
    // without a buffer the list batches are all dropped.
    CutToCapacity(batches, s.uCapacity);
    if (vertices.empty() || !s.pBuffer)
        return;
    const uint32_t uCount = uint32_t(std::min<size_t>(vertices.size(), s.uCapacity));
    void* pData = nullptr;
    // A failed lock keeps the old contents, which the batches then show.
    if (FAILED(s.pBuffer->Lock(0, uCount * uint32_t(sizeof(Vertex)), &pData, 0)))
        return;
    std::memcpy(pData, vertices.data(), size_t(uCount) * sizeof(Vertex));
    s.pBuffer->Unlock();
}

IDirect3DVertexBuffer9* GetVertexBuffer() { return State().pBuffer; }

uint32_t GetVertexCapacity() { return State().uCapacity; }

void ReleaseVertexBuffer()
{
    VertexBufferState& s = State();
    if (s.pBuffer)
        s.pBuffer->Release();
    s.pBuffer = nullptr;
    s.uCapacity = 0;
}

} // namespace GFX::UIL
