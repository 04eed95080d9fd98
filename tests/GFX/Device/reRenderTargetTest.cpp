// The render-target table: kinds, the format fallback, slots, failure texts,
// copies and what a reset does to targets.
#include "tests/GFX/RenderDeviceFixture.h"

#include "GFX/Device/reDXError.h"

using namespace GFX;
using namespace Platform::D3D9;

namespace {

// Exercises the render device's table of render targets, from creation and activation to copies,
// release and reset. Targets are known by index: slot 0 is the back buffer, created targets take
// the slots after it, and -1 reports a failed creation. Every test begins with a started device
// and looks at the table through the device's getters, at the resources through the count of live
// surfaces and textures, and at the work done through the recorded calls. Failures are scripted by
// the number of the creation call that is to fail.
class RenderTargets : public RenderDeviceFixture {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // m_pDevice without checking it.
    void SetUp() override { ASSERT_TRUE(Start()); }

    // Gives colour and depth the same square size whatever the kinds are; a kind that makes no
    // resource simply leaves its size unused. The formats stay at the defaults of the description.
    static RenderTargetDesc Desc(uint32_t uColourKind, uint32_t uDepthKind, uint32_t uSize = 32,
                                 const char* szName = "target")
    {
        RenderTargetDesc desc;
        desc.uColourWidth = desc.uColourHeight = desc.uDepthWidth = desc.uDepthHeight = uSize;
        desc.uColourKind = uColourKind;
        desc.uDepthKind = uDepthKind;
        desc.strName = szName;
        return desc;
    }
};

struct KindCase {
    // For the colour, 0 makes a texture, 1 a plain surface and 5 nothing. For the depth, 0 makes
    // nothing, 1 a surface, and 2 and 3 a texture.
    uint32_t uColourKind, uDepthKind;
    bool bColourTexture, bDepthTexture;
    uint32_t uSurfaces, uTextures;
};

// The pair 5, 0 makes no resource at all and still gets a valid slot, so an index does not promise
// that there is anything to draw to.
TEST_F(RenderTargets, KindsMakeTheirResources)
{
    const KindCase cases[] = {
        {0, 0, true, false, 0, 1}, {1, 0, false, false, 1, 0}, {0, 1, true, false, 1, 1},
        {1, 2, false, true, 1, 1}, {5, 3, false, true, 0, 1},  {5, 0, false, false, 0, 0},
    };
    for (const KindCase& c : cases) {
        const int32_t i = m_pDevice->CreateRenderTarget(Desc(c.uColourKind, c.uDepthKind));
        ASSERT_GT(i, 0) << c.uColourKind << ", " << c.uDepthKind;
        EXPECT_EQ(m_pDevice->GetRenderTargetColourTexture(i) != nullptr, c.bColourTexture);
        EXPECT_EQ(m_pDevice->GetRenderTargetDepthTexture(i) != nullptr, c.bDepthTexture);
        // The counts cover the whole device, so they fit a single target only because each one is
        // released before the next case.
        EXPECT_EQ(Device().CountLive(ResourceKind::Surface), c.uSurfaces) << c.uColourKind << ", " << c.uDepthKind;
        EXPECT_EQ(Device().CountLive(ResourceKind::Texture), c.uTextures) << c.uColourKind << ", " << c.uDepthKind;
        m_pDevice->ReleaseRenderTarget(i);
        EXPECT_EQ(Device().CountLive(ResourceKind::Surface) + Device().CountLive(ResourceKind::Texture), 0u);
    }
}

TEST_F(RenderTargets, AFormatTheAdapterCannotRenderToBecomesA8R8G8B8)
{
    RenderTargetDesc desc = Desc(0, 0);
    desc.colourFormat = D3DFMT_A4R4G4B4;
    const int32_t i = m_pDevice->CreateRenderTarget(desc);
    EXPECT_EQ(m_pDevice->GetRenderTargetColourFormat(i), D3DFMT_A8R8G8B8);
    // The counterpart: a format the adapter accepts is kept as asked.
    desc.colourFormat = D3DFMT_R32F;
    EXPECT_EQ(m_pDevice->GetRenderTargetColourFormat(m_pDevice->CreateRenderTarget(desc)), D3DFMT_R32F);
}

TEST_F(RenderTargets, SlotsAreReused_AndIndexZeroStays)
{
    int32_t indices[5];
    // The five targets take slots 1 to 5.
    for (int32_t& i : indices) i = m_pDevice->CreateRenderTarget(Desc(1, 0));
    EXPECT_EQ(indices[4], 5);
    m_pDevice->ReleaseRenderTarget(3);
    // The back buffer's slot cannot be given up, and indices outside the table are ignored, so
    // these three calls must change nothing.
    m_pDevice->ReleaseRenderTarget(0);
    m_pDevice->ReleaseRenderTarget(99);
    m_pDevice->ReleaseRenderTarget(-1);
    EXPECT_EQ(m_pDevice->GetRenderTargetColourFormat(0), g_d3dpp.BackBufferFormat);
    // The freed slot 3 is filled before the table grows, which is why the count stays at the back
    // buffer plus five.
    EXPECT_EQ(m_pDevice->CreateRenderTarget(Desc(1, 0)), 3);
    EXPECT_EQ(m_pDevice->GetRenderTargetCount(), 6u);

    // Releasing the current target makes the back buffer current first.
    m_pDevice->SetRenderTarget(4);
    EXPECT_EQ(m_pDevice->GetCurrentRenderTarget(), 4);
    m_pDevice->ReleaseRenderTarget(4);
    EXPECT_EQ(m_pDevice->GetCurrentRenderTarget(), 0);
    IDirect3DSurface9* pBound = nullptr;
    IDirect3DSurface9* pBack = nullptr;
    Device().GetRenderTarget(0, &pBound);
    Device().GetBackBuffer(0, 0, 0, &pBack);
    // Compares the surfaces themselves, since the current index could be 0 while Direct3D still
    // had the old target bound.
    EXPECT_EQ(pBound, pBack);
    // Both getters add a reference, which the caller has to give back.
    pBound->Release();
    pBack->Release();
}

TEST_F(RenderTargets, ActivationBindsColourAndDepth)
{
    const int32_t i = m_pDevice->CreateRenderTarget(Desc(0, 0));
    // Drops the calls of the creation, so that only those of the activation are counted.
    Calls("");
    m_pDevice->SetRenderTarget(i);
    const std::vector<std::string> calls = Calls("Set");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SetRenderTarget(render target 32 x 32 a8r8g8b8 default pool) = S_OK");
    // The empty brackets stand for a null surface: the depth buffer of the former target must be
    // unbound, or it would stay in use with this one.
    EXPECT_EQ(calls[1], "SetDepthStencilSurface() = S_OK");
    IDirect3DSurface9* pDepth = nullptr;
    EXPECT_EQ(Device().GetDepthStencilSurface(&pDepth), D3DERR_NOTFOUND) << "depth kind 0 binds none";
    m_pDevice->SetRenderTarget(i);
    EXPECT_TRUE(Calls("Set").empty()) << "already current";
}

struct FailureCase {
    const char* szName;
    RenderTargetDesc desc;
    // The text lists the sizes and formats that were asked for. Colour alone leaves out the depth
    // line, while depth alone still prints the colour line although colour kind 5 makes nothing.
    const char* szMessage;
};

TEST_F(RenderTargets, AFailedCreationIsReportedAndFailsTheDevice)
{
    RenderTargetDesc shadow = Desc(0, 2, 2048, "shadow");
    shadow.depthFormat = D3DFMT_D24S8;
    const FailureCase cases[] = {
        {"colour and depth", shadow,
         "failed to allocate render target 'shadow':\n\t2048 x 2048 x a8r8g8b8\n\t2048 x 2048 x d24s8\n"
         " 'D3DERR_OUTOFVIDEOMEMORY'.\n"},
        {"colour alone", Desc(1, 0, 16, "post"),
         "failed to allocate render target 'post':\n\t16 x 16 x a8r8g8b8\n 'D3DERR_OUTOFVIDEOMEMORY'.\n"},
        {"depth alone", Desc(5, 2, 64, "depth"),
         "failed to allocate render target 'depth':\n\t64 x 64 x a8r8g8b8\n\t64 x 64 x d16\n"
         " 'D3DERR_OUTOFVIDEOMEMORY'.\n"},
    };
    for (const FailureCase& c : cases) {
        // The failed flag stays set until it is cleared, so without this the later cases would
        // pass on the first one's failure.
        m_pDevice->ClearDeviceFailed();
        Adapter().uFailCreationAt = 1;
        EXPECT_EQ(m_pDevice->CreateRenderTarget(c.desc), -1) << c.szName;
        EXPECT_TRUE(m_pDevice->IsDeviceFailed()) << c.szName;
        EXPECT_STREQ(GetDXErrorText(), c.szMessage) << c.szName;
    }
    // None of the failed creations may leave a resource behind.
    EXPECT_EQ(Device().CountLive(ResourceKind::Texture) + Device().CountLive(ResourceKind::Surface), 0u);
}

TEST_F(RenderTargets, AFailedColourTargetIsNotFollowedByADepthAttempt)
{
    Adapter().uFailCreationAt = 1;
    Calls("");
    m_pDevice->CreateRenderTarget(Desc(0, 1));
    // The description asks for a depth surface too, so a second create call would mean the failure
    // was not heeded.
    EXPECT_EQ(Calls("Create").size(), 1u);
}

TEST_F(RenderTargets, CopiesGoToATargetsColourTextureOnly)
{
    const int32_t iTexture = m_pDevice->CreateRenderTarget(Desc(0, 0));
    const int32_t iSurface = m_pDevice->CreateRenderTarget(Desc(1, 0));
    const int32_t iDepthOnly = m_pDevice->CreateRenderTarget(Desc(5, 2));
    Calls("");
    m_pDevice->CopyToRenderTarget(iTexture);
    EXPECT_EQ(Calls("StretchRect"), std::vector<std::string>{"StretchRect() = S_OK"});
    // None of these has a colour texture: the back buffer, a plain surface, a depth-only target
    // and two indices outside the table. The released slot below joins them.
    for (const int32_t i : {0, iSurface, iDepthOnly, 42, -3}) m_pDevice->CopyToRenderTarget(i);
    m_pDevice->ReleaseRenderTarget(iTexture);
    m_pDevice->CopyToRenderTarget(iTexture);
    EXPECT_TRUE(Calls("StretchRect").empty());
}

// Default-pool resources must all be gone before Direct3D 9 accepts a reset. The device therefore
// has to unbind and release its targets first, then make them again from their kept descriptions
// in the same slots.
TEST_F(RenderTargets, AResetRecreatesEveryTarget)
{
    const int32_t i = m_pDevice->CreateRenderTarget(Desc(0, 3));
    IDirect3DTexture9* pBefore = m_pDevice->GetRenderTargetColourTexture(i);
    // Bound for drawing and for sampling, as the frame leaves it.
    m_pDevice->SetRenderTarget(i);
    // A bound texture is kept alive by the device's own reference, so releasing the table's
    // pointer would not be enough.
    Device().SetTexture(0, pBefore);
    ASSERT_TRUE(m_pDevice->Reset());
    EXPECT_EQ(m_pDevice->GetCurrentRenderTarget(), 0);
    EXPECT_NE(m_pDevice->GetRenderTargetColourTexture(i), nullptr);
    EXPECT_NE(m_pDevice->GetRenderTargetColourTexture(i), pBefore);
    // One colour and one depth texture; a higher count would mean the old pair had survived.
    EXPECT_EQ(Device().CountLive(ResourceKind::Texture), 2u);

    // A target that cannot be made again stays in the table without resources.
    Adapter().uFailCreationAt = 2;  // the reset's own state block first, then the colour texture
    EXPECT_FALSE(m_pDevice->Reset());
    EXPECT_TRUE(m_pDevice->IsDeviceFailed());
    EXPECT_EQ(m_pDevice->GetRenderTargetColourTexture(i), nullptr);
    // The back buffer and the empty slot: the index held by the caller stays valid as an index.
    EXPECT_EQ(m_pDevice->GetRenderTargetCount(), 2u);
}

} // namespace
