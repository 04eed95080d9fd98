/*
 * Collects render operations for one shader slot, sorts them and issues their Direct3D draws.
 * AddOp files an operation under opaque buckets, transparent or z-pass and marks the queue dirty;
 * a flush then refreshes the entries from their operations, orders them and hands the list to
 * DrawList, which joins equal neighbours into instanced batches. The order lives in m_order, one
 * index array shared by all lists, so a list must be ordered right before it is drawn. Entries
 * hold raw pointers, so operations must outlive their stay in the queue.
 */
#include "GFX/Render/reRenderQueue.h"

#include <algorithm>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"

namespace GFX {

// A count of 0 or less makes FlushZPass draw nothing. The threshold is the least ratio of size to
// distance that AddOp lets into the z-pass: at 0.5, size 3 at distance 5 (0.6) enters and size 2
// at distance 5 (0.4) does not.
TOK::LuaInt g_varZPassRenderOps("gfx.ZPassRenderOps", nullptr, 0);
TOK::LuaFloat g_varZPassThreshold("gfx.ZPassThreshold", nullptr, 0.5f);

namespace {

// The instance staging of the standard parameters holds no more.
constexpr uint32_t kMaxBatch = 16;
// Entries ahead whose operation is fetched into the cache.
constexpr size_t kPrefetchDistance = 8;

// Mixes the high half into the low one, so 0x00012345 gives 0x2345 ^ 0x0001 = 0x2344. The result
// fits 16 bits, which lets the sort key pack four of them without overlap, but different inputs
// can fold to the same value.
uint64_t Fold(uint32_t x)
{
    return (x & 0xFFFFu) ^ (x >> 16);
}

uint32_t PrimitiveCount(const RenderQueueEntry& e)
{
    // A strip of 10 indices holds 8 triangles, a list of 12 holds 4. The test against 2 keeps the
    // unsigned subtraction from wrapping on a strip too short for a triangle.
    if (e.uPrimitiveType == D3DPT_TRIANGLESTRIP) return e.uIndexCount > 2 ? e.uIndexCount - 2 : 0;
    return e.uIndexCount / 3;
}

// Compares the real fields rather than the sort keys, because folded keys of different geometry
// can be equal.
bool SameGeometry(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    return a.pShader == b.pShader && a.uVertexOffset == b.uVertexOffset && a.pD3DVertexBuffer == b.pD3DVertexBuffer &&
           a.uVertexCount == b.uVertexCount && a.uIndexCount == b.uIndexCount && a.uStartIndex == b.uStartIndex &&
           a.pD3DIndexBuffer == b.pD3DIndexBuffer && a.uContextFlags == b.uContextFlags;
}

void SetState(D3DRENDERSTATETYPE state, uint32_t uValue)
{
    g_pRenderDevice->SetRenderState(state, uValue);
}

// The comparator keeps a reference to the list, so it must not outlive it. Equal keys sort nearest
// first, and the index settles what is left, which makes the order total.
auto ByKeyThenDepth(const std::vector<RenderQueueEntry>& list)
{
    return [&list](uint32_t a, uint32_t b) {
        const RenderQueueEntry &ea = list[a], &eb = list[b];
        if (ea.uSortKey != eb.uSortKey) return ea.uSortKey < eb.uSortKey;
        if (ea.fDepth != eb.fDepth) return ea.fDepth < eb.fDepth;
        return a < b;
    };
}

} // namespace

uint64_t MakeRenderOpSortKey(IRenderOp& op, const VertexBuffer& vb, const IndexBuffer& ib, uint32_t uFirstVertex,
                             uint32_t uStartIndex)
{
    const uint32_t uVertexSerial = vb.m_pBuffer ? vb.m_pBuffer->GetSerial() : 0;
    const uint32_t uIndexSerial = ib.m_pBuffer ? ib.m_pBuffer->GetSerial() : 0;
    // From the top bits down: vertex buffer, first vertex, index buffer, start index. Operations
    // that share buffers and ranges thus get equal keys and end up side by side, where BatchLength
    // can join them. Halving the index buffer's offset brings it to the unit of the start index.
    const uint64_t uKey = Fold(uVertexSerial) << 48 | Fold(vb.m_uOffset + uFirstVertex) << 32 |
                          Fold(uIndexSerial) << 16 | Fold(ib.m_uOffset / 2 + uStartIndex);
    op.SetStoredSortKey(uKey);
    return uKey;
}

std::unique_ptr<RenderQueue> CreateRenderQueue()
{
    return std::make_unique<RenderQueue>();
}

void RenderQueue::Clear()
{
    // The buckets stay in place and the emptied vectors keep their capacity, so the next fill can
    // reuse the memory.
    for (EntryList& bucket : m_buckets) bucket.clear();
    m_transparent.clear();
    m_zPass.clear();
    m_uOpCount = 0;
}

// Drops an operation that is disabled or has no shader in the current slot. The entry gets only
// its two pointers here; the other fields hold nothing useful until Refresh, which the dirty flag
// asks for.
void RenderQueue::AddOp(IRenderOp* pOp)
{
    if (!pOp->IsEnabled() || m_iSlot == kNoShaderSlot) return;
    Shader* pShader = pOp->GetShader(uint32_t(m_iSlot));
    if (!pShader) return;
    const bool bTransparent = pOp->IsTransparent();
    // Written so that a ratio of no number (size and distance 0) stays out:
    // it would break the ordering of the list.
    if (m_iSlot == kSlotZPass && (bTransparent || !(pOp->GetSize() / pOp->GetDistance() >= g_varZPassThreshold.Get())))
        return;
    const uint32_t uBucket = pShader->GetBucketIndex();
    // The shader's bucket index is used directly as a position, so the array grows to the highest
    // index seen and may hold empty buckets, which FlushOpaque skips.
    if (m_buckets.size() <= uBucket) m_buckets.resize(size_t(uBucket) + 1);
    EntryList& list = bTransparent ? m_transparent : m_iSlot == kSlotZPass ? m_zPass : m_buckets[uBucket];
    RenderQueueEntry& entry = list.emplace_back();
    entry.pOp = pOp;
    entry.pShader = pShader;
    ++m_uOpCount;
    m_bDirty = true;
}

// Copies into each entry what sorting and drawing need, so the comparators read the list itself
// and need not call into the operations. A change made to an operation after this is not seen by
// the sort until the queue is dirty again.
void RenderQueue::Refresh()
{
    const auto refresh = [](EntryList& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Operations lie far apart in memory; ask for the next ones early.
            if (i + kPrefetchDistance < list.size()) __builtin_prefetch(list[i + kPrefetchDistance].pOp);
            RenderQueueEntry& e = list[i];
            IRenderOp& op = *e.pOp;
            op.GetSortKey(&e.uSortKey);
            uint32_t uStart = 0, uFirst = 0;
            op.GetIndexData(&e.uVertexCount, &e.pIndexBuffer, &uStart, &e.uIndexCount, &e.uPrimitiveType);
            e.pD3DIndexBuffer = e.pIndexBuffer ? e.pIndexBuffer->m_pBuffer : nullptr;
            // From here on the start index and vertex offset count from the start of the Direct3D
            // buffer, not of the range, so that entries of different ranges in one buffer can be
            // told apart by these numbers.
            e.uStartIndex = uStart + (e.pIndexBuffer ? e.pIndexBuffer->m_uOffset / 2 : 0);
            op.GetVertexData(&e.pVertexBuffer, &uFirst);
            e.pD3DVertexBuffer = e.pVertexBuffer ? e.pVertexBuffer->m_pBuffer : nullptr;
            e.uVertexOffset = uFirst + (e.pVertexBuffer ? e.pVertexBuffer->m_uOffset : 0);
            e.pDecl = op.GetVertexDecl();
            e.fDepth = op.GetDistance();
            e.fSizeRatio = op.GetSize() / op.GetDistance();
            e.pMaterial = op.GetMaterial();
            e.uContextFlags = op.GetContextFlags();
            e.uMaxInstances = op.GetMaxInstances();
        }
    };
    refresh(m_transparent);
    refresh(m_zPass);
    for (EntryList& bucket : m_buckets) refresh(bucket);
    m_bDirty = false;
}

