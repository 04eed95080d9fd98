// A cube standing on a plane in a whole GL frame, through the static-mesh
// effect: its shadow-map companion draws the cube into the engine's shadow
// map from a slanted sun, and the receiving variants draw the plane, lit as
// the ground is, and the cube, seen from straight above. The shadow must fall where the sun's rays
// past the cube meet the plane, worked out by hand below, and the cube's own
// top must stay lit.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "GFX/Render/reEngine.h"
#include "GFX/Render/reRenderContext.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Render/reShader.h"
#include "GFX/Render/reShaderCache.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/Render/BackBufferPixel.h"
#include "tests/GFX/Render/GoldenPicture.h"
#include "tests/GFX/Scene/FrameFixture.h"

using namespace GFX;
using namespace FrameTest;

namespace {

// The static meshes' vertex: position at 300 to the metre, its w the copy.
struct MeshVertex {
    float afPosition[4];
    float afUV[4];
};

MeshVertex At(float x, float y, float z) { return {{x * 300.0f, y * 300.0f, z * 300.0f, 0.0f}, {}}; }

// Two triangles of the quad a, b, c, d.
void AddQuad(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
             const MeshVertex& d)
{
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The plane z = 0, past the screen's edges so that no edge row is left to the fill rule.
std::vector<MeshVertex> Plane()
{
    std::vector<MeshVertex> v;
    AddQuad(v, At(-3, -3, 0), At(3, -3, 0), At(3, 3, 0), At(-3, 3, 0));
    return v;
}

// The cube x in -0.5 .. 0.5, y in 0 .. 1, z in 0 .. 1: off the x axis, so that a
// flip of the map's v shows.
std::vector<MeshVertex> Cube()
{
    std::vector<MeshVertex> v;
    const float x0 = -0.5f, x1 = 0.5f, y0 = 0.0f, y1 = 1.0f;
    AddQuad(v, At(x0, y0, 1), At(x1, y0, 1), At(x1, y1, 1), At(x0, y1, 1));
    AddQuad(v, At(x0, y0, 0), At(x0, y1, 0), At(x1, y1, 0), At(x1, y0, 0));
    AddQuad(v, At(x0, y0, 0), At(x1, y0, 0), At(x1, y0, 1), At(x0, y0, 1));
    AddQuad(v, At(x0, y1, 0), At(x0, y1, 1), At(x1, y1, 1), At(x1, y1, 0));
    AddQuad(v, At(x0, y0, 0), At(x0, y0, 1), At(x0, y1, 1), At(x0, y1, 0));
    AddQuad(v, At(x1, y0, 0), At(x1, y1, 0), At(x1, y1, 1), At(x1, y0, 1));
    return v;
}

D3DXMATRIX Rows(const std::array<float, 16>& m)
{
    D3DXMATRIX out;
    for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = m[size_t(i)];
    return out;
}

// The sun shines along (1, 0, -1): the map's u is x + z over -2 .. 3, its
// v is y, its depth (x - z) / 10 + 0.5, nearer the sun smaller.
const D3DXMATRIX kSunProjection = Rows({0.4f, 0, 0.1f, 0, 0, 0.5f, 0, 0, 0.4f, 0, -0.1f, 0, -0.2f, 0, 0.5f, 1});
// Straight down over -2 .. 2 each way, higher nearer.
const D3DXMATRIX kTopProjection = Rows({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.25f, 0, 0, 0, 0.5f, 1});

constexpr D3DXVECTOR4 kCubeColour{1, 0, 0, 1};
constexpr D3DXVECTOR4 kPlaneColour{1, 1, 1, 1};
constexpr float kDarkness = 0.5f;

class SceneHook : public TOK::IRenderHook {
public:
    std::string strGolden;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    BAS::RCPtr<Shader> pReceiver, pGround;
    bool bCompared = false;

    void OnRender(int32_t iPoint) override
    {
        RenderContext* pContext = GetCurrentRenderContext();
        ASSERT_NE(pContext, nullptr);
        if (iPoint == TOK::kRenderPointShadowBegin) {
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            pContext->SetMatrix(kMatLightView, identity);
            pContext->SetMatrix(kMatLightProjection, kSunProjection);
            ASSERT_TRUE(pReceiver->GetShadowmapShader()) << "the receiver names its caster";
            Draw(*pReceiver->GetShadowmapShader(), *pContext, kSunProjection, Cube(), kCubeColour);
        }
        if (iPoint == TOK::kRenderPointSceneOpaque) {
            pContext->SetScalar(kScShadowDarkness, kDarkness);
            // A map texel spans 0.04 m of x + z, 0.004 of depth across the top.
            pContext->SetScalar(kScShadowBias, 0.01f);
            Draw(*pGround, *pContext, kTopProjection, Plane(), kPlaneColour);
            Draw(*pReceiver, *pContext, kTopProjection, Cube(), kCubeColour);
        }
        if (iPoint == TOK::kRenderPointMainPass) Compare();
    }

    // Seen from above a metre is 16 pixels and (0, 0) lies at (32, 32), y
    // upwards. The top's edge, 1 m up, falls 1 m further along x: the shadow
    // seen beside the cube spans x 0.5 .. 1.5, y 0 .. 1.
    void Compare()
    {
        auto& device = *static_cast<Platform::D3D9::CDevice9*>(g_pD3DDevice);
        const auto pixel = [](float x, float y) { return std::array<uint32_t, 2>{uint32_t(16 * (x + 2)), uint32_t(16 * (2 - y))}; };
        struct Probe {
            float x, y;
            uint32_t uColour;
            const char* szWhere;
        };
        static constexpr Probe kProbes[] = {
            {1.0f, 0.5f, 0xFF808080, "in the shadow beside the cube"},
            {1.3f, 0.8f, 0xFF808080, "in the shadow's far corner"},
            {0.0f, 0.5f, 0xFFFF0000, "the cube's top, lit"},
            {1.8f, 0.5f, 0xFFFFFFFF, "past the shadow"},
            {1.0f, 1.3f, 0xFFFFFFFF, "beside the shadow"},
            {1.0f, -0.5f, 0xFFFFFFFF, "where a flipped map would put it"},
            {-1.0f, 0.5f, 0xFFFFFFFF, "on the sun's side"},
        };
        for (const Probe& p : kProbes) {
            const auto [u, v] = pixel(p.x, p.y);
            EXPECT_PRED2(NearColour, BackBufferPixel(device, u, v), p.uColour) << p.szWhere;
        }
        ExpectBackBufferMatchesGolden(device, "GFX/Scene/" + strGolden, 2);
        bCompared = true;
    }

    void Draw(Shader& shader, RenderContext& context, const D3DXMATRIX& projection,
              const std::vector<MeshVertex>& vertices, const D3DXVECTOR4& colour)
    {
        ASSERT_NE(shader.GetEffect(), nullptr) << shader.GetName();
        const D3DXMATRIX view = context.GetMatrix(kMatView), oldProjection = context.GetMatrix(kMatProjection);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        context.SetMatrix(kMatView, identity);
        context.SetMatrix(kMatProjection, projection);
        g_pD3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        shader.BeginShader();
        shader.SetFrameParameters();
        shader.BeginPass(0);
        shader.SetObjectParameters(identity, nullptr, nullptr, 0, 0, uint32_t(kNoShaderSlot));
        shader.GetEffect()->SetVector("MaterialColor", &colour.x);
        // The sun's projection above keeps depth within 0 .. 1 already.
        shader.GetEffect()->SetFloat("ShadowDepthScale", 1.0f);
        shader.CommitChanges();
        g_pD3DDevice->SetVertexDeclaration(pDecl);
        g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(vertices.size() / 3), vertices.data(),
                                      sizeof(MeshVertex));
        shader.EndPass();
        shader.EndShader();
        context.SetMatrix(kMatView, view);
        context.SetMatrix(kMatProjection, oldProjection);
    }
};

struct ReceiverCase {
    const char* szName;
    int32_t iDepth, iBlur;
    int32_t iMode;
    const char* szGolden;
};

void PrintTo(const ReceiverCase& c, std::ostream* pOut) { *pOut << c.szName; }

class ShadowReceiversGL : public FrameFixture, public testing::WithParamInterface<ReceiverCase> {
protected:
    void TearDown() override
    {
        if (m_pEngine) m_pEngine->RemoveHook(&m_hook);
        if (m_hook.pDecl) m_hook.pDecl->Release();
        m_hook.pReceiver = m_hook.pGround = nullptr;
        FrameFixture::TearDown();
    }

