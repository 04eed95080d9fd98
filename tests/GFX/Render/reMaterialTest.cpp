// Materials: the shared variant table, the define strings built from maps,
// channels, flags and blend mode, lazily fetched variant shaders and copying.
#include "GFX/Render/reMaterial.h"

#include <gtest/gtest.h>

#include "GFX/Textures/reTexture_ll.h"
#include "tests/GFX/ShaderFixture.h"

using GFX::Material;

namespace {

// The variant table is shared by all materials, so it is reset on both sides of each test and no
// test sees keys left by another.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { GFX::ResetMaterialVariantTable(); }
    void TearDown() override { GFX::ResetMaterialVariantTable(); }
};

// Index 0 is Red alone. After it come four groups of eight, one group for each light count from 0
// to 3, which makes 1 + 4 * 8 = 33. For example 0x250 has two lights and the fourth combination,
// 0x50, so its index is 1 + 8 * 2 + 3 = 20.
TEST_F(MaterialTest, TheVariantTableHoldsItsThirtyThreeKeys)
{
    Material material;
    material.SetShaders("a.fx");
    ASSERT_EQ(material.GetVariantCount(), 33u);
    EXPECT_EQ(Material::GetVariantIndex(0x2), 0u);
    // The order is the table's and not numeric: fog (0x40) comes ahead of shadow (0x10), then both
    // together, and then the same four again with stipple (0x80).
    const uint32_t kCombinations[] = {0, 0x40, 0x10, 0x50, 0x80, 0xC0, 0x90, 0xD0};
    for (uint32_t uLights = 0; uLights < 4; ++uLights)
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(Material::GetVariantIndex((uLights << 8) | kCombinations[i]), 1 + 8 * uLights + i)
                << std::hex << ((uLights << 8) | kCombinations[i]);
}

// Flags without an entry of their own fall back to index 0, while bits the table does not use are
// dropped before the lookup. That is why 0x1, 0x4 and 0x8 together still give index 1, the variant
// with no context flags.
TEST_F(MaterialTest, ContextFlagsChooseTheirVariant)
{
    Material material;
    material.SetShaders("a.fx");
    struct Case {
        uint32_t uFlags;
        uint32_t uVariant;
    };
    const Case cases[] = {
        {0x12, 0},                // Red with Shadow has no entry: the Red variant
        {0x2 | 0x40, 0},          // nor has Red with height fog
        {0x40000000, 1},          // bits outside the mask count for nothing
        {0x40000000 | 0x250, 20}, // two lights, fog and shadow
        {0x1 | 0x4 | 0x8, 1},
        {0x3D0, 32},
        {0xFFFFFFFF, 0},          // every bit: Red with the rest, no entry
    };
    for (const Case& c : cases) EXPECT_EQ(Material::GetVariantIndex(c.uFlags), c.uVariant) << std::hex << c.uFlags;
}

// The defines come in a fixed order: RED, HFOG, the shadow pair, the light count, STIPPLE. The
// light count is written even when it is 0, and the one shadow bit adds two defines.
TEST_F(MaterialTest, VariantNamesAppendTheContextDefines)
{
    Material material;
    material.SetShaders("Static.fx|X");
    const std::pair<uint32_t, const char*> cases[] = {
        {0x2, "Static.fx|X|RED|POINTLIGHTS 0"},
        {0x0, "Static.fx|X|POINTLIGHTS 0"},
        {0x250, "Static.fx|X|HFOG|INSHADOWRANGE|SHADOW|POINTLIGHTS 2"},
        {0x3D0, "Static.fx|X|HFOG|INSHADOWRANGE|SHADOW|POINTLIGHTS 3|STIPPLE"},
        {0x180, "Static.fx|X|POINTLIGHTS 1|STIPPLE"},
    };
    for (const auto& [uFlags, szName] : cases)
        EXPECT_STREQ(material.GetVariantName(Material::GetVariantIndex(uFlags)).c_str(), szName);
    // 33 is the first index past the table and gives an empty name instead of a failure.
    EXPECT_TRUE(material.GetVariantName(33).IsEmpty());
}

struct DefineCase {
    // An empty initializer makes each id 0, which is a valid texture and not an absent one;
    // absence is -1. The case with empty braces therefore defines all six maps.
    std::array<int32_t, GFX::kMaterialMapCount> textures;
    std::array<int32_t, GFX::kMaterialMapCount> channels;
    uint32_t uFlags;
    int32_t iBlendMode;
    const char* szExpected;
};

