/*
 * A test draws through a real render device set on a chosen back end, and reads back one merged
 * list of device calls and operation callbacks. Start builds the folder, file system, adapter,
 * device and shader cache in that order, since the later ones use the earlier; TearDown undoes
 * them in roughly the reverse. Operations made by NewOp report their parameter calls to the
 * fixture's Note, which stamps them with the current length of the device's call log. Timeline
 * uses those stamps to weave the two records together and then empties both.
 */
#pragma once
// The render device on a recording adapter, the shader cache over a
// temporary folder holding one small effect, and render operations whose
// parameter calls land in one timeline with the device calls, so a test
// reads the whole draw sequence of a flush in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Render/reRenderQueue.h"
#include "Platform/D3D9/D3D9Device.h"
#include "tests/BAS/TempFolder.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

// Defines: PASSES (1 or 2), INSTANCES (the capacity), COMPANIONS (names
// shadow-map and z-pass companions).
inline constexpr const char* kQueueTestEffect = R"(
#ifndef INSTANCES
#define INSTANCES 1
#endif
float4x4 WorldViewProjection;
float4 Tint = {1, 1, 1, 1};
int InstancesSupported = INSTANCES;
#if defined(COMPANIONS) && !defined(RT_SHADOWMAP) && !defined(RT_ZBUFFER)
string ShadowmapShader = "Q.fx";
string ZPassShader = "Q.fx";
#endif
glsl V {
layout(location = VL_POSITION) in vec3 inPosition;
void main() { vl_Position(vec4(inPosition, 1.0) * WorldViewProjection); }
}
glsl P { void main() { vl_Output(Tint); } }
technique T {
    pass A { VertexShader = V; PixelShader = P; }
#if PASSES > 1
    pass B { VertexShader = V; PixelShader = P; }
#endif
}
)";

class RenderQueueFixture : public TempFolder {
protected:
    // One noted callback. uAt is the number of device calls logged before it, so the text belongs
    // just ahead of the call with that index.
    struct Event {
        size_t uAt;
        std::string strText;
    };

    // Geometry and answers of one operation; its parameter calls go into the timeline.
    class TestOp : public GFX::IRenderOp {
    public:
        TestOp(RenderQueueFixture& fixture, std::string strName) : m_fixture(fixture), m_strName(std::move(strName)) {}

        void SetParams(GFX::Shader* pShader, uint32_t uSlot) override { Note("SetParams", pShader, uSlot); }
        void SetBatchParams(GFX::Shader* pShader, uint32_t uSlot) override { Note("SetBatchParams", pShader, uSlot); }
        void SetInstanceParams(GFX::Shader* pShader, uint32_t uSlot) override
        {
            Note("SetInstanceParams", pShader, uSlot);
        }
        void GetIndexData(uint32_t* pVertexCount, GFX::IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                          uint32_t* pIndexCount, uint32_t* pPrimitiveType) override
        {
            *pVertexCount = uVertexCount;
            *ppBuffer = pIndices;
            *pStartIndex = uStartIndex;
            *pIndexCount = uIndexCount;
            *pPrimitiveType = uPrimitive;
        }
        void GetVertexData(GFX::VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override
        {
            *ppBuffer = pVertices;
            *pFirstVertex = uFirstVertex;
        }
        IDirect3DVertexDeclaration9* GetVertexDecl() override { return pDecl; }
        void GetSortKey(uint64_t* pKey) override { *pKey = uSortKey; }
        uint32_t GetMaxInstances() override { return uMaxInstances; }
        // The fixture owns the operations until TearDown, so user counting has no effect on their
        // lifetime.
        void AddUser() override {}
        void RemoveUser() override {}
        bool IsTransparent() override { return bTransparent; }

        GFX::VertexBuffer* pVertices = nullptr;
        GFX::IndexBuffer* pIndices = nullptr;
        IDirect3DVertexDeclaration9* pDecl = nullptr;
        // The defaults describe one quad: 4 vertices and 6 indices, which as a triangle list make
        // two triangles. They fit the 256 entries of the shared buffers.
        uint32_t uFirstVertex = 0, uVertexCount = 4, uStartIndex = 0, uIndexCount = 6;
        uint32_t uPrimitive = D3DPT_TRIANGLELIST;
        uint32_t uMaxInstances = 1;
        uint64_t uSortKey = 0;
        bool bTransparent = false;

    private:
        void Note(const char* szCall, GFX::Shader* pShader, uint32_t uSlot)
        {
            // Gives the call, operation, shader name and slot separated by spaces, so operation 0
            // in slot 1 begins "SetParams 0 " and ends " 1". The shader is dereferenced for its
            // name and must not be null.
            m_fixture.Note(std::string(szCall) + " " + m_strName + " " + pShader->GetName() + " " +
                           std::to_string(uSlot));
        }
        RenderQueueFixture& m_fixture;
        std::string m_strName;
    };