void RenderQueue::ResetOrder(size_t uCount)
{
    // The array only grows and may be longer than the list, so just the first uCount indices are
    // valid. Callers sort up to first + list.size() and not to the end.
    if (m_order.size() < uCount) m_order.resize(uCount);
    for (size_t i = 0; i < uCount; ++i) m_order[i] = uint32_t(i);
}

// Every comparison ends on the index, so equal entries keep submission
// order whatever the library's sort does.
void RenderQueue::OrderByKey(const EntryList& list)
{
    ResetOrder(list.size());
    const auto first = m_order.begin();
    const auto last = first + ptrdiff_t(list.size());
    // A slot that matches neither branch, such as kSlotNoShadow, keeps the submission order from
    // ResetOrder.
    if (m_iSlot == kSlotMain || m_iSlot == kSlotShadowmap) {
        std::sort(first, last, ByKeyThenDepth(list));
    } else if (m_iSlot == kSlotZPass) {
        // Only the n largest size ratios are put in order; the indices behind them come in no set
        // order, so this result serves for trimming and not for drawing the whole list. The bounds
        // keep n within 0 and the list's length, as partial_sort needs.
        const ptrdiff_t n = std::min<ptrdiff_t>(last - first, std::max(g_varZPassRenderOps.Get(), 0));
        std::partial_sort(first, first + n, last, [&list](uint32_t a, uint32_t b) {
            if (list[a].fSizeRatio != list[b].fSizeRatio) return list[a].fSizeRatio > list[b].fSizeRatio;
            return a < b;
        });
    }
}

