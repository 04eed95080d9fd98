/*
 * Builds a repeatable load for render queues. BenchOpSet fetches the shaders, creates one vertex
 * declaration, cuts shared buffers into quads, then makes operations that point at all of these.
 * AddTo hands a queue bare pointers to the operations, so the set must outlive the queue's use of
 * them.
 */
#pragma once
// 20,000 render operations over 300 shaders and 4,000 quads held as ranges
// of shared buffers, as meshes hold theirs, for the benchmarks that submit
// and flush render queues. The shaders come from the folder's effect in the
// current shader cache, which the caller sets up with a device.
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchShaderFolder.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Render/reRenderQueue.h"

// Geometries must be a multiple of ranges per buffer: 4000 / 200 gives 20 buffers of each kind,
// and a remainder would leave fewer quads than the constructor indexes.
inline constexpr uint32_t kBenchOps = 20000, kBenchShaders = 300, kBenchGeometries = 4000,
                          kBenchRangesPerBuffer = 200;

// A quad within shared buffers.
struct BenchGeometry {
    GFX::VertexBuffer vertices;
    GFX::IndexBuffer indices;
};

class BenchOp final : public GFX::IRenderOp {
public:
    // Six indices make two triangles over four vertices. The start is 0 for every quad because its
    // offset is already in the attached range.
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
    // No users are counted, since BenchOpSet owns the operations and alone decides when they die.
    void AddUser() override {}
    void RemoveUser() override {}
    bool IsTransparent() override { return false; }

    BenchGeometry* m_pGeometry = nullptr;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
};

// The operations, each on a shader of the cache named szEffect ("Q.fx").
class BenchOpSet {
public:
    BenchOpSet(GFX::ShaderCache& cache, const std::string& strEffect)
    {
        // Names run from "Q.fx|S 0" to "Q.fx|S 299". Only bare pointers are kept, so the cache
        // must keep the shaders alive as long as the set is used.
        for (uint32_t i = 0; i < kBenchShaders; ++i)
            m_shaders.push_back(cache.GetShader(strEffect + "|S " + std::to_string(i)).Get());
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
        GFX::g_pD3DDevice->CreateVertexDeclaration(elements, &m_pDecl);
        MakeGeometry();
        for (uint32_t i = 0; i < kBenchOps; ++i) {
            auto& op = *m_ops.emplace_back(std::make_unique<BenchOp>());
            // 7919 shares no factor with 4000, so neighbouring operations land on distant quads
            // (0, 3919, 3838) and each quad is used exactly 5 times. The shader step below works
            // alike: 104729 modulo 300 gives 0, 29, 58. Neither product overflows 32 bits.
            op.m_pGeometry = m_geometries[(i * 7919u) % kBenchGeometries].get();
            op.m_pDecl = m_pDecl;
            op.SetShader(GFX::kSlotMain, m_shaders[(i * 104729u) % kBenchShaders]);
            op.SetDistance(1.0f + float((i * 31u) % 1000));
            // Comes last so that the shader and distance are already set on the operation when its
            // key is made.
            GFX::MakeRenderOpSortKey(op, op.m_pGeometry->vertices, op.m_pGeometry->indices, 0, 0);
        }
    }
    ~BenchOpSet()
    {
        // Users go before what they use: operations point at geometries, which are attached to the
        // shared buffers.
        m_ops.clear();
        m_geometries.clear();
        m_buffers.clear();
        m_indexBuffers.clear();
        m_pDecl->Release();
    }
    // A copy would release the same declaration a second time.
    BenchOpSet(const BenchOpSet&) = delete;
    BenchOpSet& operator=(const BenchOpSet&) = delete;

    void AddTo(GFX::IRenderQueue& queue) const
    {
        for (const auto& pOp : m_ops) queue.AddOp(pOp.get());
    }

    std::vector<std::unique_ptr<BenchOp>> m_ops;

private:
    void MakeGeometry()
    {
        for (uint32_t b = 0; b < kBenchGeometries / kBenchRangesPerBuffer; ++b) {
            auto& vb = *m_buffers.emplace_back(std::make_unique<GFX::VertexBuffer>());
            GFX::CreateVertexBuffer(vb, 4 * kBenchRangesPerBuffer, 12, GFX::kVertexBufferManaged);
            auto& ib = *m_indexBuffers.emplace_back(std::make_unique<GFX::IndexBuffer>());
            GFX::CreateIndexBuffer16(ib, 6 * kBenchRangesPerBuffer);
            for (uint32_t r = 0; r < kBenchRangesPerBuffer; ++r) {
                auto& g = *m_geometries.emplace_back(std::make_unique<BenchGeometry>());
                // Offsets are in bytes: range 3 starts at 3 * 4 * 12 = 144 in the vertex buffer
                // and at 3 * 6 * 2 = 36 in the 16-bit index buffer.
                g.vertices.Attach(4, r * 4 * 12, 12, vb.m_pBuffer);
                g.indices.Attach(r * 6 * 2, ib.m_pBuffer, 6);
            }
        }
    }

    std::vector<GFX::Shader*> m_shaders;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    std::vector<std::unique_ptr<GFX::VertexBuffer>> m_buffers;
    std::vector<std::unique_ptr<GFX::IndexBuffer>> m_indexBuffers;
    std::vector<std::unique_ptr<BenchGeometry>> m_geometries;
};
