// A video in the interface on the recording device: decoded only when drawn,
// paced by a fake tick, its planes bound to the UI effect, its textures
// through device resets and failed creations.
#include "GFX/UI/gfxBinkWrapper.h"

#include <memory>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/UI/uilVideoDraw.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGlobals.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/GFX/UI/UiRect.h"
#include "tests/Platform/Video/TestClip.h"

namespace {

// The tick source is a plain function without an object, so the time it returns has to be a
// global.
uint32_t g_uTick = 0;
uint32_t FakeTick() { return g_uTick; }

class BinkWrapperTest : public ShaderFixture {
protected:
    void SetUp() override
    {
        ShaderFixture::SetUp();
        if (!m_pDevice)
            return;
        GFX::g_pD3DDevice = m_pDevice;
        // Pacing has to count from a video's first draw: at tick 5000 that draw still shows frame
        // 1.
        g_uTick = 5000;
        Platform::SetTickSource(FakeTick);
    }
    void TearDown() override
    {
        // Videos, shader and declaration hold device resources, so they go before the global
        // device pointer is cleared and the base fixture is torn down.
        m_videos.clear();
        m_pShader = nullptr;
        if (m_pDecl)
            m_pDecl->Release();
        Platform::SetTickSource(nullptr);
        g_bSafeMode = false;
        GFX::g_pD3DDevice = nullptr;
        ShaderFixture::TearDown();
    }

    // The count in the name gives each clip of a test its own file: clip0.mkv, clip1.mkv. Videos
    // are held by pointer, so a returned reference stays valid when the vector grows.
    GFX::BinkWrapper& Open(const TestClip::Options& options = {})
    {
        const std::string strName = "clip" + std::to_string(m_videos.size()) + ".mkv";
        EXPECT_TRUE(TestClip::Write(strName, options));
        m_videos.push_back(std::make_unique<GFX::BinkWrapper>());
        EXPECT_TRUE(m_videos.back()->Open(strName.c_str()));
        return *m_videos.back();
    }
    GFX::Shader& Ui()
    {
        if (!m_pShader)
            m_pShader = Cache().GetShader("GFX/UIL.fx");
        return *m_pShader;
    }
    // The draw pass's step for one video command over the whole screen; the
    // planes it drew from are kept.
    void Draw(GFX::BinkWrapper& video)
    {
        // The missing declaration marks the first draw, which also installs the observer. An
        // observer set by a test before its first Draw would be replaced here.
        if (!m_pDecl) {
            const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                  D3DDECL_END};
            ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
            m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState& state,
                                                   const Platform::D3D9::DrawCall&) {
                // The planes are the bound L8 textures, in sampler order. Their bytes are copied,
                // as later frames may overwrite the textures.
                m_planes.clear();
                for (Platform::D3D9::CBaseTexture* pTexture : state.textures)
                    if (pTexture && pTexture->TopDesc().Format == D3DFMT_L8)
                        m_planes.push_back(pTexture->Level(0, 0)->m_bytes);
                ++m_uDraws;
            };
        }
        // The observer doesn't run when nothing is drawn, so without this Shown would report the
        // planes of an earlier draw.
        m_planes.clear();
        GFX::UIL::Batch batch;
        batch.uKind = GFX::UIL::kVideoRect;
        batch.dest = m_box;
        batch.clip = m_clip;
        batch.pVideo = &video;
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        GFX::UIL::DrawVideoBatch(batch, {64, 64, 64, 64}, Ui(), m_pDecl);
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        for (const std::string& m : m_pDevice->Messages())
            ADD_FAILURE() << m;
    }
    // The frame number the drawn planes code: Y = n + x + 2y, Cb = 128 + n,
    // Cr = 255 - n; 0 when nothing was drawn or the planes disagree.
    uint32_t Shown() const
    {
        // Frame 3 must have luma 3 then 4, one chroma plane ending in 131 and one in 252. Either
        // chroma plane may come first. Frames count from 1, which leaves 0 free for a failure.
        if (m_planes.size() != 3 || m_planes[0].size() < 2)
            return 0;
        const uint32_t n = m_planes[0][0];
        bool bCr = false, bCb = false;
        for (size_t i = 1; i < 3; ++i) {
            bCr = bCr || m_planes[i].back() == TestClip::PatternCr(n);
            bCb = bCb || m_planes[i].back() == TestClip::PatternCb(n);
        }
        return m_planes[0][1] == TestClip::PatternY(n, 1, 0) && bCr && bCb ? n : 0;
    }
    // Textures still alive once the device lets go of what the last draw
    // bound, as a reset does.
    uint32_t LiveTextures()
    {
        // A bound texture is kept alive by its stage and would be counted even after the video has
        // released it.
        for (uint32_t uStage = 0; uStage < kSamplerCount; ++uStage)
            m_pDevice->SetTexture(uStage, nullptr);
        return m_pDevice->CountLive(Platform::D3D9::ResourceKind::Texture);
    }
    // Draws once every uStep ms and lists the frames shown.
    std::vector<uint32_t> Play(GFX::BinkWrapper& video, int iDraws, uint32_t uStep = 100)
    {
        std::vector<uint32_t> shown;
        // The tick moves on after each draw, the last one too, so the next Play starts one step
        // later.
        for (int i = 0; i < iDraws; ++i, g_uTick += uStep) {
            Draw(video);
            shown.push_back(Shown());
        }
        return shown;
    }

    std::vector<std::unique_ptr<GFX::BinkWrapper>> m_videos;
    BAS::RCPtr<GFX::Shader> m_pShader;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    BAS::Box m_box = Rect(0, 0, 64, 64);
    BAS::Box m_clip = Rect(0, 0, 64, 64);
    std::vector<std::vector<uint8_t>> m_planes;
    size_t m_uDraws = 0;
};

