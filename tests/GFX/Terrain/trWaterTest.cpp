// The water: bump frames over time, the reflection height's pick, the water
// texture and its fade, and the pass, handles and draws of the water pass
// on the recording device for each adapter class and frame setting.
#include <gtest/gtest.h>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Engine/reSceneParameters.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trWater.h"
#include "GFX/Terrain/trWaterPass.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"
#include "GFX/Terrain/trWaterVars.h"

using namespace GFX;

namespace {

// The index is the time within the cycle times the frame count, divided by the duration and
// rounded down: 650 of 1300 ms with 65 frames is 32.5, so frame 32, and 2620 wraps to 20 ms, which
// is frame 1.
TEST(WaterBumpFrames, IndexOverTimesDurationsAndCounts)
{
    // The extremes guard the arithmetic. INT32_MIN wraps to 652 ms of 1300, so frame 32. INT32_MAX
    // - 1 times 70 does not fit in 32 bits, and rounding that quotient up would give 70, one past
    // the last frame.
    const struct {
        int32_t t, iDuration, nFrames, iIndex;
    } cases[] = {
        {0, 1300, 65, 0},     {1299, 1300, 65, 64}, {1300, 1300, 65, 0},  {650, 1300, 65, 32},
        {2600 + 20, 1300, 65, 1}, {1000, 1000, 1, 0}, {999, 1000, 70, 69},
        // A clock before 0 counts back from the end of a cycle.
        {-1, 1300, 65, 64},   {-1300, 1300, 65, 0}, {INT32_MIN, 1300, 65, 32},
        // No cycle: the first frame.
        {500, 0, 65, 0},      {500, -40, 65, 0},
        {INT32_MAX, INT32_MAX, 70, 0}, {INT32_MAX - 1, INT32_MAX, 70, 69},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaterBumpFrameIndex(c.t, c.iDuration, c.nFrames), c.iIndex) << c.t << " " << c.iDuration << " " << c.nFrames;
}

// The count variable is held to 1 to 70, so 0 and -5 read as 1 and 71 reads as 70. The lookup then
// indexes a slot by time, and a slot never registered hands back its -1.
TEST(WaterBumpFrames, CountHeldToTheSlotsAndUnregisteredSlotsBindNothing)
{
    // The variable is shared by the whole process, so its value is kept and put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    const int32_t iSaved = g_varWaterAnimFrames.Get();
    for (const auto& [iSet, iCount] : {std::pair{0, 1}, {-5, 1}, {65, 65}, {70, 70}, {71, 70}, {INT32_MAX, 70}}) {
        g_varWaterAnimFrames.Set(iSet);
        EXPECT_EQ(WaterBumpFrameCount(), iCount) << iSet;
    }
    WaterBumpFrames frames;
    frames.fill(-1);
    // Ids 100 to 109 make the chosen slot readable from the result: 109 can only come from slot 9.
    for (int32_t i = 0; i < 10; ++i) frames[size_t(i)] = 100 + i;
    g_varWaterAnimFrames.Set(10);
    EXPECT_EQ(GetWaterBumpFrame(frames, 1299), 109);
    // Raised past the ten registered: the later slots give no texture.
    g_varWaterAnimFrames.Set(70);
    // With 70 frames, time 1299 falls in the last slot, 69, which still holds -1, while time 0
    // keeps giving slot 0.
    EXPECT_EQ(GetWaterBumpFrame(frames, 1299), -1);
    EXPECT_EQ(GetWaterBumpFrame(frames, 0), 100);
    g_varWaterAnimFrames.Set(iSaved);
}

// The defaults describe a single drawn patch, the kind the reflection height is picked from, so a
// case spells out flags or size only when it departs from that.
VisiblePatch Record(int32_t x, int32_t y, float fDistance, uint8_t uFlags = kPatchDrawn, int32_t iSize = 1)
{
    VisiblePatch patch;
    patch.x = x, patch.y = y, patch.fDistance = fDistance, patch.uFlags = uFlags, patch.iSize = iSize;
    return patch;
}

// Levels are stored row by row, so patch (x, y) is entry y * 3 + x, and the height is the level
// divided by 100. In "nearest wins" the distances 50, 20 and 30 belong to levels 1250, 800 and
// 400, so the pick is 800, or 8.0.
TEST(ReflectionWaterLevel, NearestDrawnSinglePatchWithWaterAndTheFirstOfATie)
{
    MapRenderData data;
    // Levels of a 3 x 2 map: dry, 1250, 800 / 400, 0, 1250.
    data.waterLevels = {3, 2, {0, 1250, 800, 400, 0, 1250}};
    const struct {
        const char* szWhat;
        std::vector<VisiblePatch> records;
        float fHeight;
    } cases[] = {
        {"no records", {}, 0.0f},
        {"dry only", {Record(0, 0, 1.0f), Record(1, 1, 2.0f)}, 0.0f},
        {"nearest wins", {Record(1, 0, 50.0f), Record(2, 0, 20.0f), Record(0, 1, 30.0f)}, 8.0f},
        {"first of equals stays", {Record(0, 1, 20.0f), Record(2, 0, 20.0f)}, 4.0f},
        {"undrawn and blocks skipped",
         {Record(2, 0, 1.0f, 0), Record(0, 0, 1.0f, kPatchDrawn, 2), Record(2, 1, 90.0f)}, 12.5f},
        {"off the map skipped", {Record(3, 0, 1.0f), Record(-1, 0, 1.0f), Record(0, 2, 1.0f), Record(0, 1, 5.0f)}, 4.0f},
    };
    for (const auto& c : cases) {
        RenderView view;
        view.visiblePatches = c.records;
        // Starting from -1 shows that the pick also writes the field when it finds no water and
        // the height is 0.
        data.fReflectionWaterHeight = -1.0f;
        EXPECT_FLOAT_EQ(PickReflectionWaterLevel(data, view), c.fHeight) << c.szWhat;
        EXPECT_FLOAT_EQ(data.fReflectionWaterHeight, c.fHeight) << c.szWhat;
    }
}

// What a water texture handle held at a draw.
enum class Bound { Untouched, None, Current, Previous, Frame };

// One recorded draw call, with the effect's water parameters as they stood at that moment. uPass
// is the alpha reference value in force at the draw, by which the tests tell the passes apart.
struct WaterDraw {
    uint32_t uPass;
    // uStart and uElements are the start and element count passed to the draw, and uPatchOffset is
    // the byte offset of vertex stream 1, which tells the patches apart.
    uint32_t uStart, uElements, uPatchOffset;
    Bound refl, refl2, refr, specular, env, env2, bump;
    float fBlend;
};

// Two flooded patches; "sky/a" and "sky/b" have water textures, the bump
// frames are three textures of their own.
class WaterPass : public TerrainRendererFixture {
protected:
    void SetUp() override
    {
        TerrainRendererFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the renderer is used.
        if (HasFatalFailure() || !m_pRenderer) return;
        FloodTwoPatches();
        WriteTga("sky/a.water.tga", 4, 4, {0xFF0000FFu});
        WriteTga("sky/b.water.tga", 4, 4, {0xFF00FF00u});
        // Slots 3 and up stay at -1. The frame count is set to 3 below to match, so every clock
        // value lands on a registered slot.
        m_bumps.fill(-1);
        for (int32_t i = 0; i < 3; ++i) {
            const std::string strName = "waves/w" + std::to_string(i) + ".tga";
            WriteTga(strName, 2, 2, {0xFF808080u + uint32_t(i)});
            m_bumps[size_t(i)] = g_pTextureManager->FindOrAddTexture(strName.c_str(), TextureKind::Standalone);
        }
        m_pRenderer->SetWaterBumpFrames(&m_bumps);
        g_varWaterAnimFrames.Set(3);
        g_varWindGameTime.Set(1);
        // The sentinel is created straight on the device and not through the texture registry, so
        // no registered texture shares its pointer.
        ASSERT_EQ(GFX::g_pD3DDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pSentinel, nullptr), D3D_OK);
        ASSERT_TRUE(ProbeAdapter());
    }

