// A grey plane in a whole GL frame, drawn through the static-mesh variant a
// material picks for an object with two point lights (context flag bits 8
// and 9), the lights' values bound under the object's names. Seen from
// straight above, the plane must be brighter under each light by the
// light's ramp and back to its own colour past the outer radius.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderParamBinding.h"
#include "GFX/Render/reMaterial.h"
#include "tests/GFX/Scene/MeshSceneGL.h"

using namespace GFX;
using namespace MeshScene;

namespace {

constexpr D3DXVECTOR4 kPlaneColour{0.4f, 0.4f, 0.4f, 1};

// {metres, inner radius} and {colour, 1 / (outer - inner)}, as the light
// records hand them: a warm light 1 m over the origin, inner radius 1.2,
// outer 2.2; a green one on the plane at (-1.5, 1.5), radii 0.1 and 0.35;
// the third slot unused.
constexpr float kLightPos[12] = {0, 0, 1, 1.2f, -1.5f, 1.5f, 0, 0.1f, 0, 0, 0, 0};
constexpr float kLightParams[12] = {0.5f, 0.3f, 0.1f, 1.0f, 0, 1, 0, 4.0f, 0, 0, 0, 0};

class LitPlaneHook : public TOK::IRenderHook {
public:
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    Shader* pShader = nullptr;
    std::vector<ShaderParamBinding> bindings;
    bool bCompared = false;

    void OnRender(int32_t iPoint) override
    {
        RenderContext* pContext = GetCurrentRenderContext();
        ASSERT_NE(pContext, nullptr);
        if (iPoint == TOK::kRenderPointSceneOpaque)
            DrawMesh(pDecl, *pShader, *pContext, kTopProjection, Plane(), kPlaneColour, bindings);
        if (iPoint == TOK::kRenderPointMainPass) Compare();
    }

    // 0.4 × (1 + the lights' colours × reach), reach = clamp(1 - (d - inner)
    // / (outer - inner), 0, 1), d from the probed pixel's centre.
    void Compare()
    {
        static constexpr TopProbe kProbes[] = {
            // d = 1.001, inside the inner radius: 0.4 × (1.5, 1.3, 1.1).
            {0.0f, 0.0f, 0xFF998570, "under the warm light"},
            // The centre (1.531, -0.031): d = 1.829, reach 0.371.
            {1.5f, 0.0f, 0xFF79716A, "half way down the warm light's ramp"},
            // The centre (0.031, -1.969): d = 2.208, past the outer radius.
            {0.0f, -1.97f, 0xFF666666, "just past the warm light's reach"},
            // d = 0.044 from the green light: 0.4 × (1, 2, 1).
            {-1.5f, 1.5f, 0xFF66CC66, "under the green light"},
            {1.9f, -1.9f, 0xFF666666, "far from both"},
        };
        ExpectTopView(kProbes, "point-lights.argb");
        bCompared = true;
    }
};

ShaderParamBinding Bound(Shader& shader, const char* szName, const float* pValues)
{
    ShaderParamBinding binding;
    binding.name = BAS::StringKey(szName);
    binding.pValue = pValues;
    binding.uKind = kParamVector;
    binding.uCount = 3;
    binding.handles[kSlotMain] = shader.GetParameterHandle(binding.name, kParamVector);
    return binding;
}

class PointLightGL : public MeshSceneGL {
protected:
    LitPlaneHook m_hook;
};

TEST_F(PointLightGL, ThePlaneIsBrighterUnderEachLightAndUnlitPastItsReach)
{
    StartGL();
    if (IsSkipped() || HasFatalFailure()) return;
    Material material;
    material.SetShaders("Static.fx");
    const uint32_t uVariant = Material::GetVariantIndex(2u << kContextPointLightShift);
    EXPECT_EQ(std::string(material.GetVariantName(uVariant).c_str()), "Static.fx|POINTLIGHTS 2");
    Shader* pShader = material.GetShader(uVariant);
    ASSERT_TRUE(pShader && pShader->GetEffect());
    ASSERT_NE(pShader->GetParameterHandle(BAS::StringKey("LightPos"), kParamVector), nullptr)
        << "not the error shader: " << testing::PrintToString(m_log.Take("GFX_Shader"));

    m_hook.pDecl = m_pDecl;
    m_hook.pShader = pShader;
    m_hook.bindings = {Bound(*pShader, "LightPos", kLightPos), Bound(*pShader, "LightParams", kLightParams)};
    AddHook(m_hook);
    m_pEngine->RenderFrame(0);
    EXPECT_TRUE(m_hook.bCompared);
}

} // namespace
