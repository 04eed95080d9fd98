#pragma once
// A whole 64 by 64 GL frame in which a test's hook draws quads through the
// static-mesh effect: the mesh vertex, a plane and a straight-down
// projection, and one draw with the test's own matrices and values.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderParamBinding.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Render/reRenderOp.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/FrameFixture.h"
#include "tests/GFX/GoldenPicture.h"

namespace MeshScene {

// The static meshes' vertex: position at 300 to the metre, its w the copy.
struct MeshVertex {
    float afPosition[4];
    float afUV[4];
};

inline MeshVertex At(float x, float y, float z) { return {{x * 300.0f, y * 300.0f, z * 300.0f, 0.0f}, {}}; }

// Two triangles of the quad a, b, c, d.
inline void AddQuad(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                    const MeshVertex& d)
{
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The plane z = 0, past the screen's edges so that no edge row is left to the fill rule.
inline std::vector<MeshVertex> Plane()
{
    std::vector<MeshVertex> v;
    AddQuad(v, At(-3, -3, 0), At(3, -3, 0), At(3, 3, 0), At(-3, 3, 0));
    return v;
}

inline D3DXMATRIX Rows(const std::array<float, 16>& m)
{
    D3DXMATRIX out;
    for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = m[size_t(i)];
    return out;
}

// Straight down over -2 .. 2 each way, higher nearer: a metre is 16
// pixels, (0, 0) lies at (32, 32), y upwards.
inline const D3DXMATRIX kTopProjection = Rows({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.25f, 0, 0, 0, 0.5f, 1});

// A point of the plane seen from above and the colour expected there.
struct TopProbe {
    float x, y;
    uint32_t uColour;
    const char* szWhere;
};

// The pixel of each probe, then the whole back buffer against the golden of tests/data/GFX/Scene.
inline void ExpectTopView(std::span<const TopProbe> probes, const std::string& strGolden)
{
    auto& device = *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice);
    for (const TopProbe& p : probes)
        EXPECT_PRED2(NearColour, BackBufferPixel(device, uint32_t(16 * (p.x + 2)), uint32_t(16 * (2 - p.y))), p.uColour)
            << p.szWhere;
    ExpectBackBufferMatchesGolden(device, "GFX/Scene/" + strGolden, 2);
}

// One draw of the triangles, placed as they are, through the projection
// given from the identity view, with the object's values bound in the main slot.
inline void DrawMesh(IDirect3DVertexDeclaration9* pDecl, GFX::Shader& shader, GFX::RenderContext& context,
                     const D3DXMATRIX& projection, const std::vector<MeshVertex>& vertices, const D3DXVECTOR4& colour,
                     const std::vector<GFX::ShaderParamBinding>& bindings = {})
{
    ASSERT_NE(shader.GetEffect(), nullptr) << shader.GetName();
    const D3DXMATRIX view = context.GetMatrix(GFX::kMatView), oldProjection = context.GetMatrix(GFX::kMatProjection);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    context.SetMatrix(GFX::kMatView, identity);
    context.SetMatrix(GFX::kMatProjection, projection);
    GFX::g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    GFX::g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    shader.BeginShader();
    shader.SetFrameParameters();
    shader.BeginPass(0);
    shader.SetObjectParameters(identity, nullptr, bindings.data(), uint32_t(bindings.size()), 0, GFX::kSlotMain);
    shader.GetEffect()->SetVector("MaterialColor", &colour.x);
    // The test's light projections keep depth within 0 .. 1 already.
    shader.GetEffect()->SetFloat("ShadowDepthScale", 1.0f);
    shader.CommitChanges();
    GFX::g_pD3DDevice->SetVertexDeclaration(pDecl);
    GFX::g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(vertices.size() / 3), vertices.data(),
                                  sizeof(MeshVertex));
    shader.EndPass();
    shader.EndShader();
    context.SetMatrix(GFX::kMatView, view);
    context.SetMatrix(GFX::kMatProjection, oldProjection);
}

class MeshSceneGL : public FrameTest::FrameFixture {
protected:
    void TearDown() override
    {
        if (m_pEngine && m_pHook) m_pEngine->RemoveHook(m_pHook);
        if (m_pDecl) m_pDecl->Release();
        FrameTest::FrameFixture::TearDown();
    }

    // Skips without a GL context (fails under CI); the caller returns when
    // the test is skipped or failed.
    void StartGL()
    {
        CopyShaders();
        std::string strWhy;
        if (!Start("gl", strWhy, 64, 64)) {
            if (std::getenv("CI")) FAIL() << "no GL 4.5 context under CI: " << strWhy;
            GTEST_SKIP() << "no GL 4.5 context: " << strWhy;
        }
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 16, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END};
        ASSERT_EQ(GFX::g_pD3DDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
    }

    // The hook is removed before the engine goes.
    void AddHook(TOK::IRenderHook& hook)
    {
        m_pHook = &hook;
        m_pEngine->AddHook(&hook);
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    TOK::IRenderHook* m_pHook = nullptr;
};

} // namespace MeshScene