    // The variables, switches and adapter probe outlive the fixture, so each is put back here for
    // the tests that follow.
    void TearDown() override
    {
        g_varRenderPath.Set("");
        ResetAdapterProbe();
        GetRenderSettingsState().switches = {};
        g_varWaterAnimFrames.Set(65);
        g_varWindGameTime.Set(0);
        g_varWaterQuality.Set(1);
        g_varRenderWater.Set(1);
        // SetUp can return before the sentinel is made, hence the null check.
        if (m_pSentinel) m_pSentinel->Release();
        TerrainRendererFixture::TearDown();
    }

    ID3DXEffect* WaterEffect() { return m_pCache->GetShader("GFX/water.fx")->GetEffect(); }

    // Turns a texture pointer into the role it plays for the water. The current texture is
    // compared before the previous one, and a pointer that matches nothing known also counts as
    // Untouched.
    Bound Holds(IDirect3DBaseTexture9* pTexture) const
    {
        const WaterTextureState& water = m_pRenderer->WaterTexture();
        if (pTexture == m_pSentinel) return Bound::Untouched;
        if (!pTexture) return Bound::None;
        if (pTexture == g_pTextureManager->GetD3DTexture(water.iCurrent)) return Bound::Current;
        // An id of -1 stands for no texture, so it is not looked up here, nor among the bump
        // frames below.
        if (water.iPrevious != -1 && pTexture == g_pTextureManager->GetD3DTexture(water.iPrevious)) return Bound::Previous;
        for (int32_t iId : m_bumps)
            if (iId != -1 && pTexture == g_pTextureManager->GetD3DTexture(iId)) return Bound::Frame;
        return Bound::Untouched;
    }

