#pragma once
// A render queue: every drawable reaches the device through one. It draws
// each operation with the shader in its slot (main, main without shadow
// receiving, shadow map, z pass). Opaque operations wait in one bucket per
// shader, so each shader is begun once a flush; a bucket is sorted by a key
// of the geometry's buffers and offsets, so neighbours share streams and
// runs of identical geometry draw as one instanced call. Transparent ones
// draw back to front; the z pass keeps only the operations that cover the
// most of the screen. Sorts move indices, never entries, and every sort
// keeps submission order among ties.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/D3D9/D3D9.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

class IndexBuffer;
class IRenderOp;
class Material;
class Shader;
class VertexBuffer;

// gfx.ZPassRenderOps: how many operations the z pass draws (0: none).
extern TOK::LuaInt g_varZPassRenderOps;
// gfx.ZPassThreshold: the least size over distance that enters the z pass.
extern TOK::LuaFloat g_varZPassThreshold;

// The cached draw description of one operation.
struct RenderQueueEntry {
    VertexBuffer* pVertexBuffer = nullptr;
    IDirect3DVertexBuffer9* pD3DVertexBuffer = nullptr;
    // The first vertex plus the range's byte offset: equal for equal streams.
    uint32_t uVertexOffset = 0;
    IndexBuffer* pIndexBuffer = nullptr;
    IDirect3DIndexBuffer9* pD3DIndexBuffer = nullptr;
    // Within the whole Direct3D buffer.
    uint32_t uStartIndex = 0;
    uint32_t uIndexCount = 0;
    uint32_t uVertexCount = 0;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    IRenderOp* pOp = nullptr;
    Shader* pShader = nullptr;
    float fDepth = 0.0f;
    float fSizeRatio = 0.0f;
    uint32_t uPrimitiveType = 0;
    uint64_t uSortKey = 0;
    // Read with the rest, so drawing need not reach into the operation
    // before it sets its parameters.
    const Material* pMaterial = nullptr;
    uint32_t uContextFlags = 0;
    uint32_t uMaxInstances = 1;
};

// Stores the key of the operation's geometry in it and answers it: the
// folded serials of the two Direct3D buffers and the folded offsets within
// them, vertex buffer in the high word.
uint64_t MakeRenderOpSortKey(IRenderOp& op, const VertexBuffer& vb, const IndexBuffer& ib, uint32_t uFirstVertex,
                             uint32_t uStartIndex);

inline constexpr int32_t kNoShaderSlot = -1;

class IRenderQueue {
public:
    virtual ~IRenderQueue() = default;
    // 0 to 3 pick the operations' shader slot; -1 turns the queue off.
    virtual void SetShaderSlot(int32_t iSlot) = 0;
    // Keeps the memory and the number of buckets.
    virtual void Clear() = 0;
    virtual void AddOp(IRenderOp* pOp) = 0;
    virtual void FlushOpaque(bool bBlended) = 0;
    virtual void FlushZPass() = 0;
    virtual void FlushTransparent() = 0;
    virtual uint32_t GetOpCount() const = 0;
};

class RenderQueue final : public IRenderQueue {
public:
    void SetShaderSlot(int32_t iSlot) override { m_iSlot = iSlot; }
    void Clear() override;
    void AddOp(IRenderOp* pOp) override;
    void FlushOpaque(bool bBlended) override;
    void FlushZPass() override;
    void FlushTransparent() override;
    uint32_t GetOpCount() const override { return m_uOpCount; }

    int32_t GetShaderSlot() const { return m_iSlot; }
    size_t GetBucketCount() const { return m_buckets.size(); }

private:
    using EntryList = std::vector<RenderQueueEntry>;

    void Refresh();
    void RefreshIfDirty()
    {
        if (m_bDirty) Refresh();
    }
    void OrderByKey(const EntryList& list);
    void OrderByDepth(const EntryList& list);
    void ResetOrder(size_t uCount);
    void DrawList(const EntryList& list);
    // The length of the batch that starts at position i of the order.
    uint32_t BatchLength(const EntryList& list, size_t i, uint32_t uInstanceLimit) const;
    void DrawBatch(const EntryList& list, size_t i, uint32_t uCount);
    void DrawAlone(const RenderQueueEntry& entry);

    struct StreamCache {
        IDirect3DVertexBuffer9* pVertexBuffer = nullptr;
        uint32_t uVertexOffset = 0;
        IDirect3DIndexBuffer9* pIndexBuffer = nullptr;
        IDirect3DVertexDeclaration9* pDecl = nullptr;
    };
    void SetStreams(const RenderQueueEntry& entry);

    std::vector<EntryList> m_buckets;
    EntryList m_transparent;
    EntryList m_zPass;
    // What a trimmed z-pass list is built in, keeping both lists' memory.
    EntryList m_trimmed;
    // 32-bit, so a list may pass 65,536 entries.
    std::vector<uint32_t> m_order;
    uint32_t m_uOpCount = 0;
    int32_t m_iSlot = kNoShaderSlot;
    bool m_bDirty = false;
    StreamCache m_streams;
};

std::unique_ptr<RenderQueue> CreateRenderQueue();

} // namespace GFX