void RenderQueue::OrderByDepth(const EntryList& list)
{
    ResetOrder(list.size());
    const auto first = m_order.begin();
    const auto last = first + ptrdiff_t(list.size());
    // Farthest first, so that blended surfaces are laid over what is behind them. The z-pass list
    // goes by key instead, to bring equal geometry together for batching.
    if (m_iSlot == kSlotMain || m_iSlot == kSlotShadowmap) {
        std::sort(first, last, [&list](uint32_t a, uint32_t b) {
            if (list[a].fDepth != list[b].fDepth) return list[a].fDepth > list[b].fDepth;
            return a < b;
        });
    } else if (m_iSlot == kSlotZPass) {
        std::sort(first, last, ByKeyThenDepth(list));
    }
}

void RenderQueue::FlushOpaque(bool bBlended)
{
    // The count covers the transparent and z-pass lists too, so a queue with only those still
    // passes here, draws no bucket and sets the closing states. A queue with no operations leaves
    // the device state untouched.
    if (m_uOpCount == 0) return;
    RefreshIfDirty();
    for (const EntryList& bucket : m_buckets) {
        if (bucket.empty()) continue;
        OrderByKey(bucket);
        SetState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        if (!bBlended) {
            SetState(D3DRS_STENCILENABLE, 0);
            SetState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            SetState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
            SetState(D3DRS_ZWRITEENABLE, 1);
            SetState(D3DRS_ALPHABLENDENABLE, 0);
            SetState(D3DRS_ALPHAREF, 0x80);
        } else {
            // Blended drawing writes 0 to the stencil wherever a pixel passes and leaves the depth
            // buffer unwritten.
            SetState(D3DRS_STENCILENABLE, 1);
            SetState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            SetState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
            SetState(D3DRS_STENCILREF, 0);
            SetState(D3DRS_ZWRITEENABLE, 0);
            SetState(D3DRS_ALPHABLENDENABLE, 1);
            // Instanced shaders fade by vertex alpha, the others by the blend factor.
            const bool bInstanced = bucket.front().pShader->GetInstanceCapacity() > 1;
            // The first entry's shader decides the blend for the whole bucket. Fading by vertex
            // alpha lowers the alpha that the alpha test sees, so the reference drops from 128 to
            // 8 there; with the higher one, a pixel faded to alpha 100 would be rejected.
            SetState(D3DRS_SRCBLEND, bInstanced ? D3DBLEND_SRCALPHA : D3DBLEND_BLENDFACTOR);
            SetState(D3DRS_DESTBLEND, bInstanced ? D3DBLEND_INVSRCALPHA : D3DBLEND_INVBLENDFACTOR);
            SetState(D3DRS_ALPHAREF, bInstanced ? 8 : 0x80);
        }
        DrawList(bucket);
    }
    // Puts back plain opaque states, so that what is drawn next does not inherit the stencil,
    // blending or alpha test of the last bucket.
    SetState(D3DRS_STENCILENABLE, 0);
    SetState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    SetState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    SetState(D3DRS_ZWRITEENABLE, 1);
    SetState(D3DRS_ALPHABLENDENABLE, 0);
    SetState(D3DRS_ALPHATESTENABLE, 0);
}

