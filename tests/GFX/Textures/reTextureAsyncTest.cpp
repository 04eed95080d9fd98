// Textures read ahead on the file readers and made at a frame step, over the
// fixtures: on either reader, with the reader switch changed while a read is
// in flight, damaged files read again every frame, a read started again by
// registering after an unload; the skybox prefetch; the square textures and
// level streams the dynamic texture manager asks of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "GFX/Device/reEngineVars.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/World/geSkyboxPrefetch.h"
#include "tests/GFX/Textures/TextureFolderFixture.h"

using namespace GFX;

namespace {

class AsyncTextures : public TextureFolderFixture {
protected:
    void SetUp() override { Mount("Textures"); }
    void TearDown() override
    {
        // The registry goes first, so no read is still under its care when the switches and the
        // prefetch state are put back.
        TextureFolderFixture::TearDown();
        g_bDtmUseAsyncReader = true;
        g_varDtmUseManagedPool.Set(0);
        g_varEvictManagedAtCreate.Set(0);
        TOK::ResetSkyboxPrefetch();
    }

    static CTextureLowLevel& Store() { return Registry().GetLowLevel(); }

    // Frame steps until the entry has its texture; the worker threads take what they take.
    static void StepUntilLoaded(int32_t iId)
    {
        // The step count is bounded so that a texture that never loads ends in a failed check and
        // not in a hang. Callers therefore test the entry's texture afterwards.
        for (int i = 0; i < 100000 && !Entry(iId).texture; ++i) {
            Registry().FrameStep();
            if (!Entry(iId).texture) std::this_thread::yield();
        }
    }
};

TEST_F(AsyncTextures, AReadBecomesTheTextureAtAFrameStepOnEitherReader)
{
    for (const bool bAsyncReader : {false, true}) {
        SCOPED_TRACE(bAsyncReader ? "asynchronous reader" : "synchronous reader");
        g_bDtmUseAsyncReader = bAsyncReader;
        // Both rounds share one registry, so each needs a file that was not loaded before.
        const std::string strName = bAsyncReader ? "good/dxt5.dds" : "good/dxt1.dds";
        const int32_t iId = Registry().FindOrAddTexture(strName.c_str(), TextureKind::Async);
        EXPECT_NE(Entry(iId).readRequest, -1);
        EXPECT_FALSE(Entry(iId).infoLoaded) << "nothing is read but the whole file";
        EXPECT_EQ(Store().GetPendingCount(), 1u);
        // The id for no texture yields the error texture, which an entry also shows while its read
        // is pending.
        IDirect3DBaseTexture9* pError = Registry().GetD3DTexture(kNoTexture);
        EXPECT_EQ(Registry().GetD3DTexture(iId), pError) << "until its read is done";
        StepUntilLoaded(iId);
        ASSERT_NE(Entry(iId).texture, nullptr);
        EXPECT_EQ(Registry().GetD3DTexture(iId), Entry(iId).texture);
        EXPECT_EQ(Entry(iId).size, BAS::Point(16, 16));
        EXPECT_EQ(Entry(iId).format, uint32_t(bAsyncReader ? D3DFMT_DXT5 : D3DFMT_DXT1));
        EXPECT_TRUE(Entry(iId).infoLoaded);
        EXPECT_EQ(Entry(iId).readBuffer, nullptr);
        EXPECT_EQ(Entry(iId).readRequest, -1);
        EXPECT_EQ(Store().GetPendingCount(), 0u);
    }
}

// The switch is flipped between the request and its collection. The request must be polled on the
// reader that took it, as its number means nothing to the other one.
TEST_F(AsyncTextures, AReadIsCollectedFromItsOwnReaderAfterTheSwitchChanged)
{
    g_bDtmUseAsyncReader = true;
    const int32_t iId = Registry().FindOrAddTexture("good/argb.dds", TextureKind::Async);
    g_bDtmUseAsyncReader = false;
    StepUntilLoaded(iId);
    ASSERT_NE(Entry(iId).texture, nullptr);
    EXPECT_EQ(Entry(iId).format, uint32_t(D3DFMT_A8R8G8B8));
}

TEST_F(AsyncTextures, ADamagedFileIsReadAgainEveryFrameAndDrawsAsTheErrorTexture)
{
    g_bDtmUseAsyncReader = false;
    const int32_t iId = Registry().FindOrAddTexture("damaged/levels.dds", TextureKind::Async);
    IDirect3DBaseTexture9* pError = Registry().GetD3DTexture(kNoTexture);
    // One frame collects the read and frees its bytes, the next starts it again.
    for (int iFrame = 0; iFrame < 4; ++iFrame) {
        // Even frames collect the failed read, leaving no buffer and no request, and odd frames
        // start it anew. The entry stays pending throughout, and two failures in four frames still
        // give one log line.
        Registry().FrameStep();
        EXPECT_EQ(Entry(iId).texture, nullptr);
        EXPECT_EQ(Entry(iId).readBuffer == nullptr, iFrame % 2 == 0) << iFrame;
        EXPECT_EQ(Entry(iId).readRequest == -1, iFrame % 2 == 0) << iFrame;
        EXPECT_EQ(Store().GetPendingCount(), 1u);
        EXPECT_EQ(Registry().GetD3DTexture(iId), pError);
    }
    EXPECT_EQ(m_log.Take("Can't load texture damaged/levels.dds").size(), 1u) << "told once, not every frame";
}

TEST_F(AsyncTextures, AnUnloadedEntryIsReadAgainWhenRegisteredAgain)
{
    g_bDtmUseAsyncReader = false;
    const int32_t iId = Registry().FindOrAddTexture("good/grass.tga", TextureKind::Async);
    StepUntilLoaded(iId);
    ASSERT_NE(Entry(iId).texture, nullptr);
    // Unloading keeps the entry and its id but does not queue a read. Registering the same name
    // again finds that id and makes it pending once more.
    Registry().UnloadTexture(iId);
    Registry().FrameStep();
    EXPECT_EQ(Entry(iId).texture, nullptr) << "nothing pending asks for it";
    EXPECT_EQ(Registry().FindOrAddTexture("good/grass.tga", TextureKind::Async), iId);
    EXPECT_EQ(Store().GetPendingCount(), 1u);
    StepUntilLoaded(iId);
    EXPECT_NE(Entry(iId).texture, nullptr);
}

// The prefetch needs two steps even with the synchronous reader: the first registers and reads the
// files but makes the texture only at its end, after the prefetch has looked, and the second sees
// it loaded.
TEST_F(AsyncTextures, ASkyboxPrefetchFinishesOnceItsFoundTexturesAreLoaded)
{
    g_bDtmUseAsyncReader = false;
    TOK::StartSkyboxPrefetch("good/grass");
    Registry().FrameStep();
    EXPECT_FALSE(TOK::IsSkyboxFetched()) << "registered and read, made at this step's end";
    EXPECT_EQ(Store().FindTexture("good/grass.top.tga"), kNoTexture) << "names without a file are skipped";
    const int32_t iSky = Store().FindTexture("good/grass.tga");
    ASSERT_NE(iSky, kNoTexture);
    EXPECT_TRUE(Entry(iSky).async);
    Registry().FrameStep();
    EXPECT_TRUE(TOK::IsSkyboxFetched());

    TOK::StartSkyboxPrefetch("damaged/depth");
    for (int iFrame = 0; iFrame < 4; ++iFrame)
        Registry().FrameStep();
    EXPECT_FALSE(TOK::IsSkyboxFetched()) << "a sky that does not load is never done";
}

// The default pool gives a dynamic texture, the managed pool one with no usage flags. The second
// row also turns on eviction, which must show up once in the device's call log.
TEST_F(AsyncTextures, SquareTexturesForTheDynamicManagerByItsPoolSwitch)
{
    auto& device = *static_cast<Platform::D3D9::CDevice9*>(m_device.Get());
    const struct {
        int32_t iManaged, iEvict;
        D3DPOOL pool;
        uint32_t uUsage;
    } cases[] = {{0, 0, D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC}, {1, 1, D3DPOOL_MANAGED, 0}};
    for (const auto& c : cases) {
        g_varDtmUseManagedPool.Set(c.iManaged);
        g_varEvictManagedAtCreate.Set(c.iEvict);
        // Clearing the log here limits the count below to this one creation.
        device.ClearCallLog();
        IDirect3DTexture9* pTexture = Store().CreateSquareTexture(64, D3DFMT_DXT5);
        ASSERT_NE(pTexture, nullptr);
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 64u);
        EXPECT_EQ(desc.Height, 64u);
        EXPECT_EQ(desc.Format, D3DFMT_DXT5);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(desc.Usage, c.uUsage);
        // A full chain from 64 down to 1 is 64, 32, 16, 8, 4, 2, 1, so seven levels.
        EXPECT_EQ(pTexture->GetLevelCount(), 7u);
        const auto& log = device.CallLog();
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.find("Evict") != std::string::npos; }),
                  c.iEvict);
        pTexture->Release();
    }
}

