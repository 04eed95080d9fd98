// A material's share of the standard parameters: its textures through the
// registry in each diffuse mode, their remaps, and its textures given back.
#include "GFX/Render/reMaterialParams.h"

#include <gtest/gtest.h>

#include "GFX/Device/reStandardParams.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Textures/reStandardTextures.h"
#include "GFX/Textures/reTextureManager.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/GFX/RecordingEffect.h"

using namespace GFX;

namespace {

// The size pair multiplies: 2.0 on the material times the atlas entry's 0.25 gives 0.5 on each
// axis, while the atlas origin (0.5, 0.25) comes through unmoved because the material's own offset
// is still zero. Against a texture that fills its whole area, the second half shows the material's
// offset and size coming out unchanged.
TEST(MaterialRemap, TheMaterialTransformAppliesInsideTheTexturesPlace)
{
    Material material;
    material.m_fUSize = material.m_fVSize = 2.0f;
    const std::array<float, 4> atlas = {0.5f, 0.25f, 0.25f, 0.25f};
    const D3DXVECTOR4 remap = CombineRemap(material, atlas);
    EXPECT_EQ((std::vector<float>{remap.x, remap.y, remap.z, remap.w}), (std::vector<float>{0.5f, 0.25f, 0.5f, 0.5f}));
    material.m_fUOffset = 0.5f;
    material.m_fVOffset = 1.0f;
    const std::array<float, 4> whole = {0, 0, 1, 1};
    const D3DXVECTOR4 own = CombineRemap(material, whole);
    EXPECT_EQ((std::vector<float>{own.x, own.y, own.z, own.w}), (std::vector<float>{0.5f, 1.0f, 2.0f, 2.0f}));
}

// The material's textures through the registry, over DDS files of their own.
class MaterialTextures : public DiskFolderFS {
protected:
    // The order matters: the folder must exist before files go into it, the device before the
    // texture manager is pointed at it, and the files and manager before the standard textures
    // load. The effect comes last because it is created on the device.
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(16, 16);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
        m_pDevice = static_cast<Platform::D3D9::CDevice9*>(pDevice);
        DDSTest::Header header;
        header.uFormat = D3DFMT_A8R8G8B8;
        header.uWidth = header.uHeight = 4;
        header.uLevels = 1;
        // One 4 by 4 image with a single level serves for each file written below. The textures
        // therefore differ by object and not by content, which is why the tests compare pointers.
        const std::vector<uint8_t> bytes = DDSTest::FileBytes(header);
        for (const char* szFile : {"Common/ui/system/white.dds", "Common/ui/system/red.dds",
                                   "Common/ui/system/green.dds", "Common/ui/system/black.dds", "Common/ui/system/error.dds",
                                   "diffuse.dds", "si.dds"})
            MakeFile(szFile, std::string(bytes.begin(), bytes.end()));
        CreateTextureManager();
        g_pTextureManager->GetLowLevel().SetDevice(m_pDevice);
        LoadStandardTextures();
        ID3DXEffect* pInner = nullptr;
        // The effect declares just the three parameters the mode test reads back, so the handles
        // found in it cover those and nothing else.
        const std::string strSource = std::string("texture DiffuseMap; float4 DiffuseRemap; texture SIMap;") + kEmptyTechnique;
        ASSERT_EQ(D3DXCreateEffect(m_pDevice, strSource.data(), uint32_t(strSource.size()), "t.fx", nullptr, nullptr, 0,
                                   nullptr, &pInner, nullptr),
                  D3D_OK);
        m_pEffect = std::make_unique<RecordingEffect>(pInner);
        FindStandardHandles(*m_pEffect, m_handles);
    }
    // Undoes SetUp from the end: the effect and the textures go while the device they were made on
    // is still there. The two null checks cover a SetUp that stopped at a failed assertion.
    void TearDown() override
    {
        m_pEffect.reset();
        ForgetStandardTextures();
        DestroyTextureManager();
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        DiskFolderFS::TearDown();
    }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    std::unique_ptr<RecordingEffect> m_pEffect;
    StandardParamHandles m_handles;
};

