// The GPU class over shader versions and requested names, the instance
// cap's callback, and the display-memory texts.
#include <gtest/gtest.h>

#include "GFX/Device/reGpuClass.h"
#include "Platform/D3D9/D3D9Device.h"

using namespace GFX;

namespace {

class GpuClass : public ::testing::Test {
protected:
    // The cap, the Direct3D creator and the probed adapter are shared by the whole process. The
    // probe is reset last, so that the next query asks the restored creator.
    void TearDown() override
    {
        g_varMaxInstanceCap.Set(1);
        Platform::D3D9::SetDirect3DCreator({});
        ResetAdapterProbe();
    }

    // The adapter every Direct3D object is made for from now on.
    void UseAdapter(uint32_t uPixelShader, uint32_t uVendor = 0x10DE, const char* szDescription = "GeForce")
    {
        Platform::D3D9::AdapterConfig config = Platform::D3D9::DefaultAdapterConfig();
        // The low word holds major and minor version, 0x0104 being 1.4, under the marks Direct3D
        // uses for pixel (0xFFFF) and vertex shaders (0xFFFE). The queries return the low word
        // without the mark.
        config.caps.PixelShaderVersion = 0xFFFF0000u | uPixelShader;
        config.caps.VertexShaderVersion = 0xFFFE0000u | 0x0300;
        config.identifier.VendorId = uVendor;
        std::snprintf(config.identifier.Description, sizeof config.identifier.Description, "%s", szDescription);
        // The configuration is captured by value because the creator runs after this function has
        // returned. The reset that follows drops the answers kept for the previous adapter.
        Platform::D3D9::SetDirect3DCreator([config] { return Platform::D3D9::CreateRecordingDirect3D(config); });
        ResetAdapterProbe();
    }
};

TEST_F(GpuClass, TheRequestIsAnUpperBoundThePixelShadersLower)
{
    struct Case {
        uint32_t uPixelShader;
        const char* szRequested;
        const char* szClass;
    };
    // The result is the lower of the request and what the pixel shaders allow: none give GPU_DX7,
    // 1.4 gives at most GPU_DX81, 2.0 and 3.0 allow GPU_DX9. An empty or unknown name sets no
    // bound, so 3.0 with "anything" is GPU_DX9.
    const Case cases[] = {
        {0x0000, "GPU_DX9", "GPU_DX7"},   {0x0000, "", "GPU_DX7"},          {0x0104, "GPU_DX9", "GPU_DX81"},
        {0x0104, "", "GPU_DX81"},         {0x0104, "GPU_DX7", "GPU_DX7"},   {0x0200, "GPU_DX9", "GPU_DX9"},
        {0x0300, "GPU_DX81", "GPU_DX81"}, {0x0300, "GPU_DX7", "GPU_DX7"},   {0x0300, "", "GPU_DX9"},
        {0x0300, "anything", "GPU_DX9"},
    };
    for (const Case& c : cases) {
        UseAdapter(c.uPixelShader);
        EXPECT_STREQ(GetGpuClass(c.szRequested).c_str(), c.szClass) << std::hex << c.uPixelShader << " " << c.szRequested;
    }
    UseAdapter(0x0300);
    EXPECT_EQ(GetPixelShaderVersion(), 0x0300u);
    EXPECT_EQ(GetVertexShaderVersion(), 0x0300u);
    EXPECT_EQ(GetAdapterDescription(), "GeForce");
}

TEST_F(GpuClass, WithoutDirect3DEveryQueryAnswersItsNeutralValue)
{
    Platform::D3D9::SetDirect3DCreator([]() -> IDirect3D9* { return nullptr; });
    ResetAdapterProbe();
    EXPECT_FALSE(ProbeAdapter());
    EXPECT_EQ(GetAdapterDescription(), "");
    EXPECT_EQ(GetPixelShaderVersion(), 0u);
    EXPECT_FALSE(IsOldAtiCard());
    // A failed probe reports shader version 0, which pulls even a request for GPU_DX9 down to
    // GPU_DX7.
    EXPECT_STREQ(GetGpuClass("GPU_DX9").c_str(), "GPU_DX7");
    TOK::AdapterFacts facts;
    EXPECT_FALSE(DisplayAdapter().Probe(facts));
    EXPECT_EQ(DisplayAdapter().GetHardwareSignature(), TOK::kNoAdapterSignature);
}

TEST_F(GpuClass, TheInstanceCapStaysInRangeAndOffOldRadeons)
{
    UseAdapter(0x0300);
    struct Case {
        int32_t iSet;
        int32_t iKept;
    };
    // The cap may be 1 to 16. A value outside becomes 16 and not the nearest bound, so 0 and -3
    // also end at 16.
    for (const Case& c : {Case{0, 16}, Case{17, 16}, Case{-3, 16}, Case{8, 8}, Case{1, 1}, Case{16, 16}}) {
        g_varMaxInstanceCap.Set(c.iSet);
        EXPECT_EQ(g_varMaxInstanceCap.Get(), c.iKept) << c.iSet;
        EXPECT_EQ(GetInstanceLimit(), c.iKept) << c.iSet;
    }
    for (const char* szModel : {"RADEON 9200 Series", "Radeon 9250", "Radeon 9000 Pro"}) {
        g_varMaxInstanceCap.Set(1);
        UseAdapter(0x0104, 0x1002, szModel);
        // Set after the adapter has changed, since the callback judges a new value by the adapter
        // known at that moment. On these models 8 is put back to 1, whichever case the name is
        // written in.
        g_varMaxInstanceCap.Set(8);
        EXPECT_EQ(g_varMaxInstanceCap.Get(), 1) << szModel;
        EXPECT_EQ(GetInstanceLimit(), 1) << szModel;
    }
    // A newer Radeon, or another vendor's 9200, keeps instancing.
    UseAdapter(0x0300, 0x1002, "Radeon X1900");
    g_varMaxInstanceCap.Set(8);
    EXPECT_EQ(GetInstanceLimit(), 8);
    // Vendor and model have to match together: a 9200 under another vendor id keeps its 12.
    UseAdapter(0x0300, 0x10DE, "GeForce 9200");
    g_varMaxInstanceCap.Set(12);
    EXPECT_EQ(GetInstanceLimit(), 12);
}

TEST_F(GpuClass, TheDX81ClassLimitsInstancesToSeven)
{
    UseAdapter(0x0104);
    g_varRenderPath.Set("GPU_DX81");
    g_varMaxInstanceCap.Set(12);
    EXPECT_EQ(g_varMaxInstanceCap.Get(), 12);
    // The class limits the value when it is read, min(12, 7) = 7, and leaves the stored cap at 12.
    EXPECT_EQ(GetInstanceLimit(), 7);
    // The fixture's TearDown does not restore the render path, so it is done here.
    g_varRenderPath.Set("");
}

TEST(DisplayMemory, TheFirstNumberOfTheText)
{
    struct Case {
        const char* szText;
        int32_t iMb;
    };
    // The number has to open the text and contain a decimal point, so "128 MB" and "about 128.0
    // MB" give 0, as does a negative one. The fraction is cut, not rounded: 4096.5 gives 4096.
    for (const Case& c : {Case{"128.0 MB", 128}, Case{"4096.5 MB", 4096}, Case{"256.0 MB (shared)", 256},
                          Case{"128 MB", 0}, Case{"about 128.0 MB", 0}, Case{"", 0}, Case{"-5.0 MB", 0}})
        EXPECT_EQ(ParseDisplayMemoryText(c.szText), c.iMb) << c.szText;
    EXPECT_EQ(ParseDisplayMemoryText(nullptr), 0);
}

} // namespace