    // GetTexture adds a reference to what it returns. That reference is given back once the
    // pointer has been classified, or each recorded draw would leak seven of them.
    Bound Parameter(ID3DXEffect* pEffect, const char* szName) const
    {
        IDirect3DBaseTexture9* pTexture = nullptr;
        pEffect->GetTexture(pEffect->GetParameterByName(nullptr, szName), &pTexture);
        const Bound bound = Holds(pTexture);
        if (pTexture) pTexture->Release();
        return bound;
    }

    // One water pass of the view's records, every handle first holding the
    // sentinel and the blend factor -1.
    std::vector<WaterDraw> DrawWater(std::vector<VisiblePatch> patches, bool bMinimap = false)
    {
        ID3DXEffect* pEffect = WaterEffect();
        std::vector<WaterDraw> draws;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is added
        // by hand and an empty list goes back.
        if (!pEffect) {
            ADD_FAILURE() << "no water effect";
            return draws;
        }
        // Effect parameters keep their values between passes. Without this reset a handle set by
        // an earlier call would look as if the current pass had set it.
        for (const char* szName : {"WaterRefl", "WaterRefl2", "WaterRefr", "WaterSpec", "WaterEnv", "WaterEnv2", "WaterBump"})
            pEffect->SetTexture(pEffect->GetParameterByName(nullptr, szName), m_pSentinel);
        pEffect->SetFloat(pEffect->GetParameterByName(nullptr, "WaterBlendFactor"), -1.0f);
        m_view.visiblePatches = std::move(patches);
        // The parameters are read inside the observer because they must be seen as they are during
        // the draw, not after the pass has ended.
        m_pD3D->Config().drawObserver = [&](const Platform::D3D9::DrawState& state, const Platform::D3D9::DrawCall& call) {
            float fBlend = 0.0f;
            pEffect->GetFloat(pEffect->GetParameterByName(nullptr, "WaterBlendFactor"), &fBlend);
            draws.push_back({state.states.renderStates[D3DRS_ALPHAREF], call.uStartVertex, call.uElements,
                             state.streams[1].uOffset, Parameter(pEffect, "WaterRefl"), Parameter(pEffect, "WaterRefl2"),
                             Parameter(pEffect, "WaterRefr"), Parameter(pEffect, "WaterSpec"),
                             Parameter(pEffect, "WaterEnv"), Parameter(pEffect, "WaterEnv2"),
                             Parameter(pEffect, "WaterBump"), fBlend});
        };
        // The view's records are in place before BeginView, and the water is drawn between
        // BeginView and EndView.
        m_pRenderer->BeginView(m_view);
        m_pRenderer->RenderWater(bMinimap);
        m_pRenderer->EndView();
        // The observer captures locals of this function by reference, so it must be gone before
        // they are.
        m_pD3D->Config().drawObserver = {};
        return draws;
    }

