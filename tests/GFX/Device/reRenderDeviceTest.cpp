// The render device over the recording adapter: present parameters, the
// fatal start-up steps, the lost-device protocol, mode changes, clears and draws.
#include "tests/GFX/RenderDeviceFixture.h"

#include <cstring>

#include "BAS/Core/crException.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reLogCategories.h"

using namespace GFX;
using namespace Platform::D3D9;

namespace {

using RenderDeviceTest = RenderDeviceFixture;

// Runs the render device against a scripted Direct3D 9 adapter and compares its return values, the
// global present parameters, the log and the recorded calls with literal expectations. A test
// fills m_config before Start, because the adapter and device are made from it, and scripts later
// answers through Adapter(). Calls(name) returns the matching recorded calls and empties the whole
// record, so a bare Calls("") marks the point from which a test counts. The engine variables and
// the log category are global and outlive the device, so tests that change them put them back at
// the end.
struct ParamsCase {
    const char* szName;
    uint32_t uFlags;
    int32_t iAntialiasing;
    // False makes the adapter refuse the depth format match, which moves the device from D24S8 to
    // D16.
    bool bDepthMatches;
    // The adapter reports a count, while the quality setting is an index below it: 4 levels make 3
    // the highest quality. With 0 levels multisampling is dropped altogether.
    uint32_t uQualityLevels;
    D3DFORMAT backBuffer, depth;
    uint32_t uInterval;
    D3DMULTISAMPLE_TYPE ms;
    uint32_t uQuality;
};

// Each case is a complete start-up, because the present parameters are worked out from the flags,
// the antialiasing setting and the adapter's answers. Antialiasing 1 takes quality 0, 2 takes the
// highest level, and the out-of-range value 3 behaves like 0.
TEST_F(RenderDeviceTest, PresentParametersFollowTheFlagsAndSettings)
{
    const ParamsCase cases[] = {
        {"defaults", 0, 0, true, 4, D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DPRESENT_INTERVAL_IMMEDIATE, D3DMULTISAMPLE_NONE, 0},
        {"16-bit both, vertical sync", kDeviceDepth16 | kDeviceColour16 | kDeviceVerticalSync, 0, true, 4,
         D3DFMT_R5G6B5, D3DFMT_D16, D3DPRESENT_INTERVAL_DEFAULT, D3DMULTISAMPLE_NONE, 0},
        {"no D24S8 for the format", 0, 0, false, 4, D3DFMT_X8R8G8B8, D3DFMT_D16, D3DPRESENT_INTERVAL_IMMEDIATE,
         D3DMULTISAMPLE_NONE, 0},
        {"antialiasing 1", 0, 1, true, 4, D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DPRESENT_INTERVAL_IMMEDIATE,
         D3DMULTISAMPLE_NONMASKABLE, 0},
        {"antialiasing 2", 0, 2, true, 4, D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DPRESENT_INTERVAL_IMMEDIATE,
         D3DMULTISAMPLE_NONMASKABLE, 3},
        {"antialiasing unavailable", 0, 2, true, 0, D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DPRESENT_INTERVAL_IMMEDIATE,
         D3DMULTISAMPLE_NONE, 0},
        {"antialiasing 3", 0, 3, true, 4, D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DPRESENT_INTERVAL_IMMEDIATE,
         D3DMULTISAMPLE_NONE, 0},
    };
    for (const ParamsCase& c : cases) {
        // The lambda holds the case by reference, so the adapter must not ask it after the cases
        // array has gone.
        m_config.depthMatchAnswer = [&c](D3DFORMAT, D3DFORMAT) { return c.bDepthMatches ? D3D_OK : D3DERR_NOTAVAILABLE; };
        m_config.uQualityLevels = c.uQualityLevels;
        // Must come before Start, which turns the setting into the multisample type and quality.
        g_varAntialiasing.Set(c.iAntialiasing);
        ASSERT_TRUE(Start(c.uFlags)) << c.szName;
        EXPECT_EQ(g_d3dpp.BackBufferFormat, c.backBuffer) << c.szName;
        EXPECT_EQ(g_d3dpp.AutoDepthStencilFormat, c.depth) << c.szName;
        EXPECT_EQ(g_d3dpp.PresentationInterval, c.uInterval) << c.szName;
        EXPECT_EQ(g_d3dpp.MultiSampleType, c.ms) << c.szName;
        EXPECT_EQ(g_d3dpp.MultiSampleQuality, c.uQuality) << c.szName;
        EXPECT_EQ(g_d3dpp.Windowed, 1) << c.szName;
        EXPECT_EQ(g_d3dpp.BackBufferWidth, 64u) << c.szName;
        // D3DMULTISAMPLE_NONE is zero, so the type doubles as the condition: a multisampled device
        // owns one extra surface, a plain one owns none.
        EXPECT_EQ(Device().CountLive(ResourceKind::Surface), c.ms ? 1u : 0u) << "the resolve surface, " << c.szName;
        // Called by hand so that the next case starts a new device. The test framework calls it
        // once more after the body, so it has to bear being run twice.
        TearDown();
        m_pD3D = nullptr;
    }
    g_varAntialiasing.Set(0);
}

TEST_F(RenderDeviceTest, InitDescribesTheAdapter_AndASecondInitFails)
{
    m_config.identifier.VendorId = 0x10DE;
    m_config.identifier.DeviceId = 0x0A2B;
    std::strcpy(m_config.identifier.Description, "Test adapter");
    // Direct3D packs a shader version with the major number in the second lowest byte and the
    // minor in the lowest. 0x0104 is therefore 1.4, which the device reports as 1 * 10 + 4 = 14.
    m_config.caps.PixelShaderVersion = 0xFFFF0104;
    ASSERT_TRUE(Start());
    const std::vector<std::string> lines = m_log.Take("[GFX]");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Video hardware: 10DE,0A2B (Test adapter)"), std::string::npos);
    EXPECT_NE(lines[1].find("Approx texture mem: "), std::string::npos);
    // The vendor fills the upper 16 bits and the device the lower: 0x10DE and 0x0A2B join to
    // 0x10DE0A2B.
    EXPECT_EQ(m_pDevice->GetAdapterId(), 0x10DE0A2Bu);
    EXPECT_EQ(m_pDevice->GetPixelShaderVersion(), 14);
    // The back buffer holds slot 0 of the target table, so the count is 1 before any target is
    // created.
    EXPECT_EQ(m_pDevice->GetRenderTargetCount(), 1u);
    EXPECT_EQ(g_pRenderDevice, m_pDevice.get());
    // An initialised device answers a second Init with false and does not throw, although the GFX
    // category is on.
    EXPECT_FALSE(m_pDevice->Init(64, 64, 0, 0));
}

// The same failure has two outcomes. With the GFX category enabled the start-up error is raised as
// an exception; with it disabled Init only returns false.
TEST_F(RenderDeviceTest, AFailedDeviceCreationIsFatalWhileGFXIsOn)
{
    // Makes the first creation call fail, which during start-up is the device itself.
    m_config.uFailCreationAt = 1;
    EXPECT_THROW(Start(), BAS::ExCritical);
    EXPECT_EQ(m_log.Take("RenderDevice::Init(): can not create D3D9 device").size(), 1u);
    // The global interface pointer has to be null again by the time the exception reaches the
    // caller.
    EXPECT_EQ(g_pD3D, nullptr);
    // Clears away the half-finished start before the second attempt.
    TearDown();

    g_catGFX.m_bEnabled = false;
    m_config.uFailCreationAt = 1;
    EXPECT_FALSE(Start());
    // The expectation above does not abort the test, so the category is switched on again even
    // when it fails.
    g_catGFX.m_bEnabled = true;
}

// Records the order in which restorers are released and restored.
struct Probe : DeviceLostRestorer {
    // Constructing a probe is enough for the device to find it; no test registers one by hand. The
    // device notifies probes in the order of their construction, so the order of declaration in a
    // test decides the expected list.
    Probe(std::string strName, uint32_t uPasses, std::vector<std::string>& events, bool bRestores = true)
        : DeviceLostRestorer(uPasses), m_strName(std::move(strName)), m_events(events), m_bRestores(bRestores)
    {
    }
    void OnDeviceLost() override { m_events.push_back("lost " + m_strName); }
    // The event is recorded before the answer is given, so a probe that refuses still shows up as
    // the last entry of its pass.
    bool OnDeviceReset(int32_t iPass) override
    {
        m_events.push_back("reset " + m_strName + " " + std::to_string(iPass));
        return m_bRestores;
    }
    std::string m_strName;
    // Refers to the test's own vector, which must be declared before the probes so that it
    // outlives them.
    std::vector<std::string>& m_events;
    bool m_bRestores;
};

struct TestCase {
    const char* szName;
    HRESULT level;
    bool bAnswer;
    // Whether TestDevice is expected to carry out the reset itself; the caller does not have to
    // follow up with one.
    bool bResets;
};

// Only the level that says the device is ready for a reset leads to one, and TestDevice then
// answers true because the reset succeeded. For the other failures it answers false and leaves the
// restorers alone.
TEST_F(RenderDeviceTest, TestDeviceFollowsTheCooperativeLevel)
{
    const TestCase cases[] = {
        {"operational", D3D_OK, true, false},
        {"lost", D3DERR_DEVICELOST, false, false},
        {"internal error", D3DERR_DRIVERINTERNALERROR, false, false},
        {"ready for a reset", D3DERR_DEVICENOTRESET, true, true},
    };
    ASSERT_TRUE(Start());
    std::vector<std::string> events;
    Probe probe("target", kRestorePass1, events);
    // All cases share one device, so the reset count checked after the loop is the sum over the
    // four: one.
    for (const TestCase& c : cases) {
        events.clear();
        Adapter().cooperativeScript = {c.level};
        EXPECT_EQ(m_pDevice->TestDevice(), c.bAnswer) << c.szName;
        EXPECT_EQ(m_pDevice->GetLastTestResult(), c.level) << c.szName;
        EXPECT_EQ(!Calls("Reset").empty(), c.bResets) << c.szName;
        // Passes are numbered from 1: a probe made with kRestorePass1 is called back with iPass 1.
        const std::vector<std::string> expected = {"lost target", "reset target 1"};
        EXPECT_EQ(events, c.bResets ? expected : std::vector<std::string>{}) << c.szName;
    }
    EXPECT_EQ(m_pDevice->GetResetCount(), 1u);
}

// With an empty client area TestDevice must answer false before it makes any device call, so not
// even the cooperative level is queried.
TEST_F(RenderDeviceTest, AMinimisedWindowSkipsFramesWithoutAskingTheDevice)
{
    m_config.uClientWidth = 0;
    m_config.uClientHeight = 0;
    ASSERT_TRUE(Start(0, 0, 0));
    // Start-up has already recorded calls, which would hide whether TestDevice adds its own.
    Device().ClearCallLog();
    EXPECT_FALSE(m_pDevice->TestDevice());
    // The second call shows that the answer holds from frame to frame and not just for the first
    // one.
    EXPECT_FALSE(m_pDevice->TestDevice());
    EXPECT_TRUE(Device().CallLog().empty());
}

// A failed hardware reset leaves the restorers in the released state, and the device remembers
// this. The retry goes straight to restoring them, so no restorer is told twice that the device
// was lost.
TEST_F(RenderDeviceTest, AFailedHardwareResetKeepsTheRestorersReleased)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> events;
    Probe probe("target", kRestorePass1, events);
    Adapter().resetScript = {D3D_OK, D3DERR_DRIVERINTERNALERROR};  // only the second of the pair counts
    EXPECT_FALSE(m_pDevice->Reset());
    EXPECT_EQ(events, std::vector<std::string>{"lost target"});
    EXPECT_EQ(m_log.Take("failed.").size(), 1u);
    // A failed hardware reset can be tried again, so it does not set the failed flag; a restorer
    // that fails does.
    EXPECT_FALSE(m_pDevice->IsDeviceFailed());