TEST_F(BinkWrapperTest, LoopingStoppingAndLoopPoints)
{
    // Points 0, 0 mean the whole clip. The start point counts only when wrapping, so a video with
    // points 2 and 4 still begins at 1, and frame 4 is shown before the wrap. An end of 9 in a
    // clip of five frames drops the start point as well: the wrap goes to 1, not 3.
    struct Case {
        const char* szName;
        bool bLooping;
        int32_t iStart, iEnd;
        std::vector<uint32_t> shown;
    } cases[] = {
        {"stops on the last frame", false, 0, 0, {1, 2, 3, 4, 5, 5, 5, 5}},
        {"loops to the first", true, 0, 0, {1, 2, 3, 4, 5, 1, 2, 3}},
        {"loops between its points", true, 2, 4, {1, 2, 3, 4, 2, 3, 4, 2}},
        {"points past the end loop at the end", true, 3, 9, {1, 2, 3, 4, 5, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        GFX::BinkWrapper& video = Open({.iFrames = 5});
        video.SetLooping(c.bLooping);
        video.SetLoopPoints(c.iStart, c.iEnd);
        EXPECT_EQ(Play(video, 8), c.shown) << c.szName;
    }
    // GetFrame runs one ahead of the frame shown but stops at the last one.
    EXPECT_EQ(m_videos[0]->GetFrame(), 5);
}

TEST_F(BinkWrapperTest, AJumpingTickSkipsToTheFrameDue)
{
    GFX::BinkWrapper& video = Open({.iFrames = 12});
    EXPECT_EQ(Play(video, 1), (std::vector<uint32_t>{1}));
    // The first Play left the tick 100 ms after frame 1. Now 350 ms have passed, and at 100 ms a
    // frame three more are due, which makes frame 4.
    g_uTick += 250;
    // A second draw in the same frame finds nothing due.
    EXPECT_EQ(Play(video, 2, 0), (std::vector<uint32_t>{4, 4}));
    EXPECT_EQ(video.GetFrame(), 5);
    // Past the end without looping: the last frame stays.
    g_uTick += 5000;
    EXPECT_EQ(Play(video, 2), (std::vector<uint32_t>{12, 12}));
}

TEST_F(BinkWrapperTest, PausedVideosHoldTheirFrame)
{
    GFX::BinkWrapper& video = Open();
    Play(video, 2);
    video.Pause(true);
    EXPECT_EQ(Play(video, 3), (std::vector<uint32_t>{2, 2, 2}));
    // The 300 ms spent paused don't count: the video goes on with frame 3 instead of skipping
    // ahead.
    video.Pause(false);
    EXPECT_EQ(Play(video, 2), (std::vector<uint32_t>{3, 4}));
}

TEST_F(BinkWrapperTest, VolumeInPercent)
{
    GFX::BinkWrapper& video = Open();
    EXPECT_EQ(video.GetVolume(), 100);
    // The volume is stored on another whole-number scale and cut towards zero on the way, so 33
    // reads back as 32 and -40 as -39. Anything above 200 is held at 200.
    const struct {
        int32_t iSet, iGot;
    } cases[] = {{300, 200}, {50, 50}, {33, 32}, {0, 0}, {-40, -39}};
    for (const auto& c : cases) {
        video.SetVolume(c.iSet);
        EXPECT_EQ(video.GetVolume(), c.iGot) << c.iSet;
    }
}

TEST_F(BinkWrapperTest, AfterAResetTheVideoGoesOnWhereItWas)
{
    GFX::BinkWrapper& video = Open();
    Play(video, 3);
    video.OnDeviceLost();
    EXPECT_FALSE(video.HasTextures());
    // Direct3D 9 refuses a reset while default-pool textures exist, so the video must have let go
    // of all of its own by now.
    EXPECT_EQ(LiveTextures(), 0u);
    EXPECT_TRUE(video.OnDeviceReset(0));
    EXPECT_TRUE(video.HasTextures());
    EXPECT_EQ(Play(video, 2), (std::vector<uint32_t>{4, 5}));
}

TEST_F(BinkWrapperTest, FailedTextureCreationIsTriedAgainAtTheNextDraw)
{
    GFX::BinkWrapper& video = Open();
    // Failing an early, a middle and a late one of the ten creations shows that whatever was made
    // before the failure is released again.
    for (uint32_t uFailing : {1u, 4u, 9u}) {
        m_pD3D->Config().uFailCreationAt = uFailing;
        video.EnsureTextures();
        EXPECT_FALSE(video.HasTextures()) << uFailing;
        EXPECT_EQ(LiveTextures(), 0u) << "nothing half made";
    }
    // The failure strikes one creation only, so this draw can make the textures. It starts with
    // frame 1, as the failed tries used up no frames.
    EXPECT_EQ(Play(video, 2), (std::vector<uint32_t>{1, 2}));
    // Two buffers of three planes in system memory, four drawing planes.
    EXPECT_EQ(LiveTextures(), 10u);
    // A reset whose remaking fails leaves the textures to the next draw.
    video.OnDeviceLost();
    m_pD3D->Config().uFailCreationAt = 2;
    // The reset counts as a success even without textures, and the next draw makes them and goes
    // on with frame 3.
    EXPECT_TRUE(video.OnDeviceReset(0));
    EXPECT_FALSE(video.HasTextures());
    EXPECT_EQ(Play(video, 1), (std::vector<uint32_t>{3}));
}

// An odd width's last chroma column belongs to the last pixel and is copied too.
TEST_F(BinkWrapperTest, OddSizesCopyTheirLastChromaColumn)
{
    GFX::BinkWrapper& video = Open({.iWidth = 7, .iHeight = 5});
    Play(video, 2);
    ASSERT_EQ(m_planes.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        // A 7 x 5 frame has chroma planes of 4 x 3, or 12 bytes. The pattern's chroma is the same
        // across a frame, so a byte left uncopied would differ from the first.
        ASSERT_EQ(m_planes[i].size(), 12u);
        EXPECT_EQ(m_planes[i][3], m_planes[i][0]) << "the last column of the first row";
        EXPECT_EQ(m_planes[i][11], m_planes[i][0]) << "the last row";
    }
}

TEST_F(BinkWrapperTest, ClosedAndRefusedVideos)
{
    GFX::BinkWrapper& video = Open();
    Play(video, 1);
    // Closes the videos but leaves their wrappers alive: each then answers as an empty one and
    // makes no textures, and a further Close is accepted.
    GFX::CloseAllVideos();
    EXPECT_TRUE(GFX::OpenVideos().empty());
    EXPECT_EQ(video.GetSize(), BAS::Point(0, 0));
    EXPECT_EQ(video.GetFrame(), -1);
    EXPECT_EQ(video.GetFrameCount(), 0);
    EXPECT_EQ(LiveTextures(), 0u);
    video.EnsureTextures();
    EXPECT_FALSE(video.HasTextures());
    video.Close();

    ASSERT_TRUE(TestClip::Write("safe.mkv"));
    GFX::BinkWrapper refused;
    g_bSafeMode = true;
    EXPECT_FALSE(refused.Open("safe.mkv"));
    g_bSafeMode = false;
    EXPECT_FALSE(refused.Open("missing.mkv"));
    // A wrapper that was refused can be opened again, and the file is found whatever the case of
    // its name.
    EXPECT_TRUE(refused.Open("SAFE.MKV"));
    EXPECT_EQ(refused.GetSize(), BAS::Point(16, 8));
}

TEST_F(BinkWrapperTest, TheBatchDrawsOnlyAnOpenVideoInItsClip)
{
    GFX::BinkWrapper& video = Open();
    // Returns how many draws one call caused. The tick moves on each time, so a frame is due at
    // every call.
    const auto drawsAt = [&](const BAS::Box& box) {
        m_box = box;
        const size_t uBefore = m_uDraws;
        Draw(video);
        g_uTick += 100;
        return m_uDraws - uBefore;
    };
    EXPECT_EQ(drawsAt(Rect(0, 0, 32, 16)), 1u);
    EXPECT_EQ(Shown(), 1u);
    // The clip starts at x = 40 and the box ends at 32, so they share no pixel.
    m_clip = Rect(40, 0, 64, 64);
    EXPECT_EQ(drawsAt(Rect(0, 0, 32, 16)), 0u) << "clipped away";
    m_clip = Rect(0, 0, 64, 64);
    // A frame was due during the clipped draw. Had it been decoded, this would read 3.
    EXPECT_EQ(video.GetFrame(), 2) << "nothing decoded";
    video.Close();
    EXPECT_EQ(drawsAt(Rect(0, 0, 32, 16)), 0u) << "closed";
}

} // namespace
