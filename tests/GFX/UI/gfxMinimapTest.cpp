/*
 * Runs the minimap against a recording device and a fake map, so that draw calls, states and map
 * queries can be compared as plain values. The tests follow a frame: NeedsUpdate yields the box
 * that is due, CollectMarks adds it to a pending box and gathers marks from the map,
 * RenderObjectLayer draws those into a texture and empties the pending state, and the draw hook
 * puts terrain, objects and camera outline on the screen. The minimap's state is static, so the
 * order of calls within a test matters: later expectations build on what earlier calls left
 * behind.
 */
#include "GFX/UI/gfxMinimap.h"

#include <cstring>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/UI/uilDrawHooks.h"
#include "GFX/UI/uilLayers.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/UI/MinimapFixture.h"
#include "tests/TOK/TestEditor.h"

using namespace GFX;

namespace {

const BAS::Box kWholeRealm(BAS::Point(0, 0), BAS::Point(25600, 25600));
// The box NeedsUpdate hands back when it returns false; its maximum lies below its minimum, so it
// cannot be taken for a real area.
const BAS::Box kNoBox(BAS::Point(0, 0), BAS::Point(-1, -1));

class Minimap_ : public MinimapFixture {
protected:
    void SetUp() override { StartMinimap("recording"); }

    // Scripts the device to report that it needs a reset, then lets the render device find out
    // through TestDevice. A failed assertion in here ends only this helper, not the test that
    // called it.
    void ResetDevice()
    {
        m_pD3D->Config().cooperativeScript = {D3DERR_DEVICENOTRESET};
        ASSERT_TRUE(m_pRenderDevice->TestDevice());
    }
};

TEST_F(Minimap_, TheWholeRealmIsDueAtStartAfterAnInvalidationAndAfterAReset)
{
    BAS::Box box;
    // These two boxes must vanish along with the first check: the whole realm covers them, and
    // leaving them queued would make later frames redraw the same ground.
    m_map.m_dirty = {BAS::Box({0, 0}, {10, 10}), BAS::Box({5, 5}, {20, 20})};
    ASSERT_TRUE(Minimap::NeedsUpdate(box)) << "the first check after start";
    EXPECT_EQ(box, kWholeRealm);
    EXPECT_TRUE(m_map.m_dirty.empty()) << "the boxes are drained";

    EXPECT_FALSE(Minimap::NeedsUpdate(box)) << "nothing changed";
    EXPECT_EQ(box, kNoBox);

    const BAS::Box changed({100, 200}, {300, 400});
    // The boxes come out in the order they were added, one per call, and are not merged.
    m_map.m_dirty = {changed, BAS::Box({0, 0}, {1, 1})};
    ASSERT_TRUE(Minimap::NeedsUpdate(box));
    EXPECT_EQ(box, changed) << "one dirty box a frame";
    ASSERT_TRUE(Minimap::NeedsUpdate(box));
    EXPECT_EQ(box, BAS::Box({0, 0}, {1, 1}));

    // An invalidation outranks the queued box and is used up by the check that reports it, so the
    // following check finds nothing to do.
    UIL::InvalidateMinimap();
    m_map.m_dirty = {changed};
    ASSERT_TRUE(Minimap::NeedsUpdate(box));
    EXPECT_EQ(box, kWholeRealm);
    EXPECT_FALSE(UIL::IsMinimapInvalidated());
    EXPECT_TRUE(m_map.m_dirty.empty());
    EXPECT_FALSE(Minimap::NeedsUpdate(box)) << "once";

    ResetDevice();
    ASSERT_TRUE(Minimap::NeedsUpdate(box));
    EXPECT_EQ(box, kWholeRealm);
    EXPECT_FALSE(Minimap::NeedsUpdate(box)) << "once per reset";

    // Without a map there is no size to report, so even a fresh invalidation yields false and the
    // empty box.
    Minimap::SetMap(nullptr, nullptr);
    UIL::InvalidateMinimap();
    EXPECT_FALSE(Minimap::NeedsUpdate(box)) << "no realm";
    EXPECT_EQ(box, kNoBox);
}

TEST_F(Minimap_, MarksComeFromTheGrownPendingBoxWithTheirSizeAndColour)
{
    // An odd size and a negative one show how halving rounds: 301 / 2 = 150 and -5 / 2 = -2.
    AddClass("House", 301);
    AddClass("Well", -5);
    AddObject("House", {5000, 5000}, 0xFF112233);
    // The false leaves this object without a colour of its own, so its mark must get the fallback
    // colour checked below.
    AddObject("Well", {6000, 5500, 40}, 0, false);
    AddObject("House", {9000, 5000}, 0xFF445566);  // beyond the query box at first

    Minimap::CollectMarks(BAS::Box({3000, 3000}, {3000, 3000}));
    EXPECT_TRUE(m_map.m_queries.empty()) << "an empty box";

    // The pending box is (4000 - 2000, 5000 + 2000) on both axes, and the query reaches a further
    // 1500, to 8500. The house at x = 9000 therefore stays out and two marks remain.
    Minimap::CollectMarks(BAS::Box({4000, 4000}, {5000, 5000}));
    EXPECT_EQ(Minimap::GetPendingBox(), BAS::Box({2000, 2000}, {7000, 7000})) << "grown by 2000";
    ASSERT_EQ(m_map.m_queries.size(), 1u);
    EXPECT_EQ(m_map.m_queries[0], BAS::Box({500, 500}, {8500, 8500})) << "grown by 1500 more";
    EXPECT_EQ(m_map.m_uRequired, TOK::efVisibleOnMinimap);
    EXPECT_EQ(m_map.m_uAny, 0xFFFFFFFFu);
    const auto& marks = Minimap::GetMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, 5000);
    EXPECT_EQ(marks[0].y, 5000);
    EXPECT_EQ(marks[0].z, BAS::Point::kNoZ);
    EXPECT_EQ(marks[0].iHalfSize, 150) << "301 / 2";
    EXPECT_EQ(marks[0].uColour, 0xFF112233u);
    EXPECT_EQ(marks[1].z, 40);
    EXPECT_EQ(marks[1].iHalfSize, -2) << "truncated toward zero";
    EXPECT_EQ(marks[1].uColour, 0x80000001u) << "no minimap_color";

