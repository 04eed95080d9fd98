// The layer's frame on the recording device: what a frame uploads and draws
// per batch kind, the vertex buffer's growth and its end, a device loss and
// restore, and a shutdown that leaves nothing behind.
#include "GFX/UI/uilRender.h"

#include <algorithm>
#include <set>

#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilDrawHooks.h"
#include "GFX/UI/uilTextures.h"
#include "GFX/UI/uilVertexBuffer.h"
#include "TOK/App/appGlobals.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"
#include "tests/GFX/UI/UiLayerFixture.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {

// Each test drives the layer frame by frame and reads what reached the recording device from its
// call log. The hooks, the console variables and the developer flag it changes are globals that
// outlive a test, so TearDown has to put them back.
class UilRender : public UiLayerFixture {
protected:
    void SetUp() override
    {
        StartLayer("recording", 64);
        if (!m_bStarted) return;
        // Whole call lists are compared below, so the log is cut down to the names in kLogged; a
        // state call let through here would break those comparisons.
        m_pD3D->Config().logFilter = [](const std::string& strCall) { return kLogged.count(strCall) != 0; };
        // Drops whatever starting the layer logged, so that a test's first TakeCalls sees only its
        // own frames.
        m_pDevice->ClearCallLog();
    }
    void TearDown() override
    {
        // Put back before the base class takes the layer down. The capacities expected below count
        // on growth being allowed and on a minimum of 1024.
        GetUiDrawHooks() = {};
        g_varUilDoGrow.Set(1);
        g_varUilNumVertices.Set(1024);
        g_bDeveloper = false;
        UiLayerFixture::TearDown();
    }

    // The calls since the last look, without their results.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // Cuts at the last " = ", so arguments stay in the text and take part in comparisons; a
        // line without a result has no such mark and is kept whole.
        for (const std::string& line : m_pDevice->CallLog()) calls.push_back(line.substr(0, line.rfind(" = ")));
        // Reading empties the log, which is why a bare TakeCalls() serves to discard the calls of
        // a preceding frame.
        m_pDevice->ClearCallLog();
        return calls;
    }
    size_t CountCalls(const std::vector<std::string>& calls, const std::string& strName)
    {
        // The added parenthesis keeps "DrawPrimitive" from also counting "DrawPrimitiveUP(".
        // Searching backwards from position 0 can match only at the start of the line.
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [&](const std::string& c) { return c.rfind(strName + "(", 0) == 0; }));
    }

    // A call must be named here before a test can count it: a name left out counts as 0 however
    // often the device is called.
    static inline const std::set<std::string> kLogged = {
        "CreateVertexBuffer", "UpdateTexture",   "SetStreamSource", "SetVertexDeclaration",
        "DrawPrimitive",      "DrawPrimitiveUP", "EvictManagedResources"};
};

TEST_F(UilRender, AFrameWithNothingInvalidatedCallsNoRendererUploadsNothingAndDrawsTheSameBatches)
{
    // Triangles and lines cannot share a draw call, so these two commands make two batches and the
    // two DrawPrimitive calls expected below.
    Queue([] {
        DrawSolidRect(0xFFFF0000, Rect(1, 1, 9, 9));
        DrawLine(0xFF00FF00, BAS::Point(0, 20), BAS::Point(30, 20));
    });
    Frame();
    const std::vector<std::string> first = TakeCalls();
    EXPECT_EQ(m_iRendererCalls, 1);
    EXPECT_EQ(CountCalls(first, "UpdateTexture"), 1u);
    EXPECT_EQ(CountCalls(first, "CreateVertexBuffer"), 1u);
    EXPECT_EQ(CountCalls(first, "DrawPrimitive"), 2u);

    Frame();
    const std::vector<std::string> second = TakeCalls();
    EXPECT_EQ(m_iRendererCalls, 1) << "not invalidated";
    EXPECT_EQ(CountCalls(second, "UpdateTexture"), 0u);
    EXPECT_EQ(CountCalls(second, "CreateVertexBuffer"), 0u);
    // The first frame's list without its creation and upload must equal the second frame's list,
    // arguments and order included, so a changed start vertex or primitive count would show.
    std::vector<std::string> firstDraws;
    std::copy_if(first.begin(), first.end(), std::back_inserter(firstDraws),
                 [](const std::string& c) { return c.rfind("CreateVertexBuffer", 0) != 0 && c.rfind("UpdateTexture", 0) != 0; });
    EXPECT_EQ(second, firstDraws) << "the same batches from the same buffer";
}