    void SetUp() override { Start("recording"); }

    // The device on the named back end ("recording" or "gl").
    void Start(const std::string& strBackend)
    {
        TempFolder::SetUp();
        MakeFile("shaders/Q.fx", kQueueTestEffect);
        MakeFile("shaders/GFX/ErrorShader.fx", kQueueTestEffect);
        m_pTable = BAS::CreateDispatchFS();
        m_pTable->Mount(BAS::CreateWinFS(), "");
        m_pTable->Mount(BAS::CreateWinFS(), "write");
        BAS::SetGlobalFS(m_pTable);

        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter(strBackend, strWhy);
        DEVICE_TEST_REQUIRE(m_pD3D, strWhy);
        // Just these six calls enter the log, and so the timeline. A test that looks for another
        // device call has to widen this list first, or it will find nothing.
        m_pD3D->Config().logFilter = [](const std::string& strCall) {
            return strCall == "SetRenderState" || strCall == "SetStreamSource" || strCall == "SetIndices" ||
                   strCall == "SetVertexDeclaration" || strCall == "DrawIndexedPrimitive" || strCall == "SetProgram";
        };
        // The extra reference goes to whoever asks for the adapter; the fixture keeps its own,
        // which TearDown releases.
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        m_pRenderDevice = std::make_unique<GFX::RenderDevice>();
        ASSERT_TRUE(m_pRenderDevice->Init(64, 64, 0, 75));
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(0);
        m_pCache = std::make_unique<GFX::ShaderCache>(0x12345678);
        m_pCache->SetNamePrefix("shaders/");
        GFX::g_pShaderCache = m_pCache.get();

        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
        ASSERT_EQ(GFX::g_pD3DDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
        // Drops the calls made during set-up, so that a test's first Timeline starts with its own
        // calls.
        Device().ClearCallLog();
    }

    void TearDown() override
    {
        // Start can end before a device exists, and TearDown still runs then, so the device is
        // tested before use.
        if (GFX::g_pD3DDevice) {
            // A message passes only if its whole text equals an expected entry. One entry covers
            // any number of repeats, and an expected message that does not come is no failure.
            for (const std::string& m : Device().Messages())
                if (std::find(m_expectedMessages.begin(), m_expectedMessages.end(), m) == m_expectedMessages.end())
                    ADD_FAILURE() << m;
            GFX::g_pD3DDevice->EndScene();
        }
        // Operations, buffers, declaration and cache go before the render device, as they were
        // made on it or point to things made on it.
        m_ops.clear();
        m_vertexBuffers.clear();
        m_indexBuffers.clear();
        if (m_pDecl) m_pDecl->Release();
        GFX::g_pShaderCache = nullptr;
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        // These variables are global, so a value set by one test would otherwise carry over into
        // the next.
        GFX::g_varZPassRenderOps.Set(0);
        GFX::g_varZPassThreshold.Set(0.5f);
        m_pRenderDevice.reset();
        // The installed creator captures this fixture, so it has to be replaced before the fixture
        // is gone.
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        m_pTable = nullptr;
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    Platform::D3D9::CDevice9& Device() { return *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice); }

    // "Q.fx" with the defines, e.g. "PASSES 2|INSTANCES 4".
    GFX::Shader* Shader(const std::string& strDefines = "")
    {
        // The defines follow the file name after a bar: "PASSES 2" asks the cache for "Q.fx|PASSES
        // 2".
        BAS::RCPtr<GFX::Shader> pShader = m_pCache->GetShader(strDefines.empty() ? "Q.fx" : "Q.fx|" + strDefines);
        return pShader.Get();
    }

    GFX::VertexBuffer& NewVertexBuffer(uint32_t uCount = 256)
    {
        // The vector holds pointers, so a returned reference stays valid when later buffers make
        // the vector grow. The stride of 12 bytes matches the three floats of the vertex
        // declaration.
        auto& vb = *m_vertexBuffers.emplace_back(std::make_unique<GFX::VertexBuffer>());
        EXPECT_TRUE(GFX::CreateVertexBuffer(vb, uCount, 12, GFX::kVertexBufferManaged));
        return vb;
    }
    GFX::IndexBuffer& NewIndexBuffer(uint32_t uCount = 256)
    {
        auto& ib = *m_indexBuffers.emplace_back(std::make_unique<GFX::IndexBuffer>());
        EXPECT_TRUE(GFX::CreateIndexBuffer16(ib, uCount));
        return ib;
    }

    // An operation on the shared geometry with the shader in every slot.
    TestOp& NewOp(GFX::Shader* pShader, float fDistance = 1.0f)
    {
        // The shared buffers are made on first use and then kept, so operations differ in geometry
        // only where a test changes their fields.
        if (!m_pVertices) m_pVertices = &NewVertexBuffer();
        if (!m_pIndices) m_pIndices = &NewIndexBuffer();
        // The name is the count before insertion, so operations are called "0", "1", "2" in order
        // of creation, and timeline lines can be matched to them.
        TestOp& op = *m_ops.emplace_back(std::make_unique<TestOp>(*this, std::to_string(m_ops.size())));
        op.pVertices = m_pVertices;
        op.pIndices = m_pIndices;
        op.pDecl = m_pDecl;
        for (uint32_t uSlot = 0; uSlot < GFX::kShaderSlotCount; ++uSlot) op.SetShader(uSlot, pShader);
        op.SetDistance(fDistance);
        op.SetSize(1.0f);
        return op;
    }

    // Needs a live device, because the stamp is read from its log.
    void Note(std::string strText) { m_events.push_back({Device().CallLog().size(), std::move(strText)}); }

    // The device calls and operation calls since the last look, in order;
    // only lines starting with one of the prefixes when any are given.
    std::vector<std::string> Timeline(const std::vector<std::string>& prefixes = {})
    {
        std::vector<std::string> lines;
        const std::vector<std::string>& calls = Device().CallLog();
        size_t uEvent = 0;
        // Runs one step past the last call to pick up events noted after it. With calls a, b, c
        // and events stamped 0, 2 and 3, the result is event, a, b, event, c, event. Stamps must
        // not decrease, so clearing the device's log alone while events are pending would break
        // the merge.
        for (size_t i = 0; i <= calls.size(); ++i) {
            while (uEvent < m_events.size() && m_events[uEvent].uAt == i) lines.push_back(m_events[uEvent++].strText);
            if (i < calls.size()) lines.push_back(calls[i]);
        }
        // Both records are cleared together because the stamps count from the start of the log.
        // This happens before filtering, so lines that match no prefix are gone for the next look
        // as well.
        Device().ClearCallLog();
        m_events.clear();
        if (prefixes.empty()) return lines;
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    // Stops at the first matching prefix, so a line that fits two of them is kept
                    // once.
                    break;
                }
        return kept;
    }
    std::vector<std::string> Draws() { return Timeline({"DrawIndexedPrimitive"}); }

    BAS::RCPtr<BAS::IDispatchFS> m_pTable;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::RenderDevice> m_pRenderDevice;
    std::unique_ptr<GFX::ShaderCache> m_pCache;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    std::vector<std::unique_ptr<GFX::VertexBuffer>> m_vertexBuffers;
    std::vector<std::unique_ptr<GFX::IndexBuffer>> m_indexBuffers;
    GFX::VertexBuffer* m_pVertices = nullptr;
    GFX::IndexBuffer* m_pIndices = nullptr;
    std::deque<std::unique_ptr<TestOp>> m_ops;
    std::vector<Event> m_events;
    // Device reports a test provokes on purpose; any other fails it.
    std::vector<std::string> m_expectedMessages;
    GFX::RenderQueue m_queue;
    LogCapture m_log;
};
