// A run of a mesh reader: the four mesh modules over the engine-wide
// buffer lists on a recording device of the run's own, the fuzzer's bytes
// as a file in memory read through a module's cache. What loads must keep
// every index inside its vertex buffer, and draw through the render queue
// with the sample's mesh effects inside its buffers; the run leaves no
// resource behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/D3D9Resources.h"

// Builds the engine state that mesh loading needs, all of it in globals, so one run exists at a
// time. The constructor goes from the file system to the device, the shader cache and the mesh
// modules, each step using the ones before it, and the destructor takes them down and traps if a
// buffer or device resource is left. In between, a target stores its input with Write, loads it
// through Guarded, tests the buffers with CheckDrawable and CheckRange and renders with Draw.
class FuzzMeshRun {
public:
    FuzzMeshRun()
    {
        static const bool s_bQuiet = [] {
            BAS::SetDebuggerOutput(false);
            return true;
        }();
        (void)s_bQuiet;
        // Comes before the effects are written, since Write and FSCreateDir go through the global
        // file system.
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        // Each caller gets a reference of its own. The run keeps the one from creation, so m_pD3D
        // can still be asked for leaks after the render device is gone.
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return static_cast<IDirect3D9*>(m_pD3D);
        });
        m_pDevice = std::make_unique<GFX::RenderDevice>();
        if (!m_pDevice->Init(16, 16, 0, 60)) __builtin_trap();
        for (const char* szFolder : {"shaders", "shaders/lib", "shaders/GFX"}) BAS::FSCreateDir(szFolder);
        for (const auto& [strName, strText] : MeshEffects())
            Write(strName.c_str(), reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(0);
        m_pCache = std::make_unique<GFX::ShaderCache>(0x12345678);
        // The same prefix MeshEffects gives its names, so effects are asked for relative to that
        // folder.
        m_pCache->SetNamePrefix("shaders/");
        GFX::g_pShaderCache = m_pCache.get();
        // All four modules share these two lists, so a single count in the destructor covers the
        // buffers of every mesh kind.
        GFX::InitVertexMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::InitStaticMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::InitSkinMeshModule(GFX::g_pD3DDevice, &m_vertices, &m_indices);
        GFX::GrannyInit(GFX::g_pD3DDevice, &m_vertices, &m_indices);
    }
    ~FuzzMeshRun()
    {
        GFX::GrannyDone();
        // Cleared before the cache is destroyed, so the global never points at a dead object.
        GFX::g_pShaderCache = nullptr;
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        GFX::DoneSkinMeshModule();
        GFX::DoneStaticMeshModule();
        GFX::DoneVertexMeshModule();
        GFX::DiscardDeferredWrites(0);
        // Meshes still held by the target would keep their buffers counted here, so it must let go
        // of them before the run ends.
        if (m_vertices.GetBufferCount() + m_indices.GetBufferCount() != 0) __builtin_trap();
        m_pDevice.reset();
        // The creator captures this run and must not outlive it.
        Platform::D3D9::SetDirect3DCreator({});
        if (!m_pD3D->Leaks().empty()) __builtin_trap();
        m_pD3D->Release();
        BAS::ShutdownGlobalFS();
    }

    static void Write(const char* szPath, const uint8_t* pData, size_t uSize)
    {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(static_cast<uint32_t>(uSize));
        // Empty input still leaves a file, of size 0, and pData is not touched.
        if (uSize) pFile->Write(0, pData, static_cast<uint32_t>(uSize));
    }

    // A bad header is the critical error while "GFX" is enabled.
    template <class Fn>
    static auto Guarded(Fn load) -> decltype(load())
    {
        try {
            return load();
        } catch (const BAS::ExCritical&) {
            // A critical error looks to the caller like a load that gave nothing; other exceptions
            // pass through.
            return nullptr;
        }
    }

    // Every index of the range below the vertex count, and the range inside its buffer.
    static void CheckDrawable(const GFX::IndexBuffer& ib, uint32_t uVertices)
    {
        if (!ib.m_pBuffer) return;
        const auto& bytes = static_cast<Platform::D3D9::CIndexBuffer*>(ib.m_pBuffer)->m_bytes;
        // Offset and count are in 16-bit indices: offset 3 with count 6 needs 18 bytes. The sum is
        // made in 64 bits because an offset of 0x80000000 doubled in 32 bits would wrap to 0 and
        // pass.
        if (uint64_t(ib.m_uOffset) * 2 + uint64_t(ib.m_uCount) * 2 > bytes.size()) __builtin_trap();
        for (uint32_t i = 0; i < ib.m_uCount; ++i) {
            uint16_t index;
            std::memcpy(&index, bytes.data() + (ib.m_uOffset + i) * 2, 2);
            // With 4 vertices, 3 is the last index allowed.
            if (index >= uVertices) __builtin_trap();
        }
    }
    static void CheckRange(const GFX::VertexBuffer& vb, uint64_t uExpected, uint32_t uStride)
    {
        // Where no vertices are expected, even a missing buffer passes.
        if (uExpected == 0) return;
        if (!vb.m_pBuffer || vb.m_uCount != uExpected || vb.m_uStride != uStride) __builtin_trap();
    }

    // The mesh as an object with the effect named, animated when an
    // animation is given, prepared, submitted and flushed: the recording
    // device reports any draw past its buffers.
    void Draw(const BAS::RCPtr<GFX::IMesh>& pMesh, const char* szShader,
              const BAS::RCPtr<GFX::IRenderAnim>& pAnim = BAS::RCPtr<GFX::IRenderAnim>())
    {
        std::unique_ptr<GFX::IRenderObj> pObj = pMesh->CreateRenderObj();
        if (!pObj) return;
        BAS::RCPtr<GFX::Shader> pShader = m_pCache->GetShader(szShader);
        if (!pShader) __builtin_trap();
        pObj->SetMesh(pMesh);
        pObj->SetMaterial(BAS::RCPtr<GFX::Material>(new GFX::Material));
        // Every slot of every op gets the same effect, so the slot chosen for the queue below
        // always has one.
        for (uint32_t uOp = 0; uOp < pObj->GetOpCount(); ++uOp)
            for (uint32_t uSlot = 0; uSlot < GFX::kShaderSlotCount; ++uSlot) pObj->GetOp(uOp)->SetShader(uSlot, pShader.Get());
        if (pAnim) pObj->SetAnim(pAnim, 0, 0, 0);
        pObj->AdvanceTime(250);
        pObj->UpdateWorldMatrix();
        GFX::RenderContext context;
        GFX::SetCurrentRenderContext(&context);
        GFX::RenderQueue queue;
        queue.SetShaderSlot(GFX::kSlotMain);
        if (GFX::g_pD3DDevice->BeginScene() != D3D_OK) __builtin_trap();
        pObj->PrepareRender();
        pObj->Submit(&queue);
        queue.FlushOpaque(false);
        queue.FlushTransparent();
        GFX::g_pD3DDevice->EndScene();
        // The context is a local, so the global pointer is dropped before it goes out of scope.
        GFX::SetCurrentRenderContext(nullptr);
        if (!m_pD3D->Device()->Messages().empty()) __builtin_trap();
    }