TEST_F(UilRender, AnInvalidationThatQueuesNothingLeavesNothingDrawn)
{
    // The renderer captures this by reference, so clearing it changes what the next rebuild queues
    // without registering another renderer.
    bool bQueue = true;
    Queue([&] {
        if (bQueue) DrawSolidRect(0xFFFF0000, Rect(1, 1, 9, 9));
    });
    Frame();
    bQueue = false;
    Invalidate();
    // Discards the first frame's draw; otherwise it would be counted below.
    TakeCalls();
    Frame();
    EXPECT_EQ(CountCalls(TakeCalls(), "DrawPrimitive"), 0u);
}

// Hooks that note their calls, and a video that is only an address.
std::vector<std::string> g_hookCalls;
int g_videoStandIn = 0;
// The hooks below leave their GFX::Video& unnamed and read nothing through it. A hook that did
// would find an int there.
GFX::Video* const kVideo = reinterpret_cast<GFX::Video*>(&g_videoStandIn);

TEST_F(UilRender, EachBatchKindDrawsItsOwnWay)
{
    // The hooks are filled in by position: the minimap, the video's textures, then the video's
    // planes. The minimap hook notes dest.max.x, so Rect(0, 0, 32, 32) reads "minimap 32".
    GetUiDrawHooks() = {
        [](const BAS::Box& dest, const BAS::Box&) { g_hookCalls.push_back("minimap " + std::to_string(dest.max.x)); },
        [](GFX::Video&) {
            g_hookCalls.push_back("video textures");
            return true;
        },
        [](GFX::Video&, GFX::Shader&) { g_hookCalls.push_back("video planes"); }};
    IDirect3DTexture9* pOwn = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pOwn, nullptr), D3D_OK);
    struct Case {
        const char* szWhat;
        std::function<void()> queue;
        std::vector<std::string> calls;  // by name
        std::vector<std::string> hooks;
    };
    // The call lists are exact and ordered: an empty list means that the frame makes none of the
    // logged calls, not even a stream or declaration change.
    const Case cases[] = {
        {"triangles from the buffer", [] { DrawSolidRect(0xFFFFFFFF, Rect(0, 0, 4, 4)); },
         {"SetStreamSource", "SetVertexDeclaration", "DrawPrimitive"}, {}},
        {"lines from the buffer", [] { DrawLine(0xFFFFFFFF, BAS::Point(0, 1), BAS::Point(9, 1)); },
         {"SetStreamSource", "SetVertexDeclaration", "DrawPrimitive"}, {}},
        {"a texture of its own from user memory", [&] { QueueTexture(pOwn, 0xFFFFFFFF, Rect(0, 0, 8, 8)); },
         {"SetVertexDeclaration", "DrawPrimitiveUP"}, {}},
        {"a texture clipped away", [&] { QueueTexture(pOwn, 0xFFFFFFFF, Rect(100, 100, 108, 108)); }, {}, {}},
        {"the minimap through its hook", [] { DrawMinimap(Rect(0, 0, 32, 32)); }, {}, {"minimap 32"}},
        {"a video through its hooks", [] { QueueVideoFrame(kVideo, Rect(0, 0, 16, 16)); },
         {"SetVertexDeclaration", "DrawPrimitiveUP"}, {"video textures", "video planes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        ClearRenderers();
        Queue(c.queue);
        // The first frame runs the renderer and may also create the buffer and upload the texture.
        // Its calls and hook notes are dropped, and the second frame, with nothing invalidated,
        // shows the drawing alone.
        Frame();
        TakeCalls();
        g_hookCalls.clear();
        Frame();
        std::vector<std::string> names;
        for (const std::string& call : TakeCalls()) names.push_back(call.substr(0, call.find('(')));
        EXPECT_EQ(names, c.calls);
        EXPECT_EQ(g_hookCalls, c.hooks);
    }
    // The last renderers go before pOwn is released and leaves scope, since the queued lambdas
    // hold references to this function's locals.
    ClearRenderers();
    pOwn->Release();
}

TEST_F(UilRender, WithoutItsHooksAVideoDrawsNothing)
{
    Queue([] { QueueVideoFrame(kVideo, Rect(0, 0, 16, 16)); });
    Frame();
    EXPECT_EQ(CountCalls(TakeCalls(), "DrawPrimitiveUP"), 0u);
}

// Solid rectangles of six vertices each.
void QueueRects(int iCount)
{
    // QueueRects(100) therefore needs 600 vertices and QueueRects(300) needs 1800.
    for (int i = 0; i < iCount; ++i) DrawSolidRect(0xFFFFFFFF, Rect(0, 0, 2, 2));
}

TEST_F(UilRender, TheVertexBufferGrowsWithHeadroomWhereItMay)
{
    struct Case {
        const char* szWhat;
        int32_t iDoGrow;
        bool bDeveloper;
        uint32_t uCapacityAfter;  // after 100 then 300 rectangles
    };
    // A new buffer holds the vertices needed plus 1024. 100 rectangles give 600 + 1024 = 1624; 300
    // need 1800, which no longer fits, so a buffer that may grow becomes 1800 + 1024 = 2824 and
    // one that may not stays at 1624.
    const Case cases[] = {
        {"growing", 1, false, 1800 + 1024},
        {"developer mode grows", 0, true, 1800 + 1024},
        {"neither: the first buffer stays", 0, false, 600 + 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Without this a case would inherit the larger buffer of the case before it and the check
        // for 600 + 1024 would fail.
        ReleaseVertexBuffer();
        g_varUilDoGrow.Set(c.iDoGrow);
        g_bDeveloper = c.bDeveloper;
        int iRects = 100;
        ClearRenderers();
        Queue([&] { QueueRects(iRects); });
        Frame();
        EXPECT_EQ(GetVertexCapacity(), 600u + 1024u) << "made even where it may not grow";
        iRects = 300;
        Invalidate();
        Frame();
        EXPECT_EQ(GetVertexCapacity(), c.uCapacityAfter);
    }
    ClearRenderers();
    // One rectangle would need only 6 + 1024 = 1030, so here the variable decides the capacity.
    g_varUilNumVertices.Set(5000);
    ReleaseVertexBuffer();
    Queue([] { QueueRects(1); });
    Frame();
    EXPECT_EQ(GetVertexCapacity(), 5000u) << "never below gfx.UIL_NumVertices";
}

TEST_F(UilRender, ABufferThatMayNotGrowDrawsOnlyTheBatchesInsideIt)
{
    // With the variable's minimum out of the way the capacity is what one rectangle asks for: 6 +
    // 1024 = 1030.
    g_varUilNumVertices.Set(0);
    int iRects = 1;
    bool bLines = false;
    Queue([&] {
        QueueRects(iRects);
        if (bLines) DrawLine(0xFFFFFFFF, BAS::Point(0, 1), BAS::Point(9, 1));
    });
    Frame();
    ASSERT_EQ(GetVertexCapacity(), 1030u);
    TakeCalls();
    g_varUilDoGrow.Set(0);
    // The triangles fill vertices 0 to 1499 and the line starts at 1500, beyond the 1030 there
    // are. The triangle batch is cut to 1030 / 3 = 343 whole triangles, which is 1029 vertices.
    iRects = 250;  // 1500 vertices
    bLines = true;
    Invalidate();
    Frame();
    EXPECT_EQ(GetVertexCapacity(), 1030u);
    const std::vector<Batch>& batches = GetBatches();
    ASSERT_EQ(batches.size(), 1u) << "the lines past the end are dropped";
    EXPECT_EQ(batches[0].uVertexCount, 1029u) << "whole triangles inside the buffer";
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(CountCalls(calls, "CreateVertexBuffer"), 0u);
    EXPECT_EQ(CountCalls(calls, "DrawPrimitive"), 1u);
}

TEST_F(UilRender, ANewBufferEvictsManagedResourcesFirstWhenAsked)
{
    GFX::g_varEvictManagedAtCreate.Set(1);
    Queue([] { QueueRects(1); });
    Frame();
    // TearDown does not restore this variable, so it is put back before the ASSERT below can leave
    // the test.
    GFX::g_varEvictManagedAtCreate.Set(0);
    const std::vector<std::string> calls = TakeCalls();
    ASSERT_EQ(CountCalls(calls, "EvictManagedResources"), 1u);
    // The two iterators are compared as positions in the call list; the ASSERT above ensures that
    // the first search finds its call.
    EXPECT_LT(std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("Evict", 0) == 0; }),
              std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("CreateVertexBuffer", 0) == 0; }));
}