void RenderQueue::FlushZPass()
{
    const int32_t iKept = g_varZPassRenderOps.Get();
    if (m_zPass.empty() || iKept <= 0) return;
    RefreshIfDirty();
    // With 5 entries and a limit of 3, the three with the largest size ratio are copied out and
    // the list is replaced by them, so it stays trimmed for later flushes too. The copies carry
    // their refreshed fields, and the swap leaves the old storage in m_trimmed for reuse.
    if (m_zPass.size() > size_t(iKept)) {
        OrderByKey(m_zPass);
        m_trimmed.clear();
        for (int32_t i = 0; i < iKept; ++i) m_trimmed.push_back(m_zPass[m_order[size_t(i)]]);
        m_zPass.swap(m_trimmed);
    }
    // Needed even after OrderByKey: the trimmed list has new positions, so the old indices no
    // longer fit it.
    OrderByDepth(m_zPass);
    DrawList(m_zPass);
}

void RenderQueue::FlushTransparent()
{
    if (m_transparent.empty()) return;
    RefreshIfDirty();
    OrderByDepth(m_transparent);
    SetState(D3DRS_ALPHABLENDENABLE, 1);
    DrawList(m_transparent);
}

// Expects m_order to have been built for this very list. Each shader is begun once for a run of
// neighbours that use it and ended before the next one begins.
void RenderQueue::DrawList(const EntryList& list)
{
    // Forgets what was bound before, since other code may have changed the device's streams
    // between two flushes.
    m_streams = {};
    Shader* pActive = nullptr;
    const uint32_t uInstanceLimit = uint32_t(std::max(GetInstanceLimit(), 1));
    for (size_t i = 0; i < list.size();) {
        const RenderQueueEntry& e = list[m_order[i]];
        if (e.pShader != pActive) {
            if (pActive) pActive->EndShader();
            pActive = e.pShader;
            pActive->BeginShader();
            pActive->SetFrameParameters();
        }
        if (i + kPrefetchDistance < list.size()) __builtin_prefetch(list[m_order[i + kPrefetchDistance]].pOp);
        if (e.pMaterial) SetState(D3DRS_ALPHATESTENABLE, e.pMaterial->HasFlag(Material::kAlphaTest) ? 1 : 0);
        const uint32_t uBatch = BatchLength(list, i, uInstanceLimit);
        if (uBatch == 0) {
            DrawAlone(e);
            ++i;
        } else {
            DrawBatch(list, i, uBatch);
            // Steps over the whole batch, as its entries have all been drawn by the one call.
            i += uBatch;
        }
    }
    if (pActive) pActive->EndShader();
    SetState(D3DRS_DEPTHBIAS, 0);
    SetState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
}

// 0 for an entry drawn alone. A batch is bounded by the operation, the
// engine's limit, and the shader's own capacity: instances past that are
// missing from the shader's arrays.
uint32_t RenderQueue::BatchLength(const EntryList& list, size_t i, uint32_t uInstanceLimit) const
{
    const RenderQueueEntry& e = list[m_order[i]];
    const int32_t iCapacity = e.pShader->GetInstanceCapacity();
    uint32_t uMax = e.uMaxInstances;
    if (iCapacity == 1 || uMax == 1) return 0;
    // With 32 from the operation, an engine limit of 20 and a capacity of 10, the smallest of 32,
    // 20, 10 and 16 wins and a batch takes up to 10. A capacity of 0 or less is raised to a batch
    // of one, which still goes through DrawBatch and not DrawAlone.
    uMax = std::max(1u, std::min({uMax, uInstanceLimit, uint32_t(std::max(iCapacity, 0)), kMaxBatch}));
    uint32_t uCount = 1;
    while (uCount < uMax && i + uCount < list.size() && SameGeometry(e, list[m_order[i + uCount]])) ++uCount;
    return uCount;
}

