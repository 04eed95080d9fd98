// The bundled grass effect on the GL back end offscreen: both variants the
// grass objects ask for build, with their pass counts and grass parameters.
#include <gtest/gtest.h>

#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trGrassRenderObj.h"
#include "tests/GFX/Render/ShaderFixture.h"

namespace {

class GrassGL : public ShaderFixture {
protected:
    void SetUp() override { Start("gl"); }
};

// A variant that failed to build would come back as the error effect,
// which has no grass parameters.
TEST_F(GrassGL, BothVariantsBuild)
{
    GFX::Material blended;
    blended.m_iBlendMode = GFX::kBlendAlpha;
    blended.m_uFlags |= GFX::Material::kBlended | GFX::Material::kTerrainShaded;
    const struct {
        const GFX::Material* pMaterial;
        const char* szDefines;
        uint32_t uPasses;
    } cases[] = {{&blended, "|HFOG|POINTLIGHTS 3", 2}, {nullptr, "", 1}};
    const GFX::Material plain;
    for (const auto& c : cases) {
        const std::string strName = GFX::GrassShaderBase(c.pMaterial ? *c.pMaterial : plain) + "|TERRAINSHADED" + c.szDefines;
        GFX::Shader* pShader = Cache().GetShader(strName).Get();
        ASSERT_NE(pShader, nullptr) << strName;
        ASSERT_NE(pShader->GetEffect(), nullptr) << strName;
        EXPECT_EQ(pShader->GetPassCount(), c.uPasses) << strName;
        for (const char* szParameter : {"GrassCoef", "UnpackCoef", "SceneGrassWindSinCos"})
            EXPECT_NE(pShader->GetParameterHandle(BAS::StringKey(szParameter), GFX::kParamVector), nullptr)
                << strName << " " << szParameter;
    }
}

} // namespace