// The defines do not follow the slot order: SIMAP comes after GLOSSMAP although its slot is last,
// and COLORIZATION closes the maps. Channel 1 adds a 2 to the define and channel 0 adds nothing;
// the channel of an empty slot is ignored. A blend define needs both kBlended and a blend mode:
// mode 4 without the flag adds nothing.
TEST_F(MaterialTest, BuildDefinesFollowsMapsChannelsFlagsAndBlending)
{
    // Maps in the material's order: diffuse, normal, gloss, colorization, AO, self-illumination.
    const DefineCase cases[] = {
        {{-1, -1, -1, -1, -1, -1}, {}, 0, 0, "b.fx"},
        {{3, -1, -1, -1, -1, -1}, {1, 0, 0, 0, 0, 0}, 0, 0, "b.fx|DIFFUSEMAP 2"},
        {{3, -1, -1, -1, -1, -1}, {0, 1, 1, 1, 1, 1}, 0, 0, "b.fx|DIFFUSEMAP"},
        {{1, 2, 3, 4, 5, 6}, {0, 1, 0, 1, 0, 1}, 0, 0, "b.fx|DIFFUSEMAP|NORMALMAP 2|GLOSSMAP|SIMAP 2|MAO|COLORIZATION 2"},
        {{-1, -1, -1, 0, 0, -1}, {0, 0, 0, 0, 1, 0}, 0, 0, "b.fx|MAO 2|COLORIZATION"},
        {{}, {}, 0x1FFF, 0, "b.fx|DIFFUSEMAP|NORMALMAP|GLOSSMAP|SIMAP|MAO|COLORIZATION|TREEWIND|GRASSWIND|SELFILLUM"
                            "|TERRAINSHADED|ENVMAP|VIEWDEPENDENTOPACITY"},
        {{-1, -1, -1, -1, -1, -1}, {}, Material::kBlended, 1, "b.fx|BBLEND"},
        {{-1, -1, -1, -1, -1, -1}, {}, Material::kBlended, 2, "b.fx|BADD"},
        {{-1, -1, -1, -1, -1, -1}, {}, Material::kBlended, 3, "b.fx|BPREMUL"},
        {{-1, -1, -1, -1, -1, -1}, {}, Material::kBlended, 4, "b.fx|B2PASS"},
        {{-1, -1, -1, -1, -1, -1}, {}, 0, 4, "b.fx"},
        {{-1, -1, -1, -1, -1, -1}, {}, 0, 1, "b.fx"},
        {{-1, -1, -1, -1, -1, -1}, {}, Material::kTwoSided | Material::kWater | Material::kCastShadow, 0, "b.fx"},
    };
    for (const DefineCase& c : cases) {
        Material material;
        material.m_textures = c.textures;
        material.m_channels = c.channels;
        material.m_uFlags = c.uFlags;
        material.m_iBlendMode = c.iBlendMode;
        // Reads the fields as they stand at this moment, so they have to be set before the call.
        material.BuildDefines("b.fx");
        // The texture ids are made up; nothing is to be given back.
        material.m_textures.fill(GFX::kNoTexture);
        // The define text is seen through variant 1, the one without context flags, whose name
        // adds nothing but the light count of 0.
        EXPECT_STREQ(material.GetVariantName(1).c_str(), (std::string(c.szExpected) + "|POINTLIGHTS 0").c_str());
    }
}