// Draws uCount neighbours, starting at position i of the order, with one call per pass. The first
// entry speaks for all of them: its geometry, shared parameters and callback are used, and the
// others add only their instance values.
void RenderQueue::DrawBatch(const EntryList& list, size_t i, uint32_t uCount)
{
    const RenderQueueEntry& e = list[m_order[i]];
    // The device refuses a draw of no primitives (an empty mesh's operation).
    if (PrimitiveCount(e) == 0) return;
    Shader& shader = *e.pShader;
    const uint32_t uSlot = uint32_t(m_iSlot);
    for (uint32_t uPass = 0; uPass < shader.GetPassCount(); ++uPass) {
        shader.BeginPass(uPass);
        SetStreams(e);
        e.pOp->SetBatchParams(&shader, uSlot);
        for (uint32_t k = 0; k < uCount; ++k) list[m_order[i + k]].pOp->SetInstanceParams(&shader, uSlot);
        // The instance values must all be set before this hands them on, and CommitChanges must
        // follow the last parameter change, or the draw would use the old values.
        shader.FlushInstances();
        if (IRenderObjCallback* pCallback = e.pOp->GetCallback()) pCallback->OnBeforeDraw(&shader);
        shader.CommitChanges();
        // Vertices and primitives are multiplied while the start stays put, so the buffers must
        // hold the mesh repeated back to back: a batch of 4 with 24 vertices and 12 triangles
        // draws 96 vertices and 48 triangles.
        g_pRenderDevice->DrawIndexedPrimitive(D3DPRIMITIVETYPE(e.uPrimitiveType), e.uStartIndex,
                                              e.uVertexCount * uCount, PrimitiveCount(e) * uCount);
        shader.EndPass();
    }
}

void RenderQueue::DrawAlone(const RenderQueueEntry& e)
{
    if (PrimitiveCount(e) == 0) return;
    Shader& shader = *e.pShader;
    for (uint32_t uPass = 0; uPass < shader.GetPassCount(); ++uPass) {
        shader.BeginPass(uPass);
        SetStreams(e);
        e.pOp->SetParams(&shader, uint32_t(m_iSlot));
        if (IRenderObjCallback* pCallback = e.pOp->GetCallback()) pCallback->OnBeforeDraw(&shader);
        shader.CommitChanges();
        g_pRenderDevice->DrawIndexedPrimitive(D3DPRIMITIVETYPE(e.uPrimitiveType), e.uStartIndex, e.uVertexCount,
                                              PrimitiveCount(e));
        shader.EndPass();
    }
}

// Binds only what differs from the last entry drawn, which saves device calls when sorting has put
// equal buffers side by side.
void RenderQueue::SetStreams(const RenderQueueEntry& e)
{
    if (e.pD3DVertexBuffer != m_streams.pVertexBuffer || e.uVertexOffset != m_streams.uVertexOffset) {
        m_streams.pVertexBuffer = e.pD3DVertexBuffer;
        m_streams.uVertexOffset = e.uVertexOffset;
        const uint32_t uOffset = e.pVertexBuffer ? e.pVertexBuffer->m_uOffset : 0;
        const uint32_t uStride = e.pVertexBuffer ? e.pVertexBuffer->m_uStride : 0;
        // Taking the range's offset off again leaves the first vertex, which is scaled to bytes
        // before the offset is added back. With offset 4096, first vertex 10 and stride 32, the
        // stored 4106 gives 10 * 32 + 4096 = 4416.
        const HRESULT hr = g_pD3DDevice->SetStreamSource(0, e.pD3DVertexBuffer,
                                                         (e.uVertexOffset - uOffset) * uStride + uOffset, uStride);
        if (FAILED(hr)) ReportDXError(hr, "VertexBuffer activation failed");
    }
    if (e.pD3DIndexBuffer != m_streams.pIndexBuffer) {
        m_streams.pIndexBuffer = e.pD3DIndexBuffer;
        if (const HRESULT hr = g_pD3DDevice->SetIndices(e.pD3DIndexBuffer); FAILED(hr))
            ReportDXError(hr, "IndexBuffer activation failed");
    }
    if (e.pDecl != m_streams.pDecl) {
        m_streams.pDecl = e.pDecl;
        g_pD3DDevice->SetVertexDeclaration(e.pDecl);
    }
}

} // namespace GFX
