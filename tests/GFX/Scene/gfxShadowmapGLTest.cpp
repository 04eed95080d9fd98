// The engine's shadow map drawn by the GL back end offscreen: a cube seen
// from the sun, drawn into the map at the start of the shadow pass, and a
// receiving quad that shows the map 1:1 over the back buffer in the main
// pass, read back and compared with small golden pictures in tests/data
// (VL_WRITE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/FrameFixture.h"
#include "tests/GFX/GoldenPicture.h"

using namespace GFX;
using namespace FrameTest;

namespace {

// The map's red channel as grey: a full-screen quad reading it texel by texel.
constexpr const char* kReceiverShader = "ShadowReceiver.fx";
constexpr const char* kReceiverSource = R"(
texture Map;
sampler2D MapSampler = sampler_state {
    Texture = <Map>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

glsl ReceiverVertex {
layout(location = VL_POSITION) in vec3 inPosition;
out vec2 uv;
void main()
{
    uv = vec2(inPosition.x * 0.5 + 0.5, 0.5 - inPosition.y * 0.5);
    vl_Position(vec4(inPosition, 1.0));
}
}

glsl ReceiverPixel {
in vec2 uv;
void main()
{
    float r = texture(MapSampler, uv).r;
    vl_Output(vec4(r, r, r, 1.0));
}
}

technique Receive {
    pass Lit {
        VertexShader = ReceiverVertex;
        PixelShader = ReceiverPixel;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
)";

// The cube's top seen from straight above, in the map's clip space: black,
// the map's nearest value, over the white clear. Off centre so that a flip
// of either axis shows.
void DrawCasterIntoTheMap()
{
    RenderContext* pContext = GetCurrentRenderContext();
    ASSERT_NE(pContext, nullptr);
    RenderContext& context = *pContext;
    const D3DXMATRIX view = context.GetMatrix(kMatView), projection = context.GetMatrix(kMatProjection);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    context.SetMatrix(kMatView, identity);
    context.SetMatrix(kMatProjection, identity);
    GrResetState();
    GrBegin(kGrDiffuse, kGrTriangleStrip, true);
    GrColor(0xFF000000);
    GrVertex(-0.5f, 0.5f, 0.5f);
    GrVertex(0.25f, 0.5f, 0.5f);
    GrVertex(-0.5f, -0.25f, 0.5f);
    GrVertex(0.25f, -0.25f, 0.5f);
    GrEnd();
    GrResetState();
    context.SetMatrix(kMatView, view);
    context.SetMatrix(kMatProjection, projection);
}

class ReceiverHook : public TOK::IRenderHook {
public:
    std::string strGolden;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    bool bCompared = false;

    void OnRender(int32_t iPoint) override
    {
        if (iPoint == TOK::kRenderPointShadowBegin) DrawCasterIntoTheMap();
        RenderView* pView = g_pEngine->GetCurrentView();
        if (iPoint == TOK::kRenderPointSceneOpaque && pView) DrawReceiver(*pView->pContext);
        if (iPoint == TOK::kRenderPointMainPass) {
            auto& device = *static_cast<Platform::D3D9::CDevice9*>(g_pD3DDevice);
            // The cube's shadow covers texels 16 to 39 each way; the checks keep
            // clear of its edges, where a pixel's uv falls on a texel edge.
            EXPECT_PRED2(NearColour, BackBufferPixel(device, 28, 28), 0xFF000000u) << "under the cube";
            EXPECT_PRED2(NearColour, BackBufferPixel(device, 4, 60), 0xFFFFFFFFu) << "in the open";
            EXPECT_PRED2(NearColour, BackBufferPixel(device, 44, 28), 0xFFFFFFFFu) << "right of the cube";
            ExpectBackBufferMatchesGolden(device, "GFX/Scene/" + strGolden, 2);
            bCompared = true;
        }
    }

    void DrawReceiver(RenderContext& context)
    {
        // Past the screen's edges: the uv at each pixel stays, and no edge row is left to the fill rule.
        static constexpr float kQuad[] = {-2, -2, 0.5f, 2, -2, 0.5f, -2, 2, 0.5f, 2, 2, 0.5f};
        BAS::RCPtr<Shader> pShader = g_pShaderCache->GetShader(kReceiverShader);
        ASSERT_TRUE(pShader && pShader->GetEffect());
        ASSERT_NE(context.GetShadowTexture(), nullptr);
        pShader->BeginShader();
        pShader->BeginPass(0);
        pShader->GetEffect()->SetTexture("Map", context.GetShadowTexture());
        pShader->CommitChanges();
        g_pD3DDevice->SetVertexDeclaration(pDecl);
        g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, 12);
        pShader->EndPass();
        pShader->EndShader();
    }
};

struct MapCase {
    const char* szName;
    int32_t iDepth, iBlur;
    int32_t iMode;
    bool bBlurred;
    const char* szGolden;
};

void PrintTo(const MapCase& c, std::ostream* pOut) { *pOut << c.szName; }

class ShadowmapGL : public FrameFixture, public testing::WithParamInterface<MapCase> {
protected:
    void TearDown() override
    {
        if (m_pEngine) m_pEngine->RemoveHook(&m_hook);
        if (m_hook.pDecl) m_hook.pDecl->Release();
        FrameFixture::TearDown();
    }

    ReceiverHook m_hook;
};

TEST_P(ShadowmapGL, TheCubesShadowLiesWhereItWasDrawn)
{
    const MapCase& c = GetParam();
    Override size(g_varShadowmapSize, 64);
    Override depth(g_varShadowmapDepth, c.iDepth);
    Override blur(g_varShadowmapBlur, c.iBlur);
    CopyShaders();
    std::ofstream("shaders/" + std::string(kReceiverShader)) << kReceiverSource;
    std::string strWhy;
    if (!Start("gl", strWhy, 64, 64)) {
        if (std::getenv("CI")) FAIL() << "no GL 4.5 context under CI: " << strWhy;
        GTEST_SKIP() << "no GL 4.5 context: " << strWhy;
    }
    Shadowmap* pShadowmap = m_pEngine->GetShadowmap();
    ASSERT_NE(pShadowmap, nullptr);
    if (pShadowmap->GetMode() != c.iMode) GTEST_SKIP() << "the device offers no map of kind " << c.iMode;
    EXPECT_EQ(pShadowmap->IsBlurOn(), c.bBlurred);
    EXPECT_EQ(pShadowmap->GetBlurTarget() != -1, c.bBlurred);
    ASSERT_NE(pShadowmap->GetTarget(), -1);

    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    ASSERT_EQ(g_pD3DDevice->CreateVertexDeclaration(elements, &m_hook.pDecl), D3D_OK);
    m_hook.strGolden = c.szGolden;
    m_pEngine->AddHook(&m_hook);
    GetRenderSettingsState().switches.bShadowmap = true;
    m_pEngine->RenderFrame(0);
    EXPECT_TRUE(m_hook.bCompared);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShadowmapGL,
                         testing::Values(MapCase{"ProjectedId", 0, 0, kShadowProjectedId, false, "shadow-id.argb"},
                                         MapCase{"ProjectedIdBlurred", 0, 1, kShadowProjectedId, true,
                                                 "shadow-id-blurred.argb"},
                                         MapCase{"FloatDepth", 1, 0, kShadowFloat, false, "shadow-float.argb"}),
                         [](const testing::TestParamInfo<MapCase>& info) { return info.param.szName; });

} // namespace