    events.clear();
    // Both scripted answers are used up, so the hardware reset now succeeds.
    EXPECT_TRUE(m_pDevice->Reset());
    EXPECT_EQ(events, std::vector<std::string>{"reset target 1"}) << "not released twice";
}

// All five probes are released before the hardware reset. Pass 1 then visits a, skips b because it
// belongs to pass 2, and stops at c, which refuses. So d is not reached, and pass 2 does not start
// for b and e.
TEST_F(RenderDeviceTest, ARestorerThatFailsStopsTheRestOfTheReset)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> events;
    Probe a("a", kRestorePass1, events), b("b", kRestorePass2, events), c("c", kRestorePass1, events, false),
        d("d", kRestorePass1, events), e("e", kRestorePass2, events);
    EXPECT_FALSE(m_pDevice->Reset());
    const std::vector<std::string> expected = {"lost a", "lost b", "lost c", "lost d", "lost e", "reset a 1",
                                               "reset c 1"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(m_pDevice->IsDeviceFailed());
    EXPECT_EQ(m_log.Take("RenderDevice::Reset end.").size(), 1u);
}

// The passes outrank the order of construction: a is first in the list but waits until pass 1 has
// restored b. Its refusal in pass 2 then keeps c from being called.
TEST_F(RenderDeviceTest, ARestorerThatFailsInPassTwoStopsTheRestOfThatPass)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> events;
    Probe a("a", kRestorePass2, events, false), b("b", kRestorePass1, events), c("c", kRestorePass2, events);
    EXPECT_FALSE(m_pDevice->Reset());
    const std::vector<std::string> expected = {"lost a", "lost b", "lost c", "reset b 1", "reset a 2"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(m_pDevice->IsDeviceFailed());
}