TEST_F(UilRender, ADeviceLossDropsTheDeviceObjectsAndTheRestoreDrawsTheLayerAgain)
{
    MakeFile("ui/icon.png", PatternPng(8, 8, 7));
    Queue([] {
        QueueImageCommand(GetImageIndex("ui/icon.png"), Rect(4, 4, 12, 12), Rect(0, 0, 8, 8));
        DrawSolidRect(0xFFFFFFFF, Rect(20, 20, 30, 30));
    });
    Frame();
    // The image and the solid rectangle share one batch of 6 + 6 vertices, which lets the vertex
    // count tell below whether the image was drawn.
    ASSERT_EQ(GetBatches().size(), 1u);
    ASSERT_EQ(GetBatches()[0].uVertexCount, 12u);
    TakeCalls();

    // Runs the registered callbacks directly; the recording device itself is not lost.
    for (GFX::DeviceLostCallback pfn : GFX::DeviceLostCallbacks()) pfn();
    EXPECT_EQ(GetVertexCapacity(), 0u);
    EXPECT_EQ(GetDrawnUiTexture(), nullptr);
    EXPECT_EQ(GetImageCount(), 0);
    EXPECT_NE(GetSystemUiTexture(), nullptr) << "the system-memory copy is kept";
    EXPECT_TRUE(IsDirty());
    // Builds from the old command list, whose image index refers to an image table that is now
    // empty. Only the solid rectangle's 6 vertices remain.
    BuildBatches();
    EXPECT_EQ(GetBatches()[0].uVertexCount, 6u) << "the image named before the loss is skipped";

    for (GFX::DeviceResetCallback pfn : GFX::DeviceResetCallbacks()) EXPECT_TRUE(pfn());
    EXPECT_NE(GetDrawnUiTexture(), nullptr);
    EXPECT_TRUE(IsInvalidated());
    // The restore invalidated the layer, so this frame runs the renderer a second time, and its
    // GetImageIndex call enters the image again by name.
    Frame();
    EXPECT_EQ(m_iRendererCalls, 2);
    EXPECT_EQ(GetImageCount(), 1);
    ASSERT_EQ(GetBatches().size(), 1u);
    EXPECT_EQ(GetBatches()[0].uVertexCount, 12u) << "the image placed again";
    // The log was last emptied before the loss, so these counts cover the loss, the restore and
    // the frame together.
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(CountCalls(calls, "UpdateTexture"), 1u);
    EXPECT_EQ(CountCalls(calls, "CreateVertexBuffer"), 1u);
}

