/*
 * Surrounds each test with a started device, a writable global file system and the vertex, static
 * and skin mesh modules, and takes the modules down in reverse order. All three modules share one
 * pair of buffer lists that the fixture owns, so the lists have to outlive them. Tests put mesh
 * files in place with Write, then read what reached the device through Vertices and Indices.
 */
#pragma once
// The three mesh modules over the engine-wide buffer lists on the recording
// device, with a file system in memory for the files the test writes.
#include <cstring>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "Platform/D3D9/D3D9Resources.h"
#include "tests/GFX/RenderDeviceFixture.h"
#include "tools/meshgen/meshWriters.h"

class MeshFixture : public RenderDeviceFixture {
protected:
    void SetUp() override
    {
        // A fatal failure leaves SetUp at once, so no module is initialised without a device.
        ASSERT_TRUE(Start());
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        GFX::InitVertexMeshModule(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);
        GFX::InitStaticMeshModule(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);
        GFX::InitSkinMeshModule(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);
    }
    void TearDown() override
    {
        // The category is global, so a test that silenced it must not leave it off for the next
        // one.
        GFX::g_catGFX.m_bEnabled = true;
        GFX::DoneSkinMeshModule();
        GFX::DoneStaticMeshModule();
        GFX::DoneVertexMeshModule();
        GFX::DiscardDeferredWrites(0);
        BAS::ShutdownGlobalFS();
        RenderDeviceFixture::TearDown();
    }

    static void Write(const std::string& strPath, const std::vector<uint8_t>& bytes)
    {
        BAS::RCPtr<BAS::IBlock> pFile =
            BAS::FSOpen(strPath.c_str(), BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty()) pFile->Write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    // The elements of the vertex range as the device holds them.
    template <class T>
    static std::vector<T> Vertices(const GFX::VertexBuffer& vb)
    {
        std::vector<T> out(vb.m_uCount);
        // A range without a buffer gives an empty list, not m_uCount zeroed elements.
        if (!vb.m_pBuffer) return {};
        const auto& bytes = static_cast<Platform::D3D9::CVertexBuffer*>(vb.m_pBuffer)->m_bytes;
        // The offset of a vertex range is used as bytes, while Indices multiplies its offset by 2
        // because it counts indices.
        std::memcpy(out.data(), bytes.data() + vb.m_uOffset, out.size() * sizeof(T));
        return out;
    }
    static std::vector<uint16_t> Indices(const GFX::IndexBuffer& ib)
    {
        std::vector<uint16_t> out(ib.m_uCount);
        if (!ib.m_pBuffer) return {};
        const auto& bytes = static_cast<Platform::D3D9::CIndexBuffer*>(ib.m_pBuffer)->m_bytes;
        std::memcpy(out.data(), bytes.data() + ib.m_uOffset * 2, out.size() * 2);
        return out;
    }

    GFX::SimpleVertexBufferList m_vertexLists;
    GFX::SimpleIndexBufferList m_indexLists;
};

// One vertex with every component set to values that quantise exactly.
inline GFX::MeshSourceVertex SampleVertex(float x, float y, float z)
{
    GFX::MeshSourceVertex v;
    v.position = {x, y, z};
    v.normal = {0, 0, 1};
    // Tangent cross normal is (0, -1, 0), and the -1 in w turns that into the binormal below.
    v.tangent = {1, 0, 0, -1};
    v.binormal = {0, 1, 0};
    v.uv = {0.25f, 0.5f};
    v.uv2 = {1, 0};
    v.bones = {0, 0, 0, 0};
    v.weights = {1, 0, 0, 0};
    return v;
}

// A triangle of three such vertices.
inline std::vector<GFX::MeshSourceVertex> SampleTriangle()
{
    return {SampleVertex(1, -2, 0.5f), SampleVertex(3, 4, 1), SampleVertex(0, 0, 2)};
}
