// The shadow map's kind over the adapter's formats and the variables, its
// targets, the pass's calls per kind, the blur and the statistics line.
#include <cstring>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/RenderDeviceFixture.h"

using namespace GFX;
using namespace Platform::D3D9;

namespace {

// Runs the shadow map on a device whose adapter name and format answers are scripted, so that a
// test can steer which kind is chosen. StartAdapter sets up that device, Make sets the variables
// and builds the map on it, and the tests then check the mode, the targets, the log and the
// recorded device calls. StartAdapter has to come first, because the map is given m_pDevice. The
// variables and render switches are global, so tests that loop over cases call TearDown after each
// one to start the next from zeros and a fresh device.
constexpr D3DFORMAT kDF16 = D3DFORMAT(MakeFourCC('D', 'F', '1', '6'));
constexpr D3DFORMAT kDF24 = D3DFORMAT(MakeFourCC('D', 'F', '2', '4'));

// The defaults describe an adapter with float targets and D24S8 but neither DF format. Cases fill
// the members in order, so {true, false} takes away D24S8 alone.
struct Formats {
    bool bFloat = true, bD24S8 = true, bDF16 = false, bDF24 = false;
};

// Filled by position in the case tables: {1, 0, 0, 1} asks for depth and blur, with neither the
// force nor the ATI switch.
struct Settings {
    int32_t iDepth = 0, iForce = 0, iAllowATI = 0, iBlur = 0;
};

class ShadowmapPass : public RenderDeviceFixture {
protected:
    // The looping tests call this by hand and the framework calls it once more at the end, so
    // every step has to bear a second run.
    void TearDown() override
    {
        // The map was built on a raw pointer to the device, so it goes before the base class takes
        // the device down.
        m_pMap.reset();
        for (TOK::LuaInt* pVar : {&g_varShadowmapSize, &g_varShadowmapDepth, &g_varForceFPSMap, &g_varShadowAllowATI,
                                  &g_varShadowmapBlur, &g_varShowFrustum})
            pVar->Set(0);
        // A shadow switch left on by one pass case would break the next one's check that nothing
        // is cleared while shadows are off.
        GetRenderSettingsState().switches = {};
        RenderDeviceFixture::TearDown();
        m_pD3D = nullptr;
    }

    void StartAdapter(const char* szDescription, Formats formats)
    {
        std::strcpy(m_config.identifier.Description, szDescription);
        // The formats are captured by value because the answer is kept in m_config and called
        // after this function's argument is gone.
        m_config.formatAnswer = [formats](uint32_t uUsage, D3DRESOURCETYPE, D3DFORMAT format) -> HRESULT {
            // R5G6B5 targets and D16 depth are offered whatever the case says, so the projected id
            // kind can always be made. R32F counts only as a render target and D24S8 only as
            // depth-stencil, while the DF formats are answered for any usage.
            const bool bOk = (format == D3DFMT_R32F && formats.bFloat && (uUsage & D3DUSAGE_RENDERTARGET)) ||
                             (format == D3DFMT_R5G6B5 && (uUsage & D3DUSAGE_RENDERTARGET)) ||
                             (format == D3DFMT_D16 && (uUsage & D3DUSAGE_DEPTHSTENCIL)) ||
                             (format == D3DFMT_D24S8 && formats.bD24S8 && (uUsage & D3DUSAGE_DEPTHSTENCIL)) ||
                             (format == kDF16 && formats.bDF16) || (format == kDF24 && formats.bDF24);
            return bOk ? D3D_OK : D3DERR_NOTAVAILABLE;
        };
        ASSERT_TRUE(Start());
    }

    void Make(int32_t iSize, Settings settings)
    {
        // The constructor picks the kind from these variables, so they are set before it runs.
        g_varShadowmapSize.Set(iSize);
        g_varShadowmapDepth.Set(settings.iDepth);
        g_varForceFPSMap.Set(settings.iForce);
        g_varShadowAllowATI.Set(settings.iAllowATI);
        g_varShadowmapBlur.Set(settings.iBlur);
        // Empties the log so that the lines taken later come from this set-up alone.
        m_log.Take("");
        m_pMap = std::make_unique<Shadowmap>(m_pDevice.get());
    }