    // "sky/a" at once at time 0, then "sky/b" over 2000 ms from 1000.
    void StartFade(TerrainRenderer& renderer)
    {
        // The fade window is taken from the game clock at the call: the second call at 1000 with
        // 2000 ms gives 1000 to 3000. The first call has no duration, so "sky/a" is simply current
        // until "sky/b" pushes it to previous.
        m_session.m_iGame = 0;
        renderer.SetWaterTexture("sky/a", 0);
        m_session.m_iGame = 1000;
        renderer.SetWaterTexture("sky/b", 2000);
        // The textures are read in the background and arrive at the frame step.
        StepTextures();
    }

    // The renderer is given the address of this array, so the tests move the renderer around but
    // leave the array in place.
    WaterBumpFrames m_bumps;
    IDirect3DTexture9* m_pSentinel = nullptr;
};

// The name given is the sky's, and the texture looked up is that name with ".water.tga" added. The
// state reference is taken once and read again after each change, which relies on the renderer
// updating its state in place.
TEST_F(WaterPass, TextureNameKindsAndFadeWindow)
{
    EXPECT_EQ(m_pRenderer->WaterTexture().iCurrent, -1) << "no water texture before one is set";
    StartFade(*m_pRenderer);
    const WaterTextureState& water = m_pRenderer->WaterTexture();
    EXPECT_EQ(water.iCurrent, g_pTextureManager->GetLowLevel().FindTexture("sky/b.water.tga"));
    EXPECT_EQ(water.iPrevious, g_pTextureManager->GetLowLevel().FindTexture("sky/a.water.tga"));
    EXPECT_EQ(water.tFadeStart, 1000);
    EXPECT_EQ(water.tFadeEnd, 3000);
    // At 1500 a quarter of the 2000 ms window has passed: the previous texture weighs (3000 -
    // 1500) / 2000 = 0.75 and the current one the remaining 0.25.
    EXPECT_FLOAT_EQ(water.PreviousWeight(1500), 0.75f);
    EXPECT_FLOAT_EQ(water.CurrentWeight(1500), 0.25f);
    // At once: no previous texture and no window.
    m_pRenderer->SetWaterTexture("sky/a", 0);
    EXPECT_EQ(water.iCurrent, g_pTextureManager->GetLowLevel().FindTexture("sky/a.water.tga"));
    EXPECT_EQ(water.tFadeStart, 0);
    EXPECT_EQ(water.tFadeEnd, 0);
    // A sky without a water texture binds none.
    m_pRenderer->SetWaterTexture("sky/none", 0);
    EXPECT_EQ(water.iCurrent, -1);
    EXPECT_EQ(g_pTextureManager->GetLowLevel().FindTexture("sky/none.water.tga"), -1) << "nothing registered for it";
}

