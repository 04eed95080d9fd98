// A cube standing on a plane in a whole GL frame, through the static-mesh
// effect: its shadow-map companion draws the cube into the engine's shadow
// map from a slanted sun, and the receiving variants draw the plane, lit as
// the ground is, and the cube, seen from straight above. The shadow must fall where the sun's rays
// past the cube meet the plane, worked out by hand below, and the cube's own
// top must stay lit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/Scene/MeshSceneGL.h"

using namespace GFX;
using namespace FrameTest;
using namespace MeshScene;

namespace {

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

// The sun shines along (1, 0, -1): the map's u is x + z over -2 .. 3, its
// v is y, its depth (x - z) / 10 + 0.5, nearer the sun smaller.
const D3DXMATRIX kSunProjection = Rows({0.4f, 0, 0.1f, 0, 0, 0.5f, 0, 0, 0.4f, 0, -0.1f, 0, -0.2f, 0, 0.5f, 1});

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
            DrawMesh(pDecl, *pReceiver->GetShadowmapShader(), *pContext, kSunProjection, Cube(), kCubeColour);
        }
        if (iPoint == TOK::kRenderPointSceneOpaque) {
            pContext->SetScalar(kScShadowDarkness, kDarkness);
            // A map texel spans 0.04 m of x + z, 0.004 of depth across the top.
            pContext->SetScalar(kScShadowBias, 0.01f);
            DrawMesh(pDecl, *pGround, *pContext, kTopProjection, Plane(), kPlaneColour);
            DrawMesh(pDecl, *pReceiver, *pContext, kTopProjection, Cube(), kCubeColour);
        }
        if (iPoint == TOK::kRenderPointMainPass) Compare();
    }

    // The top's edge, 1 m up, falls 1 m further along x: the shadow
    // seen beside the cube spans x 0.5 .. 1.5, y 0 .. 1.
    void Compare()
    {
        static constexpr TopProbe kProbes[] = {
            {1.0f, 0.5f, 0xFF808080, "in the shadow beside the cube"},
            {1.3f, 0.8f, 0xFF808080, "in the shadow's far corner"},
            {0.0f, 0.5f, 0xFFFF0000, "the cube's top, lit"},
            {1.8f, 0.5f, 0xFFFFFFFF, "past the shadow"},
            {1.0f, 1.3f, 0xFFFFFFFF, "beside the shadow"},
            {1.0f, -0.5f, 0xFFFFFFFF, "where a flipped map would put it"},
            {-1.0f, 0.5f, 0xFFFFFFFF, "on the sun's side"},
        };
        ExpectTopView(kProbes, strGolden);
        bCompared = true;
    }
};

struct ReceiverCase {
    const char* szName;
    int32_t iDepth, iBlur;
    int32_t iMode;
    const char* szGolden;
};

void PrintTo(const ReceiverCase& c, std::ostream* pOut) { *pOut << c.szName; }

class ShadowReceiversGL : public MeshSceneGL, public testing::WithParamInterface<ReceiverCase> {
protected:
    void TearDown() override
    {
        m_hook.pReceiver = m_hook.pGround = nullptr;
        MeshSceneGL::TearDown();
    }

    SceneHook m_hook;
};

TEST_P(ShadowReceiversGL, TheCubesShadowFallsAwayFromTheSun)
{
    const ReceiverCase& c = GetParam();
    Override size(g_varShadowmapSize, 128);
    Override depth(g_varShadowmapDepth, c.iDepth);
    Override blur(g_varShadowmapBlur, c.iBlur);
    StartGL();
    if (IsSkipped() || HasFatalFailure()) return;
    Shadowmap* pShadowmap = m_pEngine->GetShadowmap();
    ASSERT_NE(pShadowmap, nullptr);
    if (pShadowmap->GetMode() != c.iMode) GTEST_SKIP() << "the device offers no map of kind " << c.iMode;
    ASSERT_NE(pShadowmap->GetTarget(), -1);

    m_hook.pDecl = m_pDecl;
    m_hook.pReceiver = g_pShaderCache->GetShader("Static.fx|SHADOW");
    m_hook.pGround = g_pShaderCache->GetShader("Static.fx|SHADOW|TERRAINSHADED");
    for (Shader* pShader : {m_hook.pReceiver.Get(), m_hook.pGround.Get()}) {
        ASSERT_TRUE(pShader && pShader->GetEffect());
        ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "ShadowMap"), nullptr)
            << "not the error shader: " << testing::PrintToString(m_log.Take("GFX_Shader"));
    }
    m_hook.strGolden = c.szGolden;
    AddHook(m_hook);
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