// The texture slots are left at their defaults here, so this test says nothing about how ids are
// shared between copies.
TEST_F(MaterialTest, AssignCopiesAllButTheShaderNameAndDeepCopiesSubMaterials)
{
    Material source;
    source.m_strShaderName = "source.fx";
    source.m_channels = {1, 0, 1, 0, 1, 0};
    source.m_uFlags = Material::kBlended | Material::kCastShadow;
    source.m_iOpacity = 40;
    source.m_iInstances = 5;
    source.m_iBlendMode = 2;
    source.m_iTexScrollTime = 300;
    source.m_fUOffset = 0.25f;
    source.m_fVOffset = 0.5f;
    source.m_fUSize = 2.0f;
    source.m_fVSize = 3.0f;
    source.m_bNoDtm = true;
    // The text given here is what the variants are built from and is separate from
    // m_strShaderName. The copy takes over the variants and still keeps its own name.
    source.SetShaders("source.fx");
    source.MakeSubMaterials(2);
    source.GetSubMaterial(0).m_iOpacity = 10;
    source.GetSubMaterial(1).m_iOpacity = 20;
    // A second level, to show that the copy goes down through sub-materials of sub-materials.
    source.GetSubMaterial(1).MakeSubMaterials(1);

    Material copy;
    copy.m_strShaderName = "own.fx";
    copy.Assign(source);
    EXPECT_EQ(copy.m_strShaderName, "own.fx");
    EXPECT_EQ(copy.m_channels, source.m_channels);
    EXPECT_EQ(copy.m_uFlags, source.m_uFlags);
    EXPECT_EQ(copy.m_iOpacity, 40);
    EXPECT_EQ(copy.m_iInstances, 5);
    EXPECT_EQ(copy.m_iBlendMode, 2);
    EXPECT_EQ(copy.m_iTexScrollTime, 300);
    EXPECT_EQ(copy.m_fUOffset, 0.25f);
    EXPECT_EQ(copy.m_fVOffset, 0.5f);
    EXPECT_EQ(copy.m_fUSize, 2.0f);
    EXPECT_EQ(copy.m_fVSize, 3.0f);
    EXPECT_TRUE(copy.m_bNoDtm);
    EXPECT_EQ(copy.GetVariantName(5), source.GetVariantName(5));
    ASSERT_EQ(copy.GetSubMaterialCount(), 2u);
    EXPECT_NE(&copy.GetSubMaterial(0), &source.GetSubMaterial(0));
    EXPECT_EQ(copy.GetSubMaterial(1).m_iOpacity, 20);
    EXPECT_EQ(copy.GetSubMaterial(1).GetSubMaterialCount(), 1u);
    // Writing to the copy and reading the source proves the two do not share a sub-material.
    copy.GetSubMaterial(0).m_iOpacity = 99;
    EXPECT_EQ(source.GetSubMaterial(0).m_iOpacity, 10);

    // An Assign that dropped its own sub-materials before copying would lose them here, source and
    // target being the same object.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetSubMaterialCount(), 2u) << "assigning itself changes nothing";
    EXPECT_EQ(copy.GetSubMaterial(0).m_iOpacity, 99);
}

class MaterialShaders : public ShaderFixture {
protected:
    void SetUp() override
    {
        ShaderFixture::SetUp();
        GFX::ResetMaterialVariantTable();
    }
    // The global pointer is cleared ahead of the base TearDown because it points at the cache the
    // fixture owns.
    void TearDown() override
    {
        GFX::g_pShaderCache = nullptr;
        GFX::ResetMaterialVariantTable();
        ShaderFixture::TearDown();
    }
};

TEST_F(MaterialShaders, VariantShadersAreFetchedOnFirstUseAndAskedAgainAfterNull)
{
    Material material;
    material.SetShaders("Static.fx|DIFFUSEMAP");
    // The null is not remembered: once a cache is set, the same call on the same material fetches
    // the shader.
    EXPECT_EQ(material.GetShader(3), nullptr) << "no shader cache yet";
    GFX::g_pShaderCache = &Cache();
    GFX::Shader* pShader = material.GetShader(3);
    ASSERT_NE(pShader, nullptr);
    // Variant 3 is no lights with the third combination, 0x10, hence the shadow pair. The shaders/
    // folder in front is not part of the text given to SetShaders.
    EXPECT_EQ(pShader->GetName(), "shaders/Static.fx|DIFFUSEMAP|INSHADOWRANGE|SHADOW|POINTLIGHTS 0");
    EXPECT_EQ(material.GetShader(3), pShader);
    EXPECT_EQ(material.GetShader(33), nullptr) << "past the table";

    Material copy;
    copy.Assign(material);
    EXPECT_EQ(copy.GetShader(3), pShader) << "the copy shares the loaded variant";

    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 2, 3, 4);
    GFX::RenderContext context;
    // The context is a local, so it is current just for the one call that needs it and is taken
    // away before it goes out of scope.
    GFX::SetCurrentRenderContext(&context);
    pShader->SetObjectParameters(world, &material, nullptr, 0, 0, 0);
    GFX::SetCurrentRenderContext(nullptr);
    float wvp[16] = {};
    ID3DXEffect* pEffect = pShader->GetEffect();
    pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "WorldViewProjection"), wvp, 16);
    // With D3DX matrices the translation is in the fourth row, elements 12 to 14, so x = 2 and z =
    // 4 show up at 12 and 14.
    EXPECT_EQ(wvp[12], 2.0f) << "the load found the standard handles";
    EXPECT_EQ(wvp[14], 4.0f);

    // The copy still holds the shader, so pShader stays valid after the material lets go of it and
    // the count can be read again.
    const int32_t iRefs = pShader->GetRefCount();
    material.SetShaders("Static.fx");
    EXPECT_EQ(pShader->GetRefCount(), iRefs - 1) << "a new define text drops the loaded variants";
    EXPECT_EQ(material.GetShader(3)->GetName(), "shaders/Static.fx|INSHADOWRANGE|SHADOW|POINTLIGHTS 0");
}

} // namespace