TEST_F(UilRender, TheTexturesKeepTheSizesTheyWereMadeWith)
{
    const auto size = [](IDirect3DTexture9* pTexture) {
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(0, &desc);
        return std::pair{desc.Width, desc.Height};
    };
    EXPECT_EQ(size(GetSystemUiTexture()), std::pair(64u, 32u));
    EXPECT_EQ(size(GetStagingTexture()), std::pair(24u, 16u)) << "half the image area a side";
    // Changed after the layer made its textures: the restored texture must take the size of the
    // kept system-memory copy, 64 by 32, and not these values.
    g_varUiTextureWidth.Set(128);
    g_varUiTextureHeight.Set(128);
    for (GFX::DeviceLostCallback pfn : GFX::DeviceLostCallbacks()) pfn();
    for (GFX::DeviceResetCallback pfn : GFX::DeviceResetCallbacks()) pfn();
    EXPECT_EQ(size(GetDrawnUiTexture()), std::pair(64u, 32u)) << "the copy the system texture uploads into";
    EXPECT_EQ(CurrentSizes().iTextureWidth, 64) << "texels scale by the texture as made";
}

TEST_F(UilRender, ShutdownLeavesNoDeviceObjectEntryOrCallback)
{
    using Platform::D3D9::ResourceKind;
    MakeFile("ui/big.png", PatternPng(30, 30, 3));  // too large for the atlas: a texture of its own
    Queue([] {
        QueueImageCommand(GetImageIndex("ui/big.png"), Rect(0, 0, 30, 30), Rect(0, 0, 30, 30));
        QueueRects(1);
    });
    Frame();
    // The big picture has its own texture and cannot join the rectangle's batch, so shutdown has
    // that texture to release as well.
    ASSERT_EQ(GetBatches().size(), 2u);
    EXPECT_EQ(GetBatches()[0].uKind, kTexturedRect);
    // Makes sure that there is something to release; the zero counts below would otherwise prove
    // nothing.
    ASSERT_GT(m_pDevice->CountLive(ResourceKind::VertexBuffer), 0u);
    GFX::FrameSubsystems& frame = GFX::GetFrameSubsystems();
    EXPECT_EQ(frame.pfnUiRender, &Render);
    Shutdown();
    // Tells the fixture that the layer is already down.
    m_bStarted = false;
    // The device's bindings hold the last ones drawn with.
    m_pDevice->SetStreamSource(0, nullptr, 0, 0);
    m_pDevice->SetVertexDeclaration(nullptr);
    for (uint32_t uStage = 0; uStage < 8; ++uStage) m_pDevice->SetTexture(uStage, nullptr);
    EXPECT_EQ(m_pDevice->CountLive(ResourceKind::Texture), 0u);
    EXPECT_EQ(m_pDevice->CountLive(ResourceKind::VertexBuffer), 0u);
    EXPECT_EQ(m_pDevice->CountLive(ResourceKind::Declaration), 0u);
    EXPECT_EQ(frame.pfnUiUpdate, nullptr);
    EXPECT_EQ(frame.pfnUiRender, nullptr);
    EXPECT_TRUE(GFX::DeviceLostCallbacks().empty());
    EXPECT_TRUE(GFX::DeviceResetCallbacks().empty());
    EXPECT_TRUE(GetBatches().empty());
    // Invalidating and updating after shutdown must reach no renderer, so the count stays at the
    // one call of the single frame above.
    Invalidate();
    Update();
    EXPECT_EQ(m_iRendererCalls, 1) << "the renderers are gone";
}

} // namespace