// Each row fixes the adapter class, the frame switches, the main water level and the quality, then
// names the pass and handles expected. A handle expected as U must still hold the sentinel, which
// differs from None, where the pass bound a null texture.
TEST_F(WaterPass, AdapterAndFrameChooseThePassAndHandles)
{
    using B = Bound;
    const B U = B::Untouched;
    // With reflection and refraction both on, the pass is 4 plus the quality held to 0 to 3: -9
    // gives 4, 1 gives 5 and INT32_MAX gives 7. Reflection without refraction is pass 3, even
    // during a fade. Every other row outside the minimap takes pass 1, or pass 2 while fading.
    const struct {
        const char* szWhat;
        bool bDX81, bReflection, bRefraction, bDryMain, bFade, bMinimap;
        int32_t iQuality;
        uint32_t uPass;
        Bound refl, refl2, refr, specular, env, env2;
        float fBlend;
    } cases[] = {
        {"minimap", false, true, true, false, true, true, 1, kWaterPassMinimap, U, U, U, U, U, U, -1.0f},
        {"low end", true, false, false, false, false, false, 1, 1, B::Current, U, U, U, U, U, -1.0f},
        {"low end fading", true, false, false, false, true, false, 1, 2, B::Current, B::Previous, U, U, U, U, 0.75f},
        {"low end never reflects", true, true, true, false, false, false, 1, 1, B::Current, U, U, U, U, U, -1.0f},
        {"reflection", false, true, false, false, true, false, 1, 3, B::None, U, U, B::Current, U, U, -1.0f},
        {"refraction quality 0", false, true, true, false, false, false, 0, 4, B::None, U, B::None, B::Current, U, U, -1.0f},
        {"refraction quality 1", false, true, true, false, false, false, 1, 5, B::None, U, B::None, B::Current, U, U, -1.0f},
        {"refraction quality low", false, true, true, false, false, false, -9, 4, B::None, U, B::None, B::Current, U, U, -1.0f},
        {"refraction quality high", false, true, true, false, false, false, INT32_MAX, 7, B::None, U, B::None, B::Current, U, U, -1.0f},
        {"reflection over a dry map", false, true, true, true, false, false, 1, 1, U, U, U, U, B::Current, U, 0.0f},
        {"refraction alone", false, false, true, false, false, false, 1, 1, U, U, U, U, B::Current, U, 0.0f},
        {"texture fading", false, false, false, false, true, false, 1, 2, U, U, U, U, B::Current, B::Previous, 0.75f},
    };
    for (const auto& c : cases) {
        // The render path variable decides the adapter class. The ASSERT confirms the switch took
        // effect, since the rest of the row means nothing on the other class.
        g_varRenderPath.Set(c.bDX81 ? "GPU_DX81" : "GPU_DX9");
        ASSERT_EQ(IsGpuClassDX81(), c.bDX81) << c.szWhat;
        GetRenderSettingsState().switches = {c.bReflection, c.bRefraction, false};
        // A main level of 0 makes the map count as dry and turns the reflection passes off, while
        // an unknown level leaves them on.
        m_terrain.m_nWaterLevel = c.bDryMain ? 0 : TOK::kWaterLevelUnknown;
        g_varWaterQuality.Set(c.iQuality);
        // Every row starts from the same fade, so nothing carries over from the row before. Rows
        // without a fade then set "sky/b" again with no duration, which drops the previous
        // texture.
        StartFade(*m_pRenderer);
        if (!c.bFade) {
            m_pRenderer->SetWaterTexture("sky/b", 0);
            StepTextures();
        }
        // A quarter into the fade, the factor handed to the water pass is the weight of the
        // previous texture, 0.75. On DX9 a row that binds the environment map without a fade gets
        // 0, while the unfaded DX81 rows leave the factor at -1.
        m_session.m_iGame = 1500;
        const std::vector<WaterDraw> draws = DrawWater({Record(0, 0, 1.0f)}, c.bMinimap);
        // The one record is a flooded patch, so exactly one draw is due, and the check keeps
        // draws[0] from reading an empty list.
        ASSERT_EQ(draws.size(), 1u) << c.szWhat;
        const WaterDraw& d = draws[0];
        EXPECT_EQ(d.uPass, c.uPass) << c.szWhat;
        EXPECT_EQ(d.refl, c.refl) << c.szWhat;
        EXPECT_EQ(d.refl2, c.refl2) << c.szWhat;
        EXPECT_EQ(d.refr, c.refr) << c.szWhat;
        EXPECT_EQ(d.specular, c.specular) << c.szWhat;
        EXPECT_EQ(d.env, c.env) << c.szWhat;
        EXPECT_EQ(d.env2, c.env2) << c.szWhat;
        EXPECT_EQ(d.bump, c.bMinimap ? B::Untouched : B::Frame) << c.szWhat;
        EXPECT_FLOAT_EQ(d.fBlend, c.fBlend) << c.szWhat;
    }
}