TEST_F(RenderDeviceTest, ChangeModeResizesFullScreenTargets)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_pDevice->ChangeMode(false, 0, 128, 96, 32, 60)) << "mode changes not allowed";
    RenderTargetDesc screen;
    // The same 64 x 64 as the back buffer, which is what marks the target as full-screen and makes
    // it follow the mode.
    screen.uColourWidth = screen.uColourHeight = 64;
    RenderTargetDesc small = screen;
    // One differing dimension is enough to make the target keep its own size.
    small.uColourWidth = 32;
    const int32_t iScreen = m_pDevice->CreateRenderTarget(screen);
    const int32_t iSmall = m_pDevice->CreateRenderTarget(small);

    m_pDevice->SetModeChangeAllowed(true);
    // 16 bits per pixel selects R5G6B5, and the refresh rate of 60 is passed on because the mode
    // is full-screen.
    ASSERT_TRUE(m_pDevice->ChangeMode(true, 0, 128, 96, 16, 60));
    EXPECT_EQ(g_d3dpp.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(g_d3dpp.BackBufferFormat, D3DFMT_R5G6B5);
    ASSERT_TRUE(m_pDevice->ChangeMode(false, 0, 128, 96, 32, 60));
    // Direct3D 9 requires a refresh rate of 0 in windowed mode, so the requested 60 has to be
    // dropped.
    EXPECT_EQ(g_d3dpp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(g_d3dpp.Windowed, 1);
    EXPECT_EQ(g_d3dpp.BackBufferFormat, D3DFMT_X8R8G8B8);
    uint32_t w = 0, h = 0;
    m_pDevice->GetRenderTargetSize(iScreen, w, h);
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 96u);
    m_pDevice->GetRenderTargetSize(iSmall, w, h);
    EXPECT_EQ(w, 32u);
    m_pDevice->GetRenderTargetSize(0, w, h);
    EXPECT_EQ(w, 128u) << "the back buffer";
}