// Modes 1, 2, 3 and 5 put a standard texture in place of the diffuse one; 0 and 8 leave the
// material's own. The SI texture and the remap must come out the same in each mode tried.
TEST_F(MaterialTextures, DiffuseModesReplaceOnlyTheDiffuseTexture)
{
    TextureManager& registry = *g_pTextureManager;
    Material material;
    material.m_textures[kMapDiffuse] = registry.FindOrAddTexture("diffuse.dds", TextureKind::Standalone);
    material.m_textures[kMapSI] = registry.FindOrAddTexture("si.dds", TextureKind::Standalone);
    material.m_fUOffset = 0.25f;
    material.m_fVSize = 3.0f;
    const std::pair<uint32_t, int32_t> cases[] = {
        {0, material.m_textures[kMapDiffuse]},  {1, GetStandardTexture(kTextureWhite)},
        {2, GetStandardTexture(kTextureRed)},   {3, GetStandardTexture(kTextureGreen)},
        {5, GetStandardTexture(kTextureWhite)}, {8, material.m_textures[kMapDiffuse]},
    };
    IDirect3DBaseTexture9* pSI = registry.GetD3DTexture(material.m_textures[kMapSI]);
    for (const auto& [uMode, iExpected] : cases) {
        material.SetStandardParameters(*m_pEffect, m_handles, uMode);
        EXPECT_EQ(m_pEffect->Texture("DiffuseMap"), registry.GetD3DTexture(iExpected)) << "mode " << uMode;
        EXPECT_EQ(m_pEffect->Texture("SIMap"), pSI);
        // Offset first, then size: 0.25 and 3.0 were set above, 0 and 1 are the defaults.
        EXPECT_EQ(m_pEffect->Floats("DiffuseRemap", 4), (std::vector<float>{0.25f, 0.0f, 1.0f, 3.0f}));
    }
    // If white and red shared one object, the loop above could pass with the wrong mode's texture,
    // so they are compared here.
    EXPECT_NE(registry.GetD3DTexture(GetStandardTexture(kTextureWhite)),
              registry.GetD3DTexture(GetStandardTexture(kTextureRed)))
        << "each mode's texture is one of its own";
    // Emptied by hand so that the destructor finds no ids to give back.
    material.m_textures.fill(kNoTexture);
}

TEST_F(MaterialTextures, AMaterialGivesItsTexturesBackWithItsSubMaterials)
{
    TextureManager& registry = *g_pTextureManager;
    const int32_t iDiffuse = registry.FindOrAddTexture("diffuse.dds", TextureKind::Standalone);
    ASSERT_NE(registry.GetD3DTexture(iDiffuse), nullptr);
    ASSERT_NE(registry.GetLowLevel().GetEntry(iDiffuse).texture, nullptr);
    {
        Material material;
        // The same id sits in the first and the last slot, so the release meets it twice and must
        // still end with the texture unloaded and both slots empty.
        material.m_textures = {iDiffuse, -1, -1, -1, -1, iDiffuse};
        material.MakeSubMaterials(3);
        material.ReleaseTextures();
        for (int32_t iTexture : material.m_textures) EXPECT_EQ(iTexture, kNoTexture);
        EXPECT_EQ(material.GetSubMaterialCount(), 0u);
        EXPECT_EQ(registry.GetLowLevel().GetEntry(iDiffuse).texture, nullptr) << "unloaded, the entry kept";
    }
    // Loads the texture again; without this the entry would still be empty from the block above
    // and the last check would prove nothing.
    registry.GetD3DTexture(iDiffuse);
    {
        // The inner scope ends the material's life before the check, so it is the destructor that
        // gives the texture back, with no call to ReleaseTextures.
        Material material;
        material.m_textures[kMapNormal] = iDiffuse;
    }
    EXPECT_EQ(registry.GetLowLevel().GetEntry(iDiffuse).texture, nullptr) << "a destroyed material gives them back too";
}

} // namespace