// The end of the window is exclusive: at 3000 the pass already draws as unfaded. Drawing also
// changes the state, as the previous texture and the window are reset by the pass itself and not
// by a later setter call.
TEST_F(WaterPass, AFinishedFadeIsClearedByThePassThatSeesIt)
{
    for (const bool bDX81 : {false, true}) {
        g_varRenderPath.Set(bDX81 ? "GPU_DX81" : "GPU_DX9");
        StartFade(*m_pRenderer);
        m_session.m_iGame = 3000;
        const std::vector<WaterDraw> draws = DrawWater({Record(0, 0, 1.0f)});
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].uPass, 1u) << bDX81;
        // The second texture goes to a different handle on each class, WaterRefl2 on DX81 and
        // WaterEnv2 on DX9, so the one that matters is picked here.
        EXPECT_EQ(bDX81 ? draws[0].refl2 : draws[0].env2, Bound::Untouched) << bDX81;
        EXPECT_EQ(m_pRenderer->WaterTexture().iPrevious, -1) << bDX81;
        EXPECT_EQ(m_pRenderer->WaterTexture().tFadeEnd, 0) << bDX81;
    }
}

// The map is 2 x 2 patches with ranges stored row by row, so range 0 is patch (0, 0), range 1 the
// dry (1, 0) and range 3 the flooded (1, 1). Dry patches have an empty range and get no draw.
TEST_F(WaterPass, DrawsEveryWetPatchOfTheDrawnRecords)
{
    const IndexRange& wet00 = m_pRenderer->WaterRanges()[0];
    const IndexRange& wet11 = m_pRenderer->WaterRanges()[3];
    ASSERT_GT(wet00.uCount, 0u);
    ASSERT_GT(wet11.uCount, 0u);
    EXPECT_EQ(m_pRenderer->WaterRanges()[1].uCount, 0u);
    // Stream 1 holds the patches one after another, so patch 3 is bound at three times this size.
    const uint32_t uPatchBytes = kPatchVertices * kPatchStreamBytes;
    const auto draw = [&](const IndexRange& r, uint32_t uPatch) {
        return std::tuple{r.uStart, r.uCount, uPatch * uPatchBytes};
    };
    const auto drawn = [&](std::vector<VisiblePatch> records) {
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
        for (const WaterDraw& d : DrawWater(std::move(records))) out.emplace_back(d.uStart, d.uElements, d.uPatchOffset);
        return out;
    };
    using Draws = std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>;
    EXPECT_EQ(drawn({Record(0, 0, 1.0f), Record(1, 0, 1.0f), Record(1, 1, 1.0f)}), (Draws{draw(wet00, 0), draw(wet11, 3)}));
    EXPECT_EQ(drawn({Record(0, 0, 1.0f, 0), Record(1, 1, 1.0f)}), (Draws{draw(wet11, 3)})) << "undrawn records skipped";
    // A record of size 2 at (0, 0) covers all four patches, and only the two wet ones are drawn.
    EXPECT_EQ(drawn({Record(0, 0, 1.0f, kPatchDrawn, 2)}), (Draws{draw(wet00, 0), draw(wet11, 3)})) << "a block's patches each";
    // A block of size 2 at (1, 1) would reach column and row 2, outside the map. Nothing of it is
    // drawn, not even the wet patch (1, 1).
    EXPECT_EQ(drawn({Record(1, 1, 1.0f, kPatchDrawn, 2)}), Draws{}) << "a block beyond the map";
    g_varRenderWater.Set(0);
    EXPECT_EQ(drawn({Record(0, 0, 1.0f)}), Draws{});
}