struct ClearCase {
    const char* szName;
    // The device's own bits: 1 asks for the colour, 2 for depth and stencil together.
    uint32_t uFlags;
    uint32_t uFillMode;
    int32_t iSingleTriangle;
    bool bDepthTarget;
    // Holds Direct3D's bits, where the target is 1, the depth buffer 2 and the stencil 4. Request
    // 2 on a D24S8 surface thus becomes 0x6, and 0x7 once the colour is added.
    const char* szCall;
};

TEST_F(RenderDeviceTest, ClearChoosesWhatItClears)
{
    const ClearCase cases[] = {
        {"colour", 1, D3DFILL_SOLID, 0, true, "Clear(0, 0x1, 0xFF102030, 1, 0) = S_OK"},
        {"depth and stencil of D24S8", 2, D3DFILL_SOLID, 0, true, "Clear(0, 0x6, 0xFF102030, 1, 0) = S_OK"},
        {"wireframe clears the colour too", 2, D3DFILL_WIREFRAME, 0, true, "Clear(0, 0x7, 0xFF102030, 1, 0) = S_OK"},
        {"single triangle clears the colour too", 2, D3DFILL_SOLID, 1, true,
         "Clear(0, 0x7, 0xFF102030, 1, 0) = S_OK"},
        {"no depth surface: the colour alone", 3, D3DFILL_SOLID, 0, false, "Clear(0, 0x1, 0xFF102030, 1, 0) = S_OK"},
    };
    ASSERT_TRUE(Start());
    RenderTargetDesc colourOnly;
    // No depth kind is set, so the target has no depth surface. Direct3D refuses to clear a depth
    // buffer that is not bound, so the device must strip those bits: request 3 ends as 0x1.
    colourOnly.uColourWidth = colourOnly.uColourHeight = 16;
    const int32_t iColourOnly = m_pDevice->CreateRenderTarget(colourOnly);
    m_pDevice->SetClearColour(0xFF102030);
    for (const ClearCase& c : cases) {
        m_pDevice->SetRenderTarget(c.bDepthTarget ? 0 : iColourOnly);
        m_pDevice->SetFillMode(c.uFillMode);
        g_varRenderSingleTriangle.Set(c.iSingleTriangle);
        Calls("");
        m_pDevice->Clear(c.uFlags);
        EXPECT_EQ(Calls("Clear"), std::vector<std::string>{c.szCall}) << c.szName;
    }
    g_varRenderSingleTriangle.Set(0);
}

