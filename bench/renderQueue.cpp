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

#include "bench/BenchShaderFolder.h"
#include "GFX/Render/reIndexBuffer.h"
#include "GFX/Render/reRenderDevice.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reVertexBuffer.h"
#include "Platform/D3D9/D3D9Device.h"

namespace {

constexpr uint32_t kOps = 20000, kShaders = 300, kGeometries = 4000, kRangesPerBuffer = 200;

// A quad within shared buffers, as meshes hold their ranges.
struct Geometry {
    GFX::VertexBuffer vertices;
    GFX::IndexBuffer indices;
};

class BenchOp final : public GFX::IRenderOp {
public:
    void GetIndexData(uint32_t* pVertexCount, GFX::IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                      uint32_t* pIndexCount, uint32_t* pPrimitiveType) override
    {
        *pVertexCount = 4;
        *ppBuffer = &m_pGeometry->indices;
        *pStartIndex = 0;
        *pIndexCount = 6;
        *pPrimitiveType = D3DPT_TRIANGLELIST;
    }
    void GetVertexData(GFX::VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override
    {
        *ppBuffer = &m_pGeometry->vertices;
        *pFirstVertex = 0;
    }
    IDirect3DVertexDeclaration9* GetVertexDecl() override { return m_pDecl; }
    void GetSortKey(uint64_t* pKey) override { *pKey = GetStoredSortKey(); }
    void AddUser() override {}
    void RemoveUser() override {}
    bool IsTransparent() override { return false; }

    Geometry* m_pGeometry = nullptr;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
};

class QueueWorld {
public:
    QueueWorld()
    {
        for (uint32_t i = 0; i < kShaders; ++i)
            m_shaders.push_back(m_folder.Cache().GetShader("Q.fx|S " + std::to_string(i)).Get());

        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
        GFX::g_pD3DDevice->CreateVertexDeclaration(elements, &m_pDecl);
        MakeGeometry();
        for (uint32_t i = 0; i < kOps; ++i) {
            auto& op = *m_ops.emplace_back(std::make_unique<BenchOp>());
            op.m_pGeometry = m_geometries[(i * 7919u) % kGeometries].get();
            op.m_pDecl = m_pDecl;
            op.SetShader(GFX::kSlotMain, m_shaders[(i * 104729u) % kShaders]);
            op.SetDistance(1.0f + float((i * 31u) % 1000));
            GFX::MakeRenderOpSortKey(op, op.m_pGeometry->vertices, op.m_pGeometry->indices, 0, 0);
        }
        GFX::g_pD3DDevice->BeginScene();
    }

    ~QueueWorld()
    {
        GFX::g_pD3DDevice->EndScene();
        m_ops.clear();
        m_geometries.clear();
        m_buffers.clear();
        m_indexBuffers.clear();
        m_pDecl->Release();
        m_shaders.clear();
    }

    std::vector<std::unique_ptr<BenchOp>> m_ops;

private:
    void MakeGeometry()
    {
        for (uint32_t b = 0; b < kGeometries / kRangesPerBuffer; ++b) {
            auto& vb = *m_buffers.emplace_back(std::make_unique<GFX::VertexBuffer>());
            GFX::CreateVertexBuffer(vb, 4 * kRangesPerBuffer, 12, GFX::kVertexBufferManaged);
            auto& ib = *m_indexBuffers.emplace_back(std::make_unique<GFX::IndexBuffer>());
            GFX::CreateIndexBuffer16(ib, 6 * kRangesPerBuffer);
            for (uint32_t r = 0; r < kRangesPerBuffer; ++r) {
                auto& g = *m_geometries.emplace_back(std::make_unique<Geometry>());
                g.vertices.Attach(4, r * 4 * 12, 12, vb.m_pBuffer);
                g.indices.Attach(r * 6 * 2, ib.m_pBuffer, 6);
            }
        }
    }

    BenchShaderFolder m_folder;
    std::vector<GFX::Shader*> m_shaders;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    std::vector<std::unique_ptr<GFX::VertexBuffer>> m_buffers;
    std::vector<std::unique_ptr<GFX::IndexBuffer>> m_indexBuffers;
    std::vector<std::unique_ptr<Geometry>> m_geometries;
};

void BM_QueueSubmitAndFlush(benchmark::State& state)
{
    QueueWorld world;
    GFX::RenderQueue queue;
    queue.SetShaderSlot(GFX::kSlotMain);
    for (auto _ : state) {
        queue.Clear();
        for (auto& pOp : world.m_ops) queue.AddOp(pOp.get());
        queue.FlushOpaque(false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOps);
}
BENCHMARK(BM_QueueSubmitAndFlush)->Unit(benchmark::kMicrosecond);

// What the queue draws, in its order, found once; then only the calls.
void BM_PrecomputedCalls(benchmark::State& state)
{
    QueueWorld world;
    struct Draw {
        BenchOp* pOp;
        GFX::Shader* pShader;
        IDirect3DVertexBuffer9* pVertices;
        uint32_t uStreamOffset;
        IDirect3DIndexBuffer9* pIndices;
        uint32_t uStartIndex;
    };
    std::vector<Draw> draws;
    for (auto& pOp : world.m_ops) {
        Geometry& g = *pOp->m_pGeometry;
        draws.push_back({pOp.get(), pOp->GetShader(GFX::kSlotMain), g.vertices.m_pBuffer, g.vertices.m_uOffset,
                         g.indices.m_pBuffer, g.indices.m_uOffset / 2});
    }
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        if (a.pShader->GetBucketIndex() != b.pShader->GetBucketIndex())
            return a.pShader->GetBucketIndex() < b.pShader->GetBucketIndex();
        if (a.pOp->GetStoredSortKey() != b.pOp->GetStoredSortKey())
            return a.pOp->GetStoredSortKey() < b.pOp->GetStoredSortKey();
        return a.pOp->GetDistance() < b.pOp->GetDistance();
    });
    for (auto _ : state) {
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
            if (d.pIndices != pIndices) {
                pIndices = d.pIndices;
                GFX::g_pD3DDevice->SetIndices(d.pIndices);
            }
            if (d.pOp->m_pDecl != pDecl) {
                pDecl = d.pOp->m_pDecl;
                GFX::g_pD3DDevice->SetVertexDeclaration(pDecl);
            }
            d.pOp->SetParams(pActive, GFX::kSlotMain);
            pActive->CommitChanges();
            GFX::g_pRenderDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, d.uStartIndex, 4, 2);
            pActive->EndPass();
        }
        if (pActive) pActive->EndShader();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOps);
}
BENCHMARK(BM_PrecomputedCalls)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
