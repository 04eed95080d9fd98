// The render queue: 20,000 operations over 300 shaders and 4,000 pieces of
// geometry submitted and flushed, against issuing the same shader, stream
// and draw calls in an order worked out beforehand (asked: at most 1.5
// times). On the recording device with its call log off, so the device's
// own cost is the same small part of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRenderOps.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Render/reRenderQueue.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

// Builds the operations and keeps a scene open for as long as a benchmark runs. Each of the two
// benchmarks makes its own, with the same arguments, before its timed loop, so the setup is not
// measured.
class QueueWorld {
public:
    QueueWorld()
    {
        m_pOps = std::make_unique<BenchOpSet>(m_shaders.Cache(), "Q.fx");
        GFX::g_pD3DDevice->BeginScene();
    }

    ~QueueWorld()
    {
        GFX::g_pD3DDevice->EndScene();
        // Frees the operations after the scene has ended and while m_shaders, from whose cache
        // they were built, is still alive.
        m_pOps.reset();
    }

    const std::vector<std::unique_ptr<BenchOp>>& Ops() const { return m_pOps->m_ops; }

private:
    // Must stay declared before m_pOps: the constructor body passes its cache to the operation
    // set, and members are destroyed in reverse order.
    BenchShaderCache m_shaders;
    std::unique_ptr<BenchOpSet> m_pOps;
};

void BM_QueueSubmitAndFlush(benchmark::State& state)
{
    QueueWorld world;
    GFX::RenderQueue queue;
    queue.SetShaderSlot(GFX::kSlotMain);
    for (auto _ : state) {
        // Clearing, submitting and flushing are all timed; starting from a cleared queue keeps one
        // iteration's operations out of the next.
        queue.Clear();
        for (auto& pOp : world.Ops()) queue.AddOp(pOp.get());
        queue.FlushOpaque(false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchOps);
}
BENCHMARK(BM_QueueSubmitAndFlush)->Unit(benchmark::kMicrosecond);

// What the queue draws, in its order, found once; then only the calls.
void BM_PrecomputedCalls(benchmark::State& state)
{
    QueueWorld world;
    // One draw with everything its calls need, looked up ahead of time. The pointers are borrowed
    // from the world, which must outlive the list.
    struct Draw {
        BenchOp* pOp;
        GFX::Shader* pShader;
        IDirect3DVertexBuffer9* pVertices;
        uint32_t uStreamOffset;
        IDirect3DIndexBuffer9* pIndices;
        uint32_t uStartIndex;
    };
    std::vector<Draw> draws;
    for (auto& pOp : world.Ops()) {
        BenchGeometry& g = *pOp->m_pGeometry;
        // Halving turns the index buffer offset into a start index, as two-byte indices need: an
        // offset of 24 gives start index 12.
        draws.push_back({pOp.get(), pOp->GetShader(GFX::kSlotMain), g.vertices.m_pBuffer, g.vertices.m_uOffset,
                         g.indices.m_pBuffer, g.indices.m_uOffset / 2});
    }
    // Orders by shader bucket, then stored sort key, then ascending distance, so bucket 1 with key
    // 5 comes before bucket 2 with key 3. The sort is stable, so full ties keep the order of
    // submission.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        if (a.pShader->GetBucketIndex() != b.pShader->GetBucketIndex())
            return a.pShader->GetBucketIndex() < b.pShader->GetBucketIndex();
        if (a.pOp->GetStoredSortKey() != b.pOp->GetStoredSortKey())
            return a.pOp->GetStoredSortKey() < b.pOp->GetStoredSortKey();
        return a.pOp->GetDistance() < b.pOp->GetDistance();
    });
    for (auto _ : state) {
        // The remembered state starts empty in each iteration, so every run issues the same calls,
        // first bindings included.
        GFX::Shader* pActive = nullptr;
        IDirect3DVertexBuffer9* pVertices = nullptr;
        IDirect3DIndexBuffer9* pIndices = nullptr;
        IDirect3DVertexDeclaration9* pDecl = nullptr;
        uint32_t uOffset = ~0u;
        for (const Draw& d : draws) {
            if (d.pShader != pActive) {
                if (pActive) pActive->EndShader();
                pActive = d.pShader;
                pActive->BeginShader();
                pActive->SetFrameParameters();
                // Forgetting the bindings makes the first draw under a new shader set its stream,
                // indices and declaration again, even if they are unchanged. The offset needs no
                // reset, since a null buffer already forces the stream call.
                pVertices = nullptr;
                pIndices = nullptr;
                pDecl = nullptr;
            }
            pActive->BeginPass(0);
            if (d.pVertices != pVertices || d.uStreamOffset != uOffset) {
                pVertices = d.pVertices;
                uOffset = d.uStreamOffset;
                GFX::g_pD3DDevice->SetStreamSource(0, d.pVertices, d.uStreamOffset, 12);
            }
            // Only the buffer is compared here: a different index offset reaches the draw through
            // its start index, while a different vertex offset needs a new stream call.
            if (d.pIndices != pIndices) {
                pIndices = d.pIndices;
                GFX::g_pD3DDevice->SetIndices(d.pIndices);
            }
            if (d.pOp->m_pDecl != pDecl) {
                pDecl = d.pOp->m_pDecl;
                GFX::g_pD3DDevice->SetVertexDeclaration(pDecl);
            }
            d.pOp->SetParams(pActive, GFX::kSlotMain);
            // The parameters were set inside an open pass, so they are committed before the draw
            // that uses them.
            pActive->CommitChanges();
            GFX::g_pRenderDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, d.uStartIndex, 4, 2);
            pActive->EndPass();
        }
        // Ends the last shader, which no later change of shader would close; with no draws there
        // is none to end.
        if (pActive) pActive->EndShader();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchOps);
}
BENCHMARK(BM_PrecomputedCalls)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