private:
    // The sample's mesh effects and what they include, read once.
    static const std::vector<std::pair<std::string, std::string>>& MeshEffects()
    {
        // Read from disk once per process; each run writes these texts into its own new file
        // system.
        static const std::vector<std::pair<std::string, std::string>> s_files = [] {
            std::vector<std::pair<std::string, std::string>> files;
            const std::filesystem::path shaders = std::filesystem::path(VL_SAMPLE_DATA) / "shaders";
            for (const char* szName : {"Static.fx", "Skinned.fx", "VertexAnim.fx", "GFX/ErrorShader.fx"})
                files.emplace_back(szName, "");
            for (const auto& entry : std::filesystem::directory_iterator(shaders / "lib"))
                files.emplace_back("lib/" + entry.path().filename().string(), "");
            for (auto& [strName, strText] : files) {
                std::ifstream file(shaders / strName, std::ios::binary);
                strText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
                // A file that cannot be opened also reads as empty, so this catches missing
                // effects too.
                if (strText.empty()) __builtin_trap();
                // Changed only after the read, which needs the name relative to the sample's
                // folder: "lib/x" becomes "shaders/lib/x".
                strName = "shaders/" + strName;
            }
            return files;
        }();
        return s_files;
    }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pDevice;
    std::unique_ptr<GFX::ShaderCache> m_pCache;
    // Members outlive the destructor's body, so both lists are destroyed after the device; the
    // count check there makes sure they are empty by then.
    GFX::SimpleVertexBufferList m_vertices;
    GFX::SimpleIndexBufferList m_indices;
};