    // The pending box grows until it is drawn; the realm's edge bounds it.
    Minimap::CollectMarks(BAS::Box({24000, 1000}, {25000, 2000}));
    EXPECT_EQ(Minimap::GetPendingBox(), BAS::Box({2000, 0}, {25600, 7000}));
    EXPECT_EQ(m_map.m_queries[1], BAS::Box({500, 0}, {25600, 8500}));
    EXPECT_EQ(Minimap::GetMarks().size(), 3u) << "the list is made again, not added to";
}

TEST_F(Minimap_, TheEditorsPrefabFootprintIsShownWhileItHoldsOne)
{
    // The same box is gathered three times and only the editor differs, so the footprint's state
    // is shown to be read afresh by each gathering.
    const BAS::Box box({100, 100}, {200, 200});
    Minimap::CollectMarks(box);
    EXPECT_FALSE(Minimap::IsFootprintShown()) << "no editor";

    TestEditor editor;
    Minimap::CollectMarks(box);
    EXPECT_FALSE(Minimap::IsFootprintShown()) << "no prefab";

    editor.m_bFootprint = true;
    editor.m_footprint = {BAS::Point(1000, 1000), BAS::Point(1400, 1000), BAS::Point(1400, 1200), BAS::Point(1000, 1200)};
    Minimap::CollectMarks(box);
    ASSERT_TRUE(Minimap::IsFootprintShown());
    EXPECT_EQ(Minimap::GetFootprint()[2], BAS::Point(1400, 1200));
}

TEST_F(Minimap_, TheScreenBoxIsScaledToABackBufferUnlikeTheScreen)
{
    BAS::Terminal::SetMode(128, 32, false);  // the back buffer is 64 x 64
    // Each axis has its own factor: x is multiplied by 64 / 128, so 10 and 100 become 5 and 50,
    // and y by 64 / 32, so 4 and 30 become 8 and 60.
    Minimap::SetScreenBox(BAS::Box({10, 4}, {100, 30}));
    EXPECT_EQ(Minimap::GetScreenBox(), BAS::Box({5, 8}, {50, 60}));
    BAS::Terminal::SetMode(64, 64, false);
    Minimap::SetScreenBox(BAS::Box({10, 4}, {20, 30}));
    EXPECT_EQ(Minimap::GetScreenBox(), BAS::Box({10, 4}, {20, 30}));
}

