// A texture streamed into a dynamic slot on the GL back end and drawn
// point-sampled: what reaches the target is what the CPU decoder makes of
// the file's level, with the driver's S3TC and with our own decoding.
#include <gtest/gtest.h>

#include "GFX/Textures/reTextureManager.h"
#include "Platform/D3D9/DXTDecode.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/GFX/Textures/DtmDefaults.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/Platform/D3D9/ScreenQuad.h"

using namespace GFX;

namespace {

// Runs each test once per back end name: the parameter goes to MakeAdapter in SetUp, and the
// fixture owns one reference to the adapter and one to the device.
class DtmGL : public DiskFolderFS, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter(GetParam(), strWhy);
        DEVICE_TEST_REQUIRE(m_pD3D, strWhy);
        m_pDevice = DeviceTest::CreateWindowedDevice(m_pD3D, 64, 64);
        ASSERT_NE(m_pDevice, nullptr);
        MakeFile("AppData/options.ini", "[Device]\nVideoMem=64\n");
        RestoreDtmDefaults();
        // Reading on the calling side keeps the ten-frame limit of the test independent of another
        // thread's speed.
        g_bDtmUseAsyncReader.store(false);
    }
    void TearDown() override
    {
        RestoreDtmDefaults();
        // SetUp can stop before either object exists, so both are checked; the device goes before
        // the adapter that made it.
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        DiskFolderFS::TearDown();
    }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
};

TEST_P(DtmGL, AStreamedSlotDrawsAsItsFileLevelDecodes)
{
    for (const D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT5}) {
        SCOPED_TRACE(format == D3DFMT_DXT1 ? "DXT1" : "DXT5");
        for (int32_t i = 0; i < kDtmSizeCount; ++i) g_varDtmNum[i].Set(0);
        // With every split count at zero and one size allowed, the single forced slot below is the
        // whole pool.
        g_varDtmMinSize.Set(16);
        g_varDtmMaxSize.Set(16);
        (format == D3DFMT_DXT1 ? g_varDtmForcedDxt1 : g_varDtmForcedDxt3)[DtmSizeIndex(16)].Set(1);
        // A 32 x 32 file: the slot takes its second level, a pattern of blocks.
        std::vector<uint8_t> file = DDSTest::FileBytes({format, 32, 32, 6});
        MakeFile(format == D3DFMT_DXT1 ? "one.dds" : "five.dds", std::string(file.begin(), file.end()));
        TextureManager registry(true);
        registry.GetLowLevel().SetDevice(m_pDevice);
        registry.GetDtm().Rebuild();
        const int32_t iId = registry.FindOrAddTexture(format == D3DFMT_DXT1 ? "one.dds" : "five.dds",
                                                      TextureKind::Dynamic);
        // A negative slot means not ready yet. The priority has to be set after the reset and
        // before the update that reads it. At a boost of 1.7, a priority of 5 needs 8.5 texels, so
        // 32 halves to 16 but not to 8.
        for (int iFrame = 0; iFrame < 10 && registry.GetDtm().GetTextureSlot(iId) < 0; ++iFrame) {
            registry.GetDtm().ResetPriorities();
            registry.SetTexturePriority(iId, 5.0f);
            registry.GetDtm().FrameUpdate();
        }
        ASSERT_GE(registry.GetDtm().GetTextureSlot(iId), 0);

        // Steps over the header and the 32 x 32 level, 512 bytes in DXT1 and 1024 in DXT5, to the
        // 16 x 16 level the slot should hold.
        const uint8_t* pLevel = file.data() + kDDSHeaderBytes + DDSLevelBytes(format, 32);
        std::vector<uint8_t> rgba(16 * 16 * 4);
        ASSERT_TRUE(Platform::D3D9::DecodeDXT(format, pLevel, 16, 16, rgba.data()));
        IDirect3DVertexDeclaration9* pDecl = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(DeviceTest::kScreenVertexElements, &pDecl), D3D_OK);
        IProgram* pProgram = DeviceTest::MakeScreenProgram(m_pDevice, DeviceTest::kTextureStage, {"Diffuse"});
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        m_pDevice->SetVertexDeclaration(pDecl);
        DeviceTest::UseScreenProgram(m_pDevice, pProgram, 64, 64);
        m_pDevice->SetTexture(0, registry.GetD3DTexture(iId));
        // Direct3D 9 puts pixel centres on whole coordinates, so starting at -0.5 lines each texel
        // up with one pixel and point sampling reads it unblended.
        DeviceTest::DrawScreenQuad(m_pDevice, -0.5f, -0.5f, 15.5f, 15.5f, 0.5f, 0xFFFFFFFF);
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t> pixels = m_pDevice->ReadSurface(pBack);
        pBack->Release();
        m_pDevice->EndScene();
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->SetVertexDeclaration(nullptr);
        m_pDevice->SetProgram(nullptr);
        pProgram->Release();
        pDecl->Release();
        for (size_t i = 0; i < size_t(16) * 16; ++i) {
            const size_t x = i % 16, y = i / 16;
            const uint8_t* pWant = &rgba[i * 4];
            // The target is 64 pixels wide and the level 16, so the two rows differ in stride:
            // texel 16 is x 0, y 1 and lies at byte 256 of the target.
            const uint8_t* pGot = &pixels[(y * 64 + x) * 4];
            // Texels are B, G, R, A in memory; the decoder writes R, G, B, A.
            for (const auto& [iGot, iWant] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{0, 2}, std::pair{3, 3}})
                ASSERT_NEAR(pGot[iGot], pWant[iWant], 2) << "texel " << x << ", " << y << " channel " << iWant;
        }
        // The loop clears the split counts but not the forced ones, so DXT1's slot would otherwise
        // join the pool of the DXT5 pass. The reader is switched after the restore, in the same
        // order as in SetUp.
        RestoreDtmDefaults();
        g_bDtmUseAsyncReader.store(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, DtmGL, ::testing::Values("gl", "glCpuDxt"), DeviceTest::BackendName);

} // namespace