    // The set-up's lines after its first, without their category.
    std::vector<std::string> KindLines()
    {
        std::vector<std::string> lines = m_log.Take("[GFX] \t");
        // Cuts the six characters of the category and keeps the tab, which the expected lines
        // begin with.
        for (std::string& line : lines) line.erase(0, std::strlen("[GFX] "));
        return lines;
    }

    std::unique_ptr<Shadowmap> m_pMap;
};

// The two After values are what the variables hold once the map is made, because set-up writes
// back what it could not grant. "force without float" asks for depth 1 and ends at 0; "nvidia"
// asks for blur 1 and ends at 0.
struct KindCase {
    const char* szCase;
    const char* szAdapter;
    Formats formats;
    Settings settings;
    int32_t iMode;
    std::vector<std::string> lines;
    int32_t iDepthAfter, iBlurAfter;
    uint32_t uColourSize, uDepthKind;
    D3DFORMAT colourFormat, depthFormat;
};

TEST_F(ShadowmapPass, KindFollowsTheAdapterAndTheVariables)
{
    // Together the rows fix the order of choice. Depth 0 gives the projected id kind. With depth 1
    // an NVIDIA adapter gets its depth texture if D24S8 is there, unless float is forced. Another
    // adapter gets DF24 before DF16 if ATI is allowed, then float, and projected id when float is
    // refused.
    const KindCase cases[] = {
        {"depth off", "NVIDIA GeForce", {}, {0, 0, 0, 0}, kShadowProjectedId, {"\t64 x 64", "\tProjected id buffer"},
         0, 0, 64, 1, D3DFMT_R5G6B5, D3DFMT_D16},
        {"nvidia", "NVIDIA GeForce", {}, {1, 0, 0, 1}, kShadowNvDepth, {"\t64 x 64", "\tNV 24-bit depth texture"},
         1, 0, 64, 2, D3DFMT_R5G6B5, D3DFMT_D16},
        {"nvidia without D24S8", "NVIDIA GeForce", {true, false}, {1, 0, 0, 0}, kShadowFloat,
         {"\t64 x 64", "\t16-bit floating point color buffer, 16-bit depth buffer"}, 1, 0, 64, 1, D3DFMT_R32F,
         D3DFMT_D16},
        {"forced float", "NVIDIA GeForce", {}, {1, 1, 0, 0}, kShadowFloat,
         {"\t64 x 64", "\t16-bit floating point color buffer, 16-bit depth buffer", "\tFORCED!"}, 1, 0, 64, 1,
         D3DFMT_R32F, D3DFMT_D16},
        {"force without float", "Other", {false, true, false, false}, {1, 1, 0, 0}, kShadowProjectedId,
         {"\t64 x 64", "\tProjected id buffer"}, 0, 0, 64, 1, D3DFMT_R5G6B5, D3DFMT_D16},
        {"ati prefers DF24", "Other", {true, true, true, true}, {1, 0, 1, 0}, kShadowAtiDepth,
         {"\t64 x 64", "\tATI 24-bit depth texture", "\t1x1 color buffer"}, 1, 0, 1, 3, D3DFMT_R5G6B5, kDF24},
        {"ati DF16", "Other", {true, true, true, false}, {1, 0, 1, 0}, kShadowAtiDepth,
         {"\t64 x 64", "\tATI 16-bit depth texture", "\t1x1 color buffer"}, 1, 0, 1, 3, D3DFMT_R5G6B5, kDF16},
        {"ati not allowed", "Other", {true, true, true, true}, {1, 0, 0, 0}, kShadowFloat,
         {"\t64 x 64", "\t16-bit floating point color buffer, 16-bit depth buffer"}, 1, 0, 64, 1, D3DFMT_R32F,
         D3DFMT_D16},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        StartAdapter(c.szAdapter, c.formats);
        Make(64, c.settings);
        EXPECT_EQ(m_pMap->GetMode(), c.iMode);
        EXPECT_EQ(KindLines(), c.lines);
        EXPECT_EQ(g_varShadowmapDepth.Get(), c.iDepthAfter);
        EXPECT_EQ(g_varShadowmapBlur.Get(), c.iBlurAfter);
        const RenderTargetDesc& desc = m_pMap->GetDesc();
        EXPECT_EQ(desc.uColourWidth, c.uColourSize);
        // The depth side keeps the full 64 even for the ATI kind, whose colour buffer shrinks to
        // 1x1.
        EXPECT_EQ(desc.uDepthWidth, 64u);
        EXPECT_EQ(desc.uDepthKind, c.uDepthKind);
        EXPECT_EQ(desc.colourFormat, c.colourFormat);
        EXPECT_EQ(desc.depthFormat, c.depthFormat);
        EXPECT_EQ(desc.strName, "shadowmap");
        TearDown();
    }
}

TEST_F(ShadowmapPass, TargetsAreRemadeOnlyWhenSizeDepthOrDeviceChanged)
{
    StartAdapter("Other", {});
    Make(0, {});
    // A size of 0 means no map at all: set-up logs no start and the target stays -1.
    EXPECT_TRUE(m_log.Take("Shadowmap initialization").empty());
    EXPECT_EQ(m_pMap->GetTarget(), -1);

    g_varShadowmapSize.Set(32);
    m_pMap->Init(false);
    const int32_t iFirst = m_pMap->GetTarget();
    // Index 0 is the target that is current outside the pass, so the map's own must lie above it.
    EXPECT_GT(iFirst, 0);
    // Drops the calls that made the first target, so the check after the second Init sees only
    // what that Init did.
    Calls("Create");
    m_pMap->Init(false);
    EXPECT_EQ(m_pMap->GetTarget(), iFirst);
    EXPECT_TRUE(Calls("Create").empty());

    const uint32_t uGeneration = GetRenderSettingsState().uRenderPathGeneration;
    g_varShadowmapDepth.Set(1);
    m_pMap->Init(false);
    EXPECT_EQ(m_pMap->GetMode(), kShadowFloat);
    // Going from projected id to float raises the render path generation by exactly one.
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
    EXPECT_FALSE(Calls("CreateTexture").empty());

    m_log.Take("");
    // No variable changes here, so the reset alone has to make Init set up again. The kind stays
    // float, and so the generation checked below does not rise a second time.
    ASSERT_TRUE(m_pDevice->Reset());
    m_pMap->Init(false);
    EXPECT_EQ(m_log.Take("Shadowmap initialization").size(), 1u);
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
}

TEST_F(ShadowmapPass, SizesNoTextureCanHaveMakeNoTargetAndKeepTheDeviceWorking)
{
    StartAdapter("Other", {});
    Make(32, {});
    ASSERT_NE(m_pMap->GetTarget(), -1);
    // Each size differs from the one before, 32 to 0 to 8192 to -4, so each Init sees a change and
    // logs one refusal.
    for (const int32_t iSize : {0, 8192, -4}) {
        g_varShadowmapSize.Set(iSize);
        m_pMap->Init(false);
        EXPECT_EQ(m_pMap->GetTarget(), -1) << iSize;
        EXPECT_EQ(m_log.Take("no shadow map of").size(), 1u) << iSize;
        EXPECT_FALSE(m_pDevice->IsDeviceFailed()) << iSize;
        // The same size again is not tried again.
        m_pMap->Init(false);
        EXPECT_TRUE(m_log.Take("no shadow map of").empty()) << iSize;
    }
}

TEST_F(ShadowmapPass, BlurWithoutItsShaderIsSwitchedOff)
{
    StartAdapter("Other", {});
    Make(32, {0, 0, 0, 1});
    // The blur shader cannot be loaded in this test. Set-up reports that once, sets the variable
    // back to 0 and goes on with an unblurred map.
    EXPECT_EQ(m_log.Take("Unable to load Shadowmap blurring shader!").size(), 1u);
    EXPECT_FALSE(m_pMap->IsBlurOn());
    EXPECT_EQ(g_varShadowmapBlur.Get(), 0);
    EXPECT_EQ(m_pMap->GetBlurTarget(), -1);
    EXPECT_NE(m_pMap->GetTarget(), -1);
    // The map's colour texture alone: the intermediate went again.
    EXPECT_EQ(Device().CountLive(ResourceKind::Texture), 1u);
}

// bDepthTexture tells which half of the target the receivers read: the depth texture for the
// NVIDIA kind, the colour texture for projected id and float.
struct BindCase {
    const char* szAdapter;
    Settings settings;
    bool bDepthTexture;
};

TEST_F(ShadowmapPass, BindTextureHandsTheKindsTexture)
{
    const BindCase cases[] = {
        {"Other", {0, 0, 0, 0}, false},
        {"NVIDIA", {1, 0, 0, 0}, true},
        {"Other", {1, 0, 0, 0}, false},
    };
    for (const BindCase& c : cases) {
        StartAdapter(c.szAdapter, {});
        Make(32, c.settings);
        RenderContext context;
        m_pMap->BindTexture(context);
        const int32_t i = m_pMap->GetTarget();
        EXPECT_EQ(context.GetShadowTexture(), c.bDepthTexture ? m_pDevice->GetRenderTargetDepthTexture(i)
                                                              : m_pDevice->GetRenderTargetColourTexture(i));
        EXPECT_NE(context.GetShadowTexture(), nullptr);
        // The value handed over beside the texture is the map's size.
        EXPECT_EQ(context.GetShadowValue(), 32u);
        TearDown();
    }
    // With size 0 there is no target to take a texture from, and the context must end up with
    // none.
    StartAdapter("Other", {});
    Make(0, {});
    RenderContext context;
    m_pMap->BindTexture(context);
    EXPECT_EQ(context.GetShadowTexture(), nullptr);
}

// The clear flags are D3DCLEAR_TARGET (1) and D3DCLEAR_ZBUFFER (2). Kinds read from the colour
// texture clear both, 0x3, with white as the farthest value; the NVIDIA kind is read from its
// depth texture and clears depth alone, 0x2.
struct PassCase {
    const char* szAdapter;
    Settings settings;
    const char* szClear;
};

TEST_F(ShadowmapPass, PassClearsByKindAndRestoresTheTarget)
{
    const PassCase cases[] = {
        {"Other", {0, 0, 0, 0}, "Clear(0, 0x3, 0xFFFFFFFF, 1, 0) = S_OK"},
        {"NVIDIA", {1, 0, 0, 0}, "Clear(0, 0x2, 0xFFFFFFFF, 1, 0) = S_OK"},
        {"Other", {1, 0, 0, 0}, "Clear(0, 0x3, 0xFFFFFFFF, 1, 0) = S_OK"},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.szAdapter);
        StartAdapter(c.szAdapter, {});
        Make(32, c.settings);
        RenderView view;
        CreateViewQueues(view);
        // Forgets the calls made by set-up, so that any Clear found below comes from Render.
        Calls("");
        m_pMap->Render(view);
        EXPECT_TRUE(Calls("Clear").empty()) << "shadows off";
        GetRenderSettingsState().switches.bShadowmap = true;
        m_pMap->Render(view);
        EXPECT_EQ(Calls("Clear"), std::vector<std::string>{c.szClear});
        // The pass has to hand back target 0, or whatever is drawn next would land in the map.
        EXPECT_EQ(m_pDevice->GetCurrentRenderTarget(), 0);
        EXPECT_NE(view.pContext->GetShadowTexture(), nullptr);
        TearDown();
    }
}

TEST_F(ShadowmapPass, StatisticsLine)
{
    StartAdapter("Other", {});
    Make(0, {});
    // The string starts with old text so that the empty result shows it is not passed through
    // while shadows are off.
    std::string strText = "old";
    EXPECT_EQ(m_pMap->GetText(strText, 1.0f, 10), "");
    GetRenderSettingsState().switches.bShadowmap = true;
    // The last argument is 0 here, and the average still has to print as 0.00.
    EXPECT_EQ(m_pMap->GetText(strText, 1.0f, 0), "SwMap: 0.00 int, cull: NONE, VisPts: 0\n");
}

} // namespace