// The factor handed out here is the weight of the current texture, the reverse of what the water
// pass gets: 0.25 at 1500 where the pass has 0.75.
TEST_F(WaterPass, GameObjectsSeeTheTexturesAndTheCurrentWeight)
{
    MapRenderData data;
    // The renderer is lent to the map data and moved back at the end, because the fixture still
    // owns it for its teardown.
    data.pTerrainRenderer = std::move(m_pRenderer);
    IDirect3DBaseTexture9 *pCurrent = nullptr, *pPrevious = nullptr;
    float fFactor = -1.0f;
    GetWaterTextures(data, pCurrent, pPrevious, fFactor);
    EXPECT_EQ(pCurrent, nullptr);
    EXPECT_EQ(pPrevious, nullptr);
    EXPECT_EQ(fFactor, 0.0f);
    StartFade(*data.pTerrainRenderer);
    const WaterTextureState& water = data.pTerrainRenderer->WaterTexture();
    // Both pointers are taken while iPrevious still names "sky/a", as a finished fade no longer
    // has a previous texture.
    IDirect3DBaseTexture9* pA = g_pTextureManager->GetD3DTexture(water.iPrevious);
    IDirect3DBaseTexture9* pB = g_pTextureManager->GetD3DTexture(water.iCurrent);
    // At 2999 the weight is 1999 / 2000 = 0.9995. From 3000 on both outputs are the current
    // texture and the factor drops to 0, so a blend of the two still shows "sky/b".
    const struct {
        int32_t tNow;
        IDirect3DBaseTexture9* pPrevious;
        float fFactor;
    } cases[] = {{1000, pA, 0.0f}, {1500, pA, 0.25f}, {2999, pA, 0.9995f}, {3000, pB, 0.0f}, {5000, pB, 0.0f}};
    for (const auto& c : cases) {
        m_session.m_iGame = c.tNow;
        GetWaterTextures(data, pCurrent, pPrevious, fFactor);
        EXPECT_EQ(pCurrent, pB) << c.tNow;
        EXPECT_EQ(pPrevious, c.pPrevious) << c.tNow;
        EXPECT_FLOAT_EQ(fFactor, c.fFactor) << c.tNow;
    }
    m_pRenderer = std::move(data.pTerrainRenderer);
}