TEST_F(Minimap_, TheObjectsLayerIsClearedAndDrawnUnderTheScissorAndTheStatesComeBack)
{
    AddClass("House", 400);
    AddObject("House", {5000, 6000}, 0xFF00FF00);
    TestEditor editor;
    editor.m_bFootprint = true;
    editor.m_footprint = {BAS::Point(100, 100), BAS::Point(300, 100), BAS::Point(300, 200), BAS::Point(100, 200)};
    // Grown by 2000, this becomes (3000, 3000)-(7100, 7100), which holds the house at (5000,
    // 6000).
    Minimap::CollectMarks(BAS::Box({5000, 5000}, {5100, 5100}));

    RenderContext context;
    D3DXMATRIX view;
    // A view matrix other than the identity, and below a viewport other than the full target, make
    // a state that is not put back show up in the comparisons at the end.
    D3DXMatrixTranslation(&view, 1, 2, 3);
    context.SetMatrix(kMatView, view);
    // Copied by value before the drawing, since the context's own matrix may change in the
    // meantime.
    const D3DXMATRIX wvp = context.GetMatrix(kMatWorldViewProjection);
    RenderContext* pPrevious = GetCurrentRenderContext();
    SetCurrentRenderContext(&context);
    const D3DVIEWPORT9 screenViewport{4, 4, 40, 40, 0.0f, 1.0f};
    GFX::g_pD3DDevice->SetViewport(&screenViewport);
    std::vector<std::string> log;
    m_pD3D->Config().logFilter = [](const std::string& strCall) { return strCall == "Clear"; };
    Device().ClearCallLog();

    Minimap::RenderObjectLayer();
    // Put back before the first assertion, because a failed one leaves the test at once and the
    // current context would then point to a destroyed local.
    SetCurrentRenderContext(pPrevious);

    // (3000, 3000)-(7100, 7100) of 25600 over 256 texels.
    ASSERT_EQ(m_draws.size(), 2u) << "the marks and the footprint";
    const IDirect3DTexture9* pLayer = m_pRenderDevice->GetRenderTargetColourTexture(Minimap::GetObjectTarget());
    ASSERT_NE(pLayer, nullptr);
    for (const MinimapDraw& draw : m_draws) {
        // One texel is 25600 / 256 = 100 units, so 3000 becomes 30 and 7100 becomes 71.
        EXPECT_EQ(draw.scissor.left, 30);
        EXPECT_EQ(draw.scissor.top, 30);
        EXPECT_EQ(draw.scissor.right, 71);
        EXPECT_EQ(draw.scissor.bottom, 71);
        EXPECT_EQ(draw.uScissorTest, 1u);
        EXPECT_EQ(draw.viewport.Width, 256u);
        EXPECT_EQ(draw.viewport.MaxZ, 0.0f);
        EXPECT_NE(draw.pTarget, static_cast<const void*>(nullptr));
    }
    // The filter records Clear alone, so this means exactly one clear: flag 1 is the colour
    // target, and the colour has zero alpha, which leaves the layer see-through where no mark is
    // drawn.
    ASSERT_EQ(Device().CallLog().size(), 1u);
    EXPECT_NE(Device().CallLog()[0].find("0x1, 0x00000000"), std::string::npos) << Device().CallLog()[0];

    // Six vertices a mark in world units: x, y, z, colour, u, v.
    const std::vector<float>& marks = m_draws[0].vertices;
    ASSERT_EQ(marks.size(), 36u);
    // The size of 400 gives a half size of 200, hence 5000 - 200 to 5000 + 200 in x and 5800 to
    // 6200 in y, as two triangles that share a diagonal.
    const float corners[6][4] = {{4800, 5800, 0, 0}, {5200, 5800, 1, 0}, {5200, 6200, 1, 1},
                                 {5200, 6200, 1, 1}, {4800, 6200, 0, 1}, {4800, 5800, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(marks[i * 6 + 0], corners[i][0]) << i;
        EXPECT_EQ(marks[i * 6 + 1], corners[i][1]) << i;
        uint32_t uColour = 0;
        // The colour sits in the float array as raw bits; converting the float to an integer would
        // change them.
        std::memcpy(&uColour, &marks[i * 6 + 3], 4);
        EXPECT_EQ(uColour, 0xFF00FF00u) << i;
        EXPECT_EQ(marks[i * 6 + 4], corners[i][2]) << i;
        EXPECT_EQ(marks[i * 6 + 5], corners[i][3]) << i;
    }
    EXPECT_EQ(m_draws[1].uElements, 6u) << "the footprint's two triangles";

    const auto& states = Device().State().states;
    EXPECT_EQ(states.renderStates[D3DRS_SCISSORTESTENABLE], 0u);
    EXPECT_EQ(states.renderStates[D3DRS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(states.renderStates[D3DRS_ZENABLE], 1u);
    EXPECT_EQ(states.viewport.X, 4u);
    EXPECT_EQ(states.viewport.Width, 40u);
    EXPECT_EQ(m_pRenderDevice->GetCurrentRenderTarget(), 0);
    // Only the pending rectangle is redrawn, so the rest of the layer has to last from one pass to
    // the next.
    EXPECT_TRUE(m_pRenderDevice->IsRenderTargetKept(Minimap::GetObjectTarget()));
    EXPECT_EQ(std::memcmp(&context.GetMatrix(kMatWorldViewProjection), &wvp, sizeof wvp), 0);
    EXPECT_EQ(std::memcmp(&context.GetMatrix(kMatView), &view, sizeof view), 0);
    // Drawing uses up the pending box, the marks and the footprint; otherwise the box would keep
    // growing and the same area would be drawn again each time.
    EXPECT_TRUE(Minimap::GetPendingBox().IsEmpty());
    EXPECT_TRUE(Minimap::GetMarks().empty());
    EXPECT_FALSE(Minimap::IsFootprintShown());

    m_draws.clear();
    Minimap::RenderObjectLayer();
    EXPECT_TRUE(m_draws.empty()) << "nothing pending";
}

// A camera over the map's middle (128 m, 128 m) looking straight down, its
// side planes fHalf metres off at every height; world x grows to the
// left of its picture, as on the minimap.
void LookDown(RenderView& view, float fHalf)
{
    // Planes 2 to 5 are the four sides. With fHalf = 10 they enclose 118 m to 138 m on both axes.
    view.frustum.planes[2] = {-1, 0, 0, 128 + fHalf};   // left: x <= 128 + h
    view.frustum.planes[3] = {1, 0, 0, -(128 - fHalf)};  // right: x >= 128 - h
    view.frustum.planes[4] = {0, 1, 0, -(128 - fHalf)};  // bottom: y >= 128 - h
    view.frustum.planes[5] = {0, -1, 0, 128 + fHalf};    // top: y <= 128 + h
    view.frustum.uPlaneCount = 6;
    view.pContext->SetScalar(kScFogEnd, 1000.0f);
}

// The view source captures nothing and reads this pointer when it is called, so it has to be null
// again before the view it points to goes out of scope.
RenderView* g_pTestView = nullptr;

TEST_F(Minimap_, ACommandDrawsTheTerrainTheObjectsAndTheCameraView)
{
    BAS::Terminal::SetMode(64, 64, false);
    RenderView view;
    LookDown(view, 10.0f);
    g_pTestView = &view;
    Minimap::SetMainViewSource([] { return g_pTestView; });
    RenderContext* pPrevious = GetCurrentRenderContext();
    SetCurrentRenderContext(view.pContext.get());
    const BAS::Box dest({8, 8}, {40, 24});

    UIL::GetUiDrawHooks().pfnDrawMinimap(dest, dest);
    EXPECT_TRUE(m_draws.empty()) << "no map render data: nothing";

    // The objects' own target serves as the terrain picture: the recorded draws depend on there
    // being a target, not on what it shows.
    Minimap::SetMapTextures(Minimap::GetObjectTarget(), nullptr);
    m_draws.clear();
    UIL::GetUiDrawHooks().pfnDrawMinimap(dest, dest);
    ASSERT_EQ(m_draws.size(), 4u) << "terrain, objects, the view's two passes";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_draws[i].type, D3DPT_TRIANGLESTRIP) << i;
        EXPECT_EQ(m_draws[i].uElements, 4u) << i;
        EXPECT_EQ(m_draws[i].viewport.X, 8u) << i;
        EXPECT_EQ(m_draws[i].viewport.Y, 8u) << i;
        EXPECT_EQ(m_draws[i].viewport.Width, 32u) << i;
        EXPECT_EQ(m_draws[i].viewport.Height, 16u) << i;
    }
    // The half-pixel shift follows the 32 x 16 destination, not the 64 x 64 back buffer.
    EXPECT_NEAR(m_draws[0].vertices[0], -1.0f - 1.0f / 32, 1e-6f);
    EXPECT_NEAR(m_draws[0].vertices[1], 1.0f + 1.0f / 16, 1e-6f);
    // 20 m across a 256 m map: corners at clip +-20 / 256 about the middle.
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(m_draws[i].type, D3DPT_TRIANGLELIST) << i;
        // Fourteen triangles of three indices, drawn once in each pass.
        ASSERT_EQ(m_draws[i].uElements, 42u) << i;
        const float* v = m_draws[i].vertices.data();
        // P0 comes from the left and top planes, both at 138 m: x' = 1 - 138 / 128 = -0.078 and y'
        // = 138 / 128 - 1 = 0.078. A vertex is six floats long, so P2 starts at float 12.
        EXPECT_NEAR(v[0], -10.0f / 128, 1e-4f) << "P0, top left";
        EXPECT_NEAR(v[1], 10.0f / 128, 1e-4f);
        EXPECT_NEAR(v[6 * 2], 10.0f / 128, 1e-4f) << "P2, bottom right";
        EXPECT_NEAR(v[6 * 2 + 1], -10.0f / 128, 1e-4f);
    }
    EXPECT_EQ(Device().State().states.viewport.Width, 64u) << "the viewport comes back";

    // A level camera: its bottom and top planes meet no side plane over the ground.
    view.frustum.planes[4] = {0, 0, 1, 0};
    view.frustum.planes[5] = {0, 0, -1, 10};
    m_draws.clear();
    UIL::GetUiDrawHooks().pfnDrawMinimap(dest, dest);
    EXPECT_EQ(m_draws.size(), 2u) << "det = 0: no outline, the rest drawn";

    m_draws.clear();
    // The width is 8 - 8 = 0, for which a half-pixel shift of 1 / width has no value.
    UIL::GetUiDrawHooks().pfnDrawMinimap(BAS::Box({8, 8}, {8, 24}), dest);
    EXPECT_TRUE(m_draws.empty()) << "a box without width";
    SetCurrentRenderContext(pPrevious);
    g_pTestView = nullptr;
}

TEST_F(Minimap_, TheLayersUpdateGathersTheDueMarksUnderBothLocks)
{
    AddClass("House", 200);
    AddObject("House", {100, 100}, 0xFFFFFFFF);
    // The whole realm is already as large as the pending box may get, so growing it changes
    // nothing.
    UIL::Update();
    EXPECT_EQ(Minimap::GetPendingBox(), kWholeRealm) << "the first frame takes the whole realm";
    EXPECT_EQ(Minimap::GetMarks().size(), 1u);
    // Empties the record of the first frame's query, so that anything found after the next update
    // was added by it.
    m_map.m_queries.clear();
    UIL::Update();
    EXPECT_TRUE(m_map.m_queries.empty()) << "no change, no gathering";

    Minimap::Done();
    // The invalidation would make the whole realm due if the minimap were still running, so an
    // empty query list shows that Done took it out of the update.
    UIL::InvalidateMinimap();
    UIL::Update();
    EXPECT_TRUE(m_map.m_queries.empty()) << "a stopped minimap takes no part";
}

} // namespace