// Follows one quad through the draw path: the fill mode, the single-triangle switch, the failed
// flag and the counters of the frame. The counters add up over the whole scene, so the order of
// the draws matters to the totals.
TEST_F(RenderDeviceTest, DrawsCountAndFollowTheSwitches)
{
    ASSERT_TRUE(Start());
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    IDirect3DVertexBuffer9* pVertices = nullptr;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    Device().CreateVertexDeclaration(elements, &pDecl);
    // Four vertices of 12 bytes each, a position of three floats. The index buffer below holds six
    // 16-bit indices, enough for two triangles.
    Device().CreateVertexBuffer(12 * 4, 0, 0, D3DPOOL_MANAGED, &pVertices, nullptr);
    Device().CreateIndexBuffer(2 * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr);
    Device().SetVertexDeclaration(pDecl);
    Device().SetStreamSource(0, pVertices, 0, 12);
    Device().SetIndices(pIndices);
    m_pDevice->BeginScene();
    Calls("");

    m_pDevice->SetFillMode(D3DFILL_WIREFRAME);
    m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 2);
    // Render state 8 is D3DRS_FILLMODE and value 2 is D3DFILL_WIREFRAME.
    EXPECT_EQ(Calls("SetRenderState"), std::vector<std::string>{"SetRenderState(8, 2) = S_OK"});
    m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 2);
    EXPECT_TRUE(Calls("SetRenderState").empty()) << "the fill mode is set only when it differs";

    g_varRenderSingleTriangle.Set(1);
    m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 2);
    g_varRenderSingleTriangle.Set(0);
    // The last number is the primitive count, cut from 2 to 1 by the switch. One entry is expected
    // although three draws were made, because the earlier Calls emptied the record.
    EXPECT_EQ(Calls("DrawIndexedPrimitive"), std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 1) = S_OK"});
    // From here a draw must neither reach Direct3D nor move the counters.
    m_pDevice->SetDeviceFailed();
    m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 2);
    EXPECT_TRUE(Calls("DrawIndexedPrimitive").empty());
    // Three draws reached the device: 2 + 2 + 1 = 5 primitives and 3 * 4 = 12 vertices. The
    // triangle switch lowers the primitives but not the vertices.
    EXPECT_EQ(m_pDevice->GetFrameDrawCalls(), 3u);
    EXPECT_EQ(m_pDevice->GetFramePrimitives(), 5u);
    EXPECT_EQ(m_pDevice->GetFrameVertices(), 12u);
    m_pDevice->EndScene();
    m_pDevice->BeginScene();
    EXPECT_EQ(m_pDevice->GetFrameDrawCalls(), 0u);
    m_pDevice->EndScene();
    // A bound object is also referenced by the device, so the bindings go before the test gives up
    // its own references.
    Device().SetVertexDeclaration(nullptr);
    Device().SetStreamSource(0, nullptr, 0, 0);
    Device().SetIndices(nullptr);
    for (IUnknown* p : std::initializer_list<IUnknown*>{pDecl, pVertices, pIndices}) p->Release();
}

TEST_F(RenderDeviceTest, AnisotropyLevels)
{
    m_config.caps.MaxAnisotropy = 8;
    ASSERT_TRUE(Start());
    // Level 0 means no anisotropy, 1 means two samples, 2 takes the adapter's maximum of 8, and
    // the out-of-range 3 falls back to 1.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 1}, {1, 2}, {2, 8}, {3, 1}};
    for (const auto& [iLevel, uMax] : cases) {
        m_pDevice->SetAnisotropy(iLevel);
        for (uint32_t s = 0; s < 4; ++s) {
            uint32_t u = 0;
            Device().GetSamplerState(s, D3DSAMP_MAXANISOTROPY, &u);
            EXPECT_EQ(u, uMax) << "level " << iLevel << ", stage " << s;
        }
    }
    // A reset keeps what was set.
    m_pDevice->SetAnisotropy(2);
    // A Direct3D 9 reset returns sampler states to their defaults, so the device has to apply the
    // level again by itself.
    ASSERT_TRUE(m_pDevice->Reset());
    uint32_t u = 0;
    Device().GetSamplerState(3, D3DSAMP_MAXANISOTROPY, &u);
    EXPECT_EQ(u, 8u);
}

} // namespace