TEST_F(AsyncTextures, LevelsStreamIntoATargetOnTheSelectedReader)
{
    g_bDtmUseAsyncReader = false;
    const int32_t iId = Registry().FindOrAddTexture("good/dxt1.dds", TextureKind::Dynamic);
    // The target is 8 x 8 while the file is 16 x 16, so its largest level has no place in the
    // target.
    IDirect3DTexture9* pTarget = Store().CreateSquareTexture(8, D3DFMT_DXT1);
    ASSERT_NE(pTarget, nullptr);
    const int32_t iRequest = Store().RequestDDSLevels(iId, pTarget);
    ASSERT_NE(iRequest, -1);
    int32_t iStatus = kDDSLoading;
    // The poll is repeated a few times, as a stream may still report loading, and the limit keeps
    // a stuck one from looping forever.
    for (int i = 0; i < 8 && iStatus == kDDSLoading; ++i)
        iStatus = Store().GetDDSReader().Poll(iRequest);
    EXPECT_EQ(iStatus, kDDSDone);
    // The request is accepted although the file is DXT5 and the target DXT1. The mismatch comes
    // out only at the poll, when the header is known.
    const int32_t iOther = Store().RequestDDSLevels(Registry().FindOrAddTexture("good/dxt5.dds", TextureKind::Dynamic), pTarget);
    ASSERT_NE(iOther, -1) << "its header is read first";
    EXPECT_EQ(Store().GetDDSReader().Poll(iOther), kDDSFailed) << "another format";
    // The target is released only after both requests have reached a final status.
    pTarget->Release();
}

} // namespace