    SceneHook m_hook;
};

TEST_P(ShadowReceiversGL, TheCubesShadowFallsAwayFromTheSun)
{
    const ReceiverCase& c = GetParam();
    Override size(g_varShadowmapSize, 128);
    Override depth(g_varShadowmapDepth, c.iDepth);
    Override blur(g_varShadowmapBlur, c.iBlur);
    CopyShaders();
    std::string strWhy;
    if (!Start("gl", strWhy, 64, 64)) {
        if (std::getenv("CI")) FAIL() << "no GL 4.5 context under CI: " << strWhy;
        GTEST_SKIP() << "no GL 4.5 context: " << strWhy;
    }
    Shadowmap* pShadowmap = m_pEngine->GetShadowmap();
    ASSERT_NE(pShadowmap, nullptr);
    if (pShadowmap->GetMode() != c.iMode) GTEST_SKIP() << "the device offers no map of kind " << c.iMode;
    ASSERT_NE(pShadowmap->GetTarget(), -1);

    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 16, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END};
    ASSERT_EQ(g_pD3DDevice->CreateVertexDeclaration(elements, &m_hook.pDecl), D3D_OK);
    m_hook.pReceiver = g_pShaderCache->GetShader("Static.fx|SHADOW");
    m_hook.pGround = g_pShaderCache->GetShader("Static.fx|SHADOW|TERRAINSHADED");
    for (Shader* pShader : {m_hook.pReceiver.Get(), m_hook.pGround.Get()}) {
        ASSERT_TRUE(pShader && pShader->GetEffect());
        ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "ShadowMap"), nullptr)
            << "not the error shader: " << testing::PrintToString(m_log.Take("GFX_Shader"));
    }
    m_hook.strGolden = c.szGolden;
    m_pEngine->AddHook(&m_hook);
    GetRenderSettingsState().switches.bShadowmap = true;
    m_pEngine->RenderFrame(0);
    EXPECT_TRUE(m_hook.bCompared);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShadowReceiversGL,
                         testing::Values(ReceiverCase{"ProjectedId", 0, 0, kShadowProjectedId, "receivers-id.argb"},
                                         ReceiverCase{"ProjectedIdBlurred", 0, 1, kShadowProjectedId,
                                                      "receivers-id-blurred.argb"},
                                         ReceiverCase{"FloatDepth", 1, 0, kShadowFloat, "receivers-float.argb"}),
                         [](const testing::TestParamInfo<ReceiverCase>& info) { return info.param.szName; });

} // namespace
