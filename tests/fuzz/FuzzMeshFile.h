// A run of a mesh reader: the four mesh modules over the engine-wide
// buffer lists on a recording device of the run's own, the fuzzer's bytes
// as a file in memory read through a module's cache. What loads must keep
// every index inside its vertex buffer; the run leaves no resource behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Render/reDeferredWrites.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reRenderDevice.h"
#include "GFX/Render/reSimpleBufferLists.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/D3D9Resources.h"

class FuzzMeshRun {
public:
    FuzzMeshRun()
    {
        static const bool s_bQuiet = [] {
            BAS::SetDebuggerOutput(false);
            return true;
        }();
        (void)s_bQuiet;
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return static_cast<IDirect3D9*>(m_pD3D);
        });
        m_pDevice = std::make_unique<GFX::RenderDevice>();
        if (!m_pDevice->Init(16, 16, 0, 60)) __builtin_trap();
        GFX::InitVertexMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::InitStaticMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::InitSkinMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::GrannyInit(GFX::g_pD3DDevice, &m_vertices, &m_indices);
    }
    ~FuzzMeshRun()
    {
        GFX::GrannyDone();
        GFX::DoneSkinMeshModule();
        GFX::DoneStaticMeshModule();
        GFX::DoneVertexMeshModule();
        GFX::DiscardDeferredWrites(0);
        if (m_vertices.GetBufferCount() + m_indices.GetBufferCount() != 0) __builtin_trap();
        m_pDevice.reset();
        Platform::D3D9::SetDirect3DCreator({});
        if (!m_pD3D->Leaks().empty()) __builtin_trap();
        m_pD3D->Release();
        BAS::ShutdownGlobalFS();
    }

    static void Write(const char* szPath, const uint8_t* pData, size_t uSize)
    {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(static_cast<uint32_t>(uSize));
        if (uSize) pFile->Write(0, pData, static_cast<uint32_t>(uSize));
    }

    // A bad header is the critical error while "GFX" is enabled.
    template <class Fn>
    static auto Guarded(Fn load) -> decltype(load())
    {
        try {
            return load();
        } catch (const BAS::ExCritical&) {
            return nullptr;
        }
    }

    // Every index of the range below the vertex count, and the range inside its buffer.
    static void CheckDrawable(const GFX::IndexBuffer& ib, uint32_t uVertices)
    {
        if (!ib.m_pBuffer) return;
        const auto& bytes = static_cast<Platform::D3D9::CIndexBuffer*>(ib.m_pBuffer)->m_bytes;
        if (uint64_t(ib.m_uOffset) * 2 + uint64_t(ib.m_uCount) * 2 > bytes.size()) __builtin_trap();
        for (uint32_t i = 0; i < ib.m_uCount; ++i) {
            uint16_t index;
            std::memcpy(&index, bytes.data() + (ib.m_uOffset + i) * 2, 2);
            if (index >= uVertices) __builtin_trap();
        }
    }
    static void CheckRange(const GFX::VertexBuffer& vb, uint64_t uExpected, uint32_t uStride)
    {
        if (uExpected == 0) return;
        if (!vb.m_pBuffer || vb.m_uCount != uExpected || vb.m_uStride != uStride) __builtin_trap();
    }

private:
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pDevice;
    GFX::SimpleVertexBufferList m_vertices;
    GFX::SimpleIndexBufferList m_indices;
};