// The hook the map installs for game objects with a water material, on a
// shader with the water maps' parameters.
TEST_F(WaterPass, WaterObjectsTakeBothTexturesTheWeightAndTheBumpFrameOfTheirClock)
{
    MapRenderData data;
    // The fade is started before the renderer is moved into the map data, since m_pRenderer is
    // null after that.
    StartFade(*m_pRenderer);
    data.pTerrainRenderer = std::move(m_pRenderer);
    data.waterBumpFrames = m_bumps;
    InstallMapRenderData(data);
    const auto pfnSetWaterMaps = g_objectRenderHooks.pfnSetWaterMaps;
    ASSERT_NE(pfnSetWaterMaps, nullptr);
    const WaterTextureState& water = data.pTerrainRenderer->WaterTexture();
    IDirect3DBaseTexture9* pA = g_pTextureManager->GetD3DTexture(water.iPrevious);
    IDirect3DBaseTexture9* pB = g_pTextureManager->GetD3DTexture(water.iCurrent);
    ASSERT_NE(pA, pB);
    ASSERT_NE(g_pTextureManager->GetD3DTexture(m_bumps[0]), g_pTextureManager->GetD3DTexture(m_bumps[1]));
    Shader& shader = *m_pCache->GetShader("GFX/water.fx");
    ID3DXEffect* pEffect = shader.GetEffect();
    ASSERT_NE(pEffect, nullptr);
    // The reference is released before the pointer is returned, so the result serves for comparing
    // addresses only.
    const auto texture = [&](const char* szName) {
        IDirect3DBaseTexture9* pTexture = nullptr;
        pEffect->GetTexture(pEffect->GetParameterByName(nullptr, szName), &pTexture);
        if (pTexture) pTexture->Release();
        return pTexture;
    };
    // Three frames over a cycle of gfx.WaterAnimDuration.
    const int32_t iCycle = g_varWaterAnimDuration.Get();
    // The bump frame follows the object's own clock and the fade follows the game time. The first
    // two rows share game time 1500 yet differ in frame: half a cycle over three frames is 1.5, so
    // frame 1, and the last millisecond gives frame 2.
    const struct {
        int32_t tGame, iClock;
        IDirect3DBaseTexture9* pPrevious;
        float fBlend;
        size_t uFrame;
    } cases[] = {{1500, 0, pA, 0.25f, 0}, {1500, iCycle / 2, pA, 0.25f, 1}, {4000, iCycle - 1, pB, 0.0f, 2}};
    for (const auto& c : cases) {
        m_session.m_iGame = c.tGame;
        pfnSetWaterMaps(shader, c.iClock);
        EXPECT_EQ(texture("WaterRefl"), pB) << c.iClock;
        EXPECT_EQ(texture("WaterRefl2"), c.pPrevious) << c.iClock;
        float fBlend = -1.0f;
        pEffect->GetFloat(pEffect->GetParameterByName(nullptr, "WaterBlendFactor"), &fBlend);
        EXPECT_FLOAT_EQ(fBlend, c.fBlend) << c.iClock;
        EXPECT_EQ(texture("WaterBump"), g_pTextureManager->GetD3DTexture(m_bumps[c.uFrame])) << c.iClock;
    }
    // The hook was installed for a local object, so it is taken out before that object goes away,
    // and the renderer is then moved back.
    UninstallMapRenderData();
    EXPECT_EQ(g_objectRenderHooks.pfnSetWaterMaps, nullptr);
    m_pRenderer = std::move(data.pTerrainRenderer);
}

// The scene's change time and fade length reach the water unchanged: set at 100 with 500 ms, the
// window is 100 to 600. It is opened even though there was no earlier water texture to fade from.
TEST_F(WaterPass, TheScenesSkyChangeReachesTheWaterWithItsFade)
{
    SkyCylinder::InitShader();
    CreateSky();
    TOK::SceneParams scene;
    scene.SetSkybox("sky/a", 500);
    RenderContext context;
    SceneFrameTargets targets{context};
    // The terrain renderer is the only target set here, as it is the one whose state the test
    // reads.
    targets.pTerrain = m_pRenderer.get();
    m_session.m_iGame = 100;
    ApplySceneParameters(scene, 100, targets);
    const WaterTextureState& water = m_pRenderer->WaterTexture();
    EXPECT_EQ(water.iCurrent, g_pTextureManager->GetLowLevel().FindTexture("sky/a.water.tga"));
    EXPECT_EQ(water.tFadeStart, 100);
    EXPECT_EQ(water.tFadeEnd, 600);
    DestroySky();
}

// The names are the prefix, a two digit index and ".dds", so slot 2 is "waves/f_02.dds". SetUp
// left the count at 3, so slots from 3 up must come back as -1.
TEST_F(WaterPass, BumpFramesAreRegisteredFromThePrefixUpToTheCount)
{
    g_varWaterFilename.Set("waves/f_");
    WaterBumpFrames frames;
    LoadWaterAnimFrames(frames);
    for (int32_t i = 0; i < kMaxWaterBumpFrames; ++i) {
        if (i >= 3) {
            EXPECT_EQ(frames[size_t(i)], -1) << i;
            continue;
        }
        ASSERT_NE(frames[size_t(i)], -1) << i;
        EXPECT_STREQ(g_pTextureManager->GetTextureName(frames[size_t(i)]), ("waves/f_0" + std::to_string(i) + ".dds").c_str());
    }
    // The fixture's TearDown does not touch the file name prefix, so the test puts it back itself.
    g_varWaterFilename.Set("Textures/Water/Waves/water_00");
}

} // namespace
