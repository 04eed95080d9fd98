// The dynamic texture manager over a registry on the recording device, DDS
// files in a temporary folder, the synchronous reader and a fake tick: the
// pool a rebuild makes, slot sizes, the frames that hand out, reuse, take
// over, decay and release slots, device loss and the switches; and what the
// registry answers for managed textures: fallback atlases, aliases, priorities.
#include "GFX/Textures/txDynamicTextureManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>

#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/reTextureVars.h"
#include "GFX/Textures/txDtmSlotView.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/Clock/TickCount.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/GFX/Textures/DtmDefaults.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// The fake tick in milliseconds, kept at namespace scope so that the tick source lambda reads it
// without a capture. Frame moves it on by 16, and a test adds to it to let a delay run out.
uint32_t s_uNow = 0;

// Counts of one slot size: DXT1, DXT5.
using PoolCounts = std::map<int32_t, std::pair<int32_t, int32_t>>;

// Tests build a pool with Pool, write and register files with Texture, then drive the manager with
// Frame and look at its slots. The variables, the tick source and the reader switch are global, so
// both SetUp and TearDown put the defaults back; a test may change them freely.
class DtmTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        // Every test starts at the same tick, so the times it expects do not depend on the tests
        // run before it.
        s_uNow = 50000;
        Platform::SetTickSource([] { return s_uNow; });
        SetVideoMemory(64);
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        m_pDevice = DeviceTest::CreateWindowedDevice(m_pD3D, 64, 64);
        ASSERT_NE(m_pDevice, nullptr);
        RestoreDtmDefaults();
        // With the synchronous reader a load finishes within a known number of frames, which the
        // frame counts in the tests rely on.
        g_bDtmUseAsyncReader.store(false);
        m_pRegistry = std::make_unique<TextureManager>(true);
        m_pRegistry->GetLowLevel().SetDevice(m_pDevice);
    }
    void TearDown() override
    {
        // The registry holds textures made by the device, so it goes first. The leak check comes
        // after the device is released too, when whatever is still alive has really been left
        // behind.
        m_pRegistry.reset();
        RestoreDtmDefaults();
        Platform::SetTickSource(nullptr);
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) {
            EXPECT_TRUE(m_pD3D->Leaks().empty());
            m_pD3D->Release();
        }
        DiskFolderFS::TearDown();
    }

    // A rebuild picks this up, so a test can change the budget of a living registry by writing the
    // file again and calling Rebuild.
    static void SetVideoMemory(int32_t iMegabytes)
    {
        MakeFile("AppData/options.ini", "[Device]\nVideoMem=" + std::to_string(iMegabytes) + "\n");
    }

    // Exactly these slots, the sizes between the smallest and the largest given.
    void Pool(const PoolCounts& counts)
    {
        // Clearing the split counts leaves the forced counts to decide how many slots there are.
        // The map is ordered, so its first and last keys give the size range; it must not be
        // empty. A size given as {0, 0} widens the range without making a slot, as in {64, {0,
        // 0}}.
        for (int32_t i = 0; i < kDtmSizeCount; ++i) g_varDtmNum[i].Set(0);
        g_varDtmMinSize.Set(counts.begin()->first);
        g_varDtmMaxSize.Set(counts.rbegin()->first);
        for (const auto& [iSize, formats] : counts) {
            g_varDtmForcedDxt1[DtmSizeIndex(iSize)].Set(formats.first);
            g_varDtmForcedDxt3[DtmSizeIndex(iSize)].Set(formats.second);
        }
        Dtm().Rebuild();
    }

    // Whatever is not DXT1 is counted as DXT5. A size without slots gets no key, so an expected
    // map must leave it out instead of giving it as {0, 0}.
    PoolCounts CountSlots() const
    {
        PoolCounts counts;
        for (const DtmSlot& slot : m_pRegistry->GetDtm().GetSlots())
            (slot.format == D3DFMT_DXT1 ? counts[slot.size].first : counts[slot.size].second) += 1;
        return counts;
    }

    static void MakeDDSFile(const std::string& strName, DDSTest::Header header = {})
    {
        const std::vector<uint8_t> bytes = DDSTest::FileBytes(header);
        MakeFile(strName, std::string(bytes.begin(), bytes.end()));
    }

    // Writes the file and registers it as a managed texture, without asking for a slot yet. The
    // tests rely on the default header being a 256 x 256 DXT1 file, which fills a 256 slot from
    // its top level.
    int32_t Texture(const std::string& strName, DDSTest::Header header = {})
    {
        MakeDDSFile(strName, header);
        return m_pRegistry->FindOrAddTexture(strName.c_str(), TextureKind::Dynamic);
    }

    // One frame: the registry's step, the priorities the view asks, the update.
    void Frame(const std::map<int32_t, float>& priorities = {})
    {
        // The order matters: the registry's step forgets the priorities of the frame before, so
        // they are set after it and before the update that reads them. The tick moves last, so a
        // time the update stored was taken 16 before the value a test sees afterwards.
        m_pRegistry->FrameStep();
        for (const auto& [iId, fPriority] : priorities) m_pRegistry->SetTexturePriority(iId, fPriority);
        Dtm().FrameUpdate();
        s_uNow += 16;
    }

    // Frames asking the same until the texture is drawn from a slot; false after ten.
    bool FramesUntilReady(int32_t iId, const std::map<int32_t, float>& priorities)
    {
        // At least one frame always runs, even for a texture that is ready already. A slot that is
        // still loading does not count, since GetTextureSlot stays at -1 until the data is in.
        for (int i = 0; i < 10; ++i) {
            Frame(priorities);
            if (Dtm().GetTextureSlot(iId) >= 0) return true;
        }
        return false;
    }

    // A texture without a ready slot has index -1, which turns into a huge size_t, so at() throws
    // instead of reading outside the slots. The reference is into the manager's own slots and
    // should not be kept over a rebuild.
    const DtmSlot& SlotOf(int32_t iId) { return Dtm().GetSlots().at(static_cast<size_t>(Dtm().GetTextureSlot(iId))); }

    // Slot level i holds file level i + uSkipped.
    void ExpectSlotLevels(const DtmSlot& slot, uint32_t uSkipped)
    {
        // The files carry a pattern that depends on level and byte, so a level copied from the
        // wrong place shows up. A 512 file in a 256 slot has uSkipped 1: slot level 0 must hold
        // file level 1. A failed ASSERT here leaves this helper only, and the calling test goes
        // on.
        for (uint32_t uLevel = 0; uLevel < slot.texture->GetLevelCount(); ++uLevel) {
            D3DSURFACE_DESC desc;
            slot.texture->GetLevelDesc(uLevel, &desc);
            IDirect3DSurface9* pSurface = nullptr;
            ASSERT_EQ(slot.texture->GetSurfaceLevel(uLevel, &pSurface), D3D_OK);
            const std::vector<uint8_t> bytes = m_pDevice->ReadSurface(pSurface);
            pSurface->Release();
            const uint64_t uSize = DDSLevelBytes(desc.Format, desc.Width);
            // The surface may give back more bytes than the level has blocks for; the comparison
            // covers the level's own bytes.
            ASSERT_GE(bytes.size(), uSize);
            for (size_t i = 0; i < uSize; ++i)
                ASSERT_EQ(bytes[i], DDSTest::PatternByte(uLevel + uSkipped, i)) << "level " << uLevel;
        }
    }

    CDynamicTextureManager& Dtm() { return m_pRegistry->GetDtm(); }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    std::unique_ptr<TextureManager> m_pRegistry;
    LogCapture m_log;
};

TEST_F(DtmTest, RebuildMakesTheSlotsTheVariablesAndTheBudgetAllow)
{
    struct Case {
        const char* szWhat;
        // iDxt1 and iDxt3 are the weights that split iNum512 and iNum1024 between the formats. The
        // slots made for the DXT3 weight are DXT5. With 3 slots at 50 to 50, one becomes DXT1 and
        // the remaining two DXT5.
        int32_t iVideoMb, iMinSize, iMaxSize, iDxt1, iDxt3;
        int32_t iNum512, iForced1At256, iNum1024;
        PoolCounts expected;
    };
    const Case cases[] = {
        {"an odd count goes to DXT5 at even weights", 64, 512, 512, 50, 50, 3, 0, 0, {{512, {1, 2}}}},
        {"all to DXT1", 64, 512, 512, 100, 0, 3, 0, 0, {{512, {3, 0}}}},
        {"weights of 0 split evenly", 64, 512, 512, 0, 0, 3, 0, 0, {{512, {1, 2}}}},
        {"a negative weight counts as 0", 64, 512, 512, -50, 50, 3, 0, 0, {{512, {0, 3}}}},
        {"forced counts replace the split", 64, 256, 512, 50, 50, 2, 4, 0, {{256, {4, 0}}, {512, {1, 1}}}},
        {"no size between the minimum and the maximum", 64, 1024, 512, 50, 50, 3, 0, 0, {}},
        {"no video memory", 0, 512, 512, 50, 50, 3, 0, 0, {}},
        // One megabyte: the first round passes it and ends the rebuild.
        {"the budget is checked between rounds", 1, 512, 1024, 50, 50, 2, 0, 4, {{512, {1, 1}}, {1024, {1, 1}}}},
    };
    for (const Case& c : cases) {
        // The cases share one registry and the global variables, so each begins from the defaults
        // and sets all it depends on; otherwise a forced count would carry over into the next
        // case.
        RestoreDtmDefaults();
        SetVideoMemory(c.iVideoMb);
        for (int32_t i = 0; i < kDtmSizeCount; ++i) g_varDtmNum[i].Set(0);
        g_varDtmMinSize.Set(c.iMinSize);
        g_varDtmMaxSize.Set(c.iMaxSize);
        g_varDtmDxt1.Set(c.iDxt1);
        g_varDtmDxt3.Set(c.iDxt3);
        g_varDtmNum[DtmSizeIndex(512)].Set(c.iNum512);
        g_varDtmNum[DtmSizeIndex(1024)].Set(c.iNum1024);
        g_varDtmForcedDxt1[DtmSizeIndex(256)].Set(c.iForced1At256);
        g_varDtmMaxVidmemUsage.Set(100);
        // In the one-megabyte case one slot of each size and format comes to 131072 + 262144 +
        // 524288 + 1048576 = 1966080 bytes in top levels alone, more than 1048576. The check
        // follows the round, so all four stay, and the second pair of 1024 slots is not made.
        Dtm().Rebuild();
        EXPECT_EQ(CountSlots(), c.expected) << c.szWhat;
        EXPECT_FALSE(g_bDtmRebuildRequest.load()) << c.szWhat;
        uint64_t uBytes = 0;
        // The total is summed again from the slots that exist, so it has to follow what was made
        // and not what the variables asked for.
        for (const DtmSlot& slot : Dtm().GetSlots()) uBytes += DtmSlotBytes(slot.format, slot.size);
        EXPECT_EQ(Dtm().GetTotalBytes(), uBytes) << c.szWhat;
    }
    // The sum runs over the levels down to 1 x 1 without rounding up to whole blocks. DXT1 takes
    // half a byte a texel: 8 for 4 x 4, 2 for 2 x 2 and 0 for the last one, cut off from 0.5. DXT5
    // takes a whole byte. A format the function does not handle gives 0.
    EXPECT_EQ(DtmSlotBytes(D3DFMT_DXT1, 4), 8u + 2 + 0);
    EXPECT_EQ(DtmSlotBytes(D3DFMT_DXT5, 4), 16u + 4 + 1);
    EXPECT_EQ(DtmSlotBytes(D3DFMT_A8R8G8B8, 2), 16u + 4);
    EXPECT_EQ(DtmSlotBytes(D3DFMT_R5G6B5, 64), 0u);
}

TEST_F(DtmTest, ASlotThatCannotBeMadeIsLeftOutAndEverySizeIsALevel)
{
    // One of the three texture creations fails. The rebuild goes on after it, so one 512 slot is
    // missing while the others are there.
    m_pD3D->Config().uFailCreationAt = 1;
    Pool({{64, {0, 0}}, {128, {1, 0}}, {512, {2, 0}}});
    EXPECT_EQ(CountSlots(), (PoolCounts{{128, {1, 0}}, {512, {1, 0}}}));
    std::vector<int32_t> sizes;
    // 64 was asked for with no slots and 256 not named at all, yet both have an entry, since the
    // sizes run by doubling from the minimum to the maximum.
    for (const auto& [iSize, slots] : Dtm().GetSlotsBySize()) sizes.push_back(iSize);
    EXPECT_EQ(sizes, (std::vector<int32_t>{64, 128, 256, 512})) << "the frame walks a level for every size";
    // Half of the minimum size of 64, although no slot of that size exists.
    EXPECT_EQ(Dtm().GetHalfMinSize(), 32);
}

TEST_F(DtmTest, VariablesAndResetAskForARebuildThatTheNextResetServes)
{
    Pool({{256, {1, 1}}});
    EXPECT_FALSE(g_bDtmRebuildRequest.load());
    // The texture pointer stands for the pool's identity: a rebuild would make new textures, so an
    // equal pointer after Reset shows that nothing was rebuilt.
    const IDirect3DTexture9* pBefore = Dtm().GetSlots().at(0).texture;
    Dtm().Reset();
    EXPECT_EQ(Dtm().GetSlots().at(0).texture, pBefore) << "nothing asked, nothing rebuilt";

    // Changing a slot count only raises the request flag. The slots stay as they are until Reset
    // sees the flag, rebuilds and clears it.
    g_varDtmForcedDxt1[DtmSizeIndex(256)].Set(3);
    EXPECT_TRUE(g_bDtmRebuildRequest.load());
    Dtm().Reset();
    EXPECT_FALSE(g_bDtmRebuildRequest.load());
    EXPECT_EQ(CountSlots(), (PoolCounts{{256, {3, 1}}}));

    g_varDtmUseManagedPool.Set(1);
    EXPECT_FALSE(g_bDtmRebuildRequest.load()) << "the pool setting takes effect at the next rebuild only";
    // Touch raises the request without a new value, which shows that the notification asks for the
    // rebuild and not a comparison of values.
    g_varDtmMinSize.Touch();
    EXPECT_TRUE(g_bDtmRebuildRequest.load());
}

TEST(DtmSizes, TheDesiredSizeHalvesToTheViewAndStopsAtZero)
{
    struct Case {
        int32_t iFull;
        float fPriority, fBoost;
        bool bAccurate;
        int32_t iExpected;
    };
    // The full size halves as long as the half still covers priority times boost. 75 * 1.7 is
    // 127.5, so 256 drops to 128; 76 * 1.7 is 129.2, so it stays at 256. The inaccurate case goes
    // one halving further, from 256 to 128 at a need of 170. A need of zero or less halves down to
    // 0, and a large one is held at the full size.
    const Case cases[] = {
        {1024, 100.0f, 1.7f, true, 256},  {1024, 100.0f, 1.7f, false, 128}, {1024, 1000.0f, 1.7f, true, 1024},
        {1024, 0.0f, 1.7f, true, 0},      {1024, -1.0f, 1.7f, true, 0},     {1024, 100.0f, -1.0f, true, 0},
        {256, 75.0f, 1.7f, true, 128},    {256, 76.0f, 1.7f, true, 256},    {0, 100.0f, 1.7f, true, 0},
    };
    for (const Case& c : cases) {
        g_fDtmPriorityBoost.store(c.fBoost);
        g_bDtmAccurate.store(c.bAccurate);
        EXPECT_EQ(DtmDesiredSize(c.iFull, c.fPriority), c.iExpected)
            << c.iFull << " at " << c.fPriority << " boost " << c.fBoost << (c.bAccurate ? "" : " inaccurate");
    }
    // This test has no fixture to clean up after it, so it puts the boost and the accuracy switch
    // back itself.
    RestoreDtmDefaults();
    // Values out of range clamp to the nearest limit, NaN becomes 0 and fractions are cut towards
    // zero. The texture budget relies on this when its division has no finite result.
    EXPECT_EQ(SaturateToInt32(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaturateToInt32(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaturateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SaturateToInt32(-2.9), -2);
    // Counts the sizes met by doubling until the maximum is reached: 64, 128, 256, 512, 1024 makes
    // 5. A minimum above the maximum still counts once. From 1 to the largest int32_t, the 31st
    // size is 2^30 and falls short, so a 32nd is counted, a power that int32_t itself cannot hold.
    EXPECT_EQ(DtmSlotLevelCount(64, 1024), 5);
    EXPECT_EQ(DtmSlotLevelCount(2048, 1024), 1);
    EXPECT_EQ(DtmSlotLevelCount(-5, 4), 3) << "counted from 1";
    EXPECT_EQ(DtmSlotLevelCount(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()), 32);
}

TEST_F(DtmTest, TheBudgetIsHalfTheMinimumOverTheBoostSaturated)
{
    Pool({{64, {0, 0}}, {1024, {0, 0}}});
    // Half of 64 is 32, and 32 / 1.7 is 18.8, cut to 18.
    EXPECT_EQ(m_pRegistry->GetTextureBudget(), 18);
    // Dividing by a boost of 0 gives infinity, which saturates to the largest int32_t.
    g_fDtmPriorityBoost.store(0.0f);
    EXPECT_EQ(m_pRegistry->GetTextureBudget(), std::numeric_limits<int32_t>::max());
    // The boost is still 0, so this is 0 / 0, a NaN that saturates to 0. The rebuild is needed
    // because the half minimum size is taken over there, not when the variable is set.
    g_varDtmMinSize.Set(0);
    Dtm().Rebuild();
    EXPECT_EQ(m_pRegistry->GetTextureBudget(), 0);
}

TEST_F(DtmTest, ARequestedTextureStreamsIntoAFreeSlotAtTheSizeItNeeds)
{
    Pool({{128, {1, 0}}, {256, {1, 1}}});
    const int32_t iId = Texture("a.dds", {D3DFMT_DXT1, 512, 512, 10});
    // This request does not survive the step at the start of Frame; the priority that counts is
    // the one passed to Frame.
    m_pRegistry->SetTexturePriority(iId, 100.0f);
    Frame({{iId, 100.0f}});
    ASSERT_GE(Dtm().GetLoadingSlot(iId), 0);
    const DtmSlot& loading = Dtm().GetSlots().at(size_t(Dtm().GetLoadingSlot(iId)));
    // A need of 100 * 1.7 = 170 halves 512 to 256. Of the two 256 slots the DXT1 one is taken, as
    // the format has to match the file's.
    EXPECT_EQ(loading.size, 256);
    EXPECT_EQ(loading.format, D3DFMT_DXT1);
    // Frame has already moved the tick on by 16, so that is taken off again; the reload time lies
    // 1000 after the update that started the load.
    EXPECT_EQ(loading.reloadTime, s_uNow - 16 + 1000);
    EXPECT_EQ(Dtm().GetTextureSlot(iId), -1);

    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    EXPECT_EQ(Dtm().GetLoadingSlot(iId), -1);
    const DtmSlot& ready = SlotOf(iId);
    EXPECT_EQ(ready.state, DtmSlotState::Ready);
    EXPECT_EQ(m_pRegistry->GetD3DTexture(iId), ready.texture);
    EXPECT_EQ(Dtm().GetSlotRect(iId), (std::array<float, 4>{0, 0, 1, 1}));
    // The slot is half as wide as the 512 file, so it starts at the file's second level.
    ExpectSlotLevels(ready, 1);
    EXPECT_FLOAT_EQ(ready.priority, 100.0f);
    Frame({{iId, 100.0f}});
    // Comparing addresses shows that the texture kept the very same slot and did not move to an
    // equal one.
    EXPECT_EQ(&SlotOf(iId), &ready) << "served by its own slot";
}

TEST_F(DtmTest, TexturesThatCannotStreamNeverKeepASlot)
{
    Pool({{256, {1, 1}}});
    // Three reasons to get nothing: the DXT3 file finds no slot of its format, the 256 x 128 file
    // is refused by the reader, and the small one needs 10 * 1.7 = 17 texels, which halves 256 to
    // 32, under the minimum of 256.
    const int32_t iDxt3 = Texture("three.dds", {D3DFMT_DXT3, 256, 256, 9});
    const int32_t iWide = Texture("wide.dds", {D3DFMT_DXT1, 256, 128, 9});
    const int32_t iSmall = Texture("small.dds", {D3DFMT_DXT5, 256, 256, 9});
    for (int i = 0; i < 6; ++i) {
        Frame({{iDxt3, 1000.0f}, {iWide, 1000.0f}, {iSmall, 10.0f}});
        EXPECT_EQ(Dtm().GetTextureSlot(iDxt3), -1);
        EXPECT_EQ(Dtm().GetLoadingSlot(iDxt3), -1) << "no slot has its format";
        EXPECT_EQ(Dtm().GetTextureSlot(iWide), -1) << "the reader refuses what is not square";
        EXPECT_EQ(Dtm().GetTextureSlot(iSmall), -1);
        EXPECT_EQ(Dtm().GetLoadingSlot(iSmall), -1) << "a desired size below the minimum is not asked for";
    }
    // The wide texture may hold a slot for a moment while its read is tried, so the loop above
    // checks only that it is never ready. What matters at the end is that the failed read left no
    // slot tied to it.
    for (const DtmSlot& slot : Dtm().GetSlots()) EXPECT_NE(slot.textureId, iWide) << "each attempt resets the slot";
}

TEST_F(DtmTest, AnUnseenTexturesSlotGoesToTheNextOnceItsPriorityHasDecayed)
{
    struct Case {
        const char* szWhat;
        uint32_t uWait;
    };
    // Within the reload delay the unseen slot is freed and taken as cached
    // data; past it, it stays ready and is taken as a slot content with less.
    for (const Case c : {Case{"freed while fresh", 0}, Case{"ready past its reload time", 2000}}) {
        // Both cases rebuild the pool, so the second starts with an empty slot although the
        // textures are registered already.
        Pool({{256, {1, 0}}});
        const int32_t iFirst = Texture("first.dds"), iNext = Texture("next.dds");
        ASSERT_TRUE(FramesUntilReady(iFirst, {{iFirst, 100.0f}})) << c.szWhat;
        const int32_t iSlot = Dtm().GetTextureSlot(iFirst);
        // The slot's reload time lies 1000 after its load began, so 2000 puts the tick well past
        // it and 0 leaves it within.
        s_uNow += c.uWait;
        Frame({{iNext, 100.0f}});
        EXPECT_EQ(Dtm().GetLoadingSlot(iNext), -1) << c.szWhat << ": the first still wants its slot";
        // Starts at 1 because the frame above already let the first texture's priority decay once.
        // It is 77.4 after five frames and still wants 256; after six it is 73.5 and wants 128.
        int iFrames = 1;
        while (Dtm().GetLoadingSlot(iNext) < 0 && iFrames < 20) {
            Frame({{iNext, 100.0f}});
            ++iFrames;
        }
        // 100 * 0.95^6 is the first below what a 256 slot needs (256 / 3.4).
        EXPECT_EQ(iFrames, 6) << c.szWhat;
        // The pool has a single slot, so the next texture can only get the first one's, and the
        // first must lose its claim in the same frame.
        EXPECT_EQ(Dtm().GetLoadingSlot(iNext), iSlot) << c.szWhat;
        EXPECT_EQ(Dtm().GetTextureSlot(iFirst), -1) << c.szWhat;
        ASSERT_TRUE(FramesUntilReady(iNext, {{iNext, 100.0f}})) << c.szWhat;
    }
}

TEST_F(DtmTest, ACachedSlotServesItsTextureAgainWithoutAReadOrGoesToANewTexture)
{
    Pool({{256, {2, 0}}});
    const int32_t a = Texture("a.dds"), b = Texture("b.dds"), c = Texture("c.dds");
    ASSERT_TRUE(FramesUntilReady(a, {{a, 100.0f}}));
    ASSERT_TRUE(FramesUntilReady(b, {{b, 100.0f}}));
    const int32_t iSlotA = Dtm().GetTextureSlot(a), iSlotB = Dtm().GetTextureSlot(b);
    // Unseen while fresh, both slots are freed and keep their data.
    for (int i = 0; i < 8; ++i) Frame();
    // Eight frames bring 100 down to about 66, below the 75.3 a 256 slot needs, and take 128
    // ticks, well within the reload delay. The texture no longer has a slot, but the slot still
    // names the texture, and that link is what lets its data be used again.
    EXPECT_EQ(Dtm().GetTextureSlot(a), -1);
    EXPECT_EQ(Dtm().GetSlots().at(size_t(iSlotA)).textureId, a);

    // The data is still in the slot, so the texture is ready within one frame, where a new load
    // would first show up as a loading slot. No request is open afterwards.
    Frame({{b, 100.0f}});
    EXPECT_EQ(Dtm().GetTextureSlot(b), iSlotB) << "ready again in the same frame";
    EXPECT_EQ(m_pRegistry->GetLowLevel().GetDDSReader().GetOpenRequestCount(), 0u);

    // b uses its slot this frame, so c takes the one that caches a. The slot names c as soon as
    // the load starts, so a can no longer be served from it and would have to be read again.
    Frame({{b, 100.0f}, {c, 100.0f}});
    EXPECT_EQ(Dtm().GetLoadingSlot(c), iSlotA) << "a's data was the only cached slot";
    EXPECT_EQ(Dtm().GetSlots().at(size_t(iSlotA)).textureId, c);
}

TEST_F(DtmTest, AReleaseWaitsForTheLoadAndSparesATextureAskedForThatFrame)
{
    Pool({{256, {1, 0}}});
    const int32_t iId = Texture("a.dds");
    Frame({{iId, 100.0f}});
    ASSERT_GE(Dtm().GetLoadingSlot(iId), 0);
    // Unloading only queues the release; the manager's frame update serves it. While the read is
    // under way the slot must stay tied to the texture, so the request waits in the queue.
    m_pRegistry->UnloadTexture(iId);
    Frame();
    EXPECT_EQ(Dtm().GetReleaseQueueLength(), 1u) << "unseen, but still loading";
    EXPECT_GE(Dtm().GetLoadingSlot(iId), 0);
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    const int32_t iSlot = Dtm().GetTextureSlot(iId);
    // The texture was asked for in the frame that served the release, so it keeps its slot, and
    // the request is used up instead of being held for later.
    EXPECT_EQ(Dtm().GetReleaseQueueLength(), 0u) << "the load ended, so the release was served";

    m_pRegistry->UnloadTexture(iId);
    Frame({{iId, 100.0f}});
    EXPECT_EQ(Dtm().GetTextureSlot(iId), iSlot) << "asked for again";
    // Nobody asks for the texture this time. Unlike decay, which keeps the data cached, a release
    // clears the slot's texture id, so the texture has to be read again if it comes back.
    m_pRegistry->UnloadTexture(iId);
    Frame();
    EXPECT_EQ(Dtm().GetTextureSlot(iId), -1);
    EXPECT_EQ(Dtm().GetSlots().at(size_t(iSlot)).textureId, -1) << "its data is forgotten";
}

TEST_F(DtmTest, DeviceLossDropsTheSlotsAndTheResetReloadsThem)
{
    Pool({{128, {1, 0}}, {256, {1, 0}}});
    const int32_t iId = Texture("a.dds");
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    const int32_t iSlot = Dtm().GetTextureSlot(iId);
    // The slots stay in the list and remember their textures, but give up the device objects. The
    // lists by size are emptied as well, so no slot without a texture can be chosen until the
    // reset.
    Dtm().OnDeviceLost();
    EXPECT_EQ(Dtm().GetTextureSlot(iId), -1);
    EXPECT_TRUE(Dtm().GetSlotsBySize().empty());
    for (const DtmSlot& slot : Dtm().GetSlots()) EXPECT_EQ(slot.texture, nullptr);

    // The 256 slot comes first and reuses the reader's staging texture; the 128 one fails.
    m_pD3D->Config().uFailCreationAt = 2;
    ASSERT_TRUE(Dtm().OnDeviceReset(2));
    // The size keeps its entry, with an empty list, so walking the sizes still works and the slot
    // with no texture behind it is not handed out.
    EXPECT_EQ(Dtm().GetSlotsBySize().at(128), std::vector<int32_t>{}) << "the slot not made again is never chosen";
    EXPECT_EQ(Dtm().GetSlotsBySize().at(256), std::vector<int32_t>{iSlot});
    EXPECT_EQ(Dtm().GetLoadingSlot(iId), iSlot) << "its texture streams in again";
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    // Nothing is skipped: the 256 file fills the 256 slot from its top level, which shows that the
    // contents were read again and not just the texture made.
    ExpectSlotLevels(SlotOf(iId), 0);
}

TEST_F(DtmTest, SwitchingTheManagerOffServesManagedEntriesAsTheirOwnTextures)
{
    Pool({{256, {1, 0}}});
    const int32_t iId = Texture("a.dds");
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    // Switching off releases the slots' textures. From then on the registry answers with the
    // texture of the entry itself, which exists even though the texture was streamed before.
    m_pRegistry->EnableDtm(false);
    EXPECT_FALSE(m_pRegistry->IsDtmEnabled());
    EXPECT_EQ(Dtm().GetTextureSlot(iId), -1);
    EXPECT_EQ(Dtm().GetSlots().at(0).texture, nullptr);
    IDirect3DBaseTexture9* pOwn = m_pRegistry->GetD3DTexture(iId);
    EXPECT_EQ(pOwn, m_pRegistry->GetLowLevel().GetEntry(iId).texture);
    EXPECT_NE(pOwn, nullptr);
    // A device reset while off makes the slots; switching on makes them again, the first ones given up.
    Dtm().OnDeviceLost();
    // The reset makes slots although the manager is off. Switching on makes them once more and has
    // to release these first, or the leak check in TearDown would find them.
    ASSERT_TRUE(Dtm().OnDeviceReset(2));
    m_pRegistry->EnableDtm(true);
    ASSERT_EQ(Dtm().GetSlots().size(), 1u);
    EXPECT_EQ(Dtm().GetSlotsBySize().at(256), std::vector<int32_t>{0});
    ASSERT_NE(Dtm().GetSlots().at(0).texture, nullptr);
    // Switching off had flushed the slot, so it remembers no texture and the reset starts no load.
    // The texture gets a slot again by being asked for.
    EXPECT_EQ(Dtm().GetSlots().at(0).state, DtmSlotState::Free) << "a flushed slot holds nothing to reload";
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
}

// A fallback atlas of one texture and rectangle for every id.
class OneFallback : public IDtmFallbacks {
public:
    // Takes no reference: the texture belongs to the test and has to outlive its use by the
    // manager.
    explicit OneFallback(IDirect3DBaseTexture9* pTexture) : m_pTexture(pTexture) {}
    IDirect3DBaseTexture9* GetAtlasTexture(int32_t) override { return m_pTexture; }
    const std::array<float, 4>& GetRemap(int32_t) const override { return m_rect; }

private:
    IDirect3DBaseTexture9* m_pTexture;
    // Differs from a slot's rectangle of 0, 0, 1, 1 in every value, so one element is enough to
    // tell which of the two was answered.
    std::array<float, 4> m_rect = {0.5f, 0.25f, 0.125f, 0.125f};
};

TEST_F(DtmTest, TheSwitchesTakeTheirTurnBeforeTheSlot)
{
    Pool({{256, {1, 0}}});
    MakeFile("Common/ui/system/error.dds", [] {
        const std::vector<uint8_t> bytes = DDSTest::FileBytes({D3DFMT_DXT1, 4, 4, 1});
        return std::string(bytes.begin(), bytes.end());
    }());
    MakeFile("common/ui/system/white.dds", [] {
        const std::vector<uint8_t> bytes = DDSTest::FileBytes({D3DFMT_DXT1, 8, 8, 1});
        return std::string(bytes.begin(), bytes.end());
    }());
    IDirect3DTexture9* pAtlas = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pAtlas, nullptr), D3D_OK);
    OneFallback fallbacks(pAtlas);
    Dtm().SetFallbacks(&fallbacks);
    const int32_t iId = Texture("a.dds");
    EXPECT_EQ(Dtm().GetSlotTexture(iId), pAtlas) << "no slot yet";
    EXPECT_EQ(Dtm().GetSlotRect(iId)[0], 0.5f);
    ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
    IDirect3DBaseTexture9* pSlot = SlotOf(iId).texture;
    EXPECT_EQ(Dtm().GetSlotTexture(iId), pSlot);

    // The switches are turned on one after the other and none is turned off again, so each step
    // shows which one wins: debug textures over the slot, fallbacks only over debug textures, and
    // the error texture over them all.
    Dtm().SetDebugTextures(true);
    IDirect3DBaseTexture9* pWhite = Dtm().GetSlotTexture(iId);
    EXPECT_NE(pWhite, pSlot);
    EXPECT_NE(pWhite, nullptr);
    Dtm().SetFallbacksOnly(true);
    EXPECT_EQ(Dtm().GetSlotTexture(iId), pAtlas);
    EXPECT_EQ(Dtm().GetSlotRect(iId)[1], 0.25f);
    const float fPriority = SlotOf(iId).priority;
    // A running update would have raised the slot's priority to 500.
    Frame({{iId, 500.0f}});
    EXPECT_EQ(SlotOf(iId).priority, fPriority) << "the frame does nothing";
    Dtm().SetErrorTexture(true);
    IDirect3DBaseTexture9* pError = Dtm().GetSlotTexture(iId);
    EXPECT_NE(pError, nullptr);
    EXPECT_NE(pError, pWhite);
    EXPECT_NE(pError, pAtlas);
    // The registry lives until TearDown, longer than this local object, so the manager must let go
    // of it first. The test then drops its own atlas reference, which the leak check would
    // otherwise report.
    Dtm().SetFallbacks(nullptr);
    pAtlas->Release();
}

TEST_F(DtmTest, FlushEmptiesEverySlotAndForgetsWhoHeldWhat)
{
    Pool({{256, {1, 1}}});
    const int32_t a = Texture("a.dds"), b = Texture("b.dds", {D3DFMT_DXT5, 256, 256, 9});
    ASSERT_TRUE(FramesUntilReady(a, {{a, 100.0f}}));
    // One slot of each format gives both states at once: a is ready in the DXT1 slot while b is
    // still loading in the DXT5 one.
    Frame({{a, 100.0f}, {b, 100.0f}});
    ASSERT_GE(Dtm().GetLoadingSlot(b), 0);
    // A release waits for a running load, but a flush does not: it cancels the read and frees the
    // slot at once, so no late data can arrive in a slot that has changed hands.
    Dtm().Flush();
    EXPECT_EQ(Dtm().GetTextureSlot(a), -1);
    EXPECT_EQ(Dtm().GetLoadingSlot(b), -1);
    EXPECT_EQ(m_pRegistry->GetLowLevel().GetDDSReader().GetOpenRequestCount(), 0u) << "the read was cancelled";
    for (const DtmSlot& slot : Dtm().GetSlots()) {
        EXPECT_EQ(slot.state, DtmSlotState::Free);
        EXPECT_EQ(slot.textureId, -1);
    }
}

TEST_F(DtmTest, TheSlotViewLaysCellsOutInRowsAndColoursThemByState)
{
    Pool({{256, {4, 0}}});
    const int32_t a = Texture("a.dds"), b = Texture("b.dds", {D3DFMT_DXT1, 512, 512, 10}), c = Texture("c.dds");
    // b needs 1000 * 1.7 = 1700, so it wants its full 512 but has to make do with a 256 slot.
    ASSERT_TRUE(FramesUntilReady(a, {{a, 100.0f}, {b, 1000.0f}}));
    Frame({{a, 100.0f}, {b, 1000.0f}, {c, 100.0f}});
    // a fits its slot, b wants more than 256 and c is loading.
    struct Case {
        int32_t iWidth, iHeight;
        std::vector<std::pair<int32_t, int32_t>> corners;
        int32_t iEdge;
    };
    // A cell is its edge plus 8 wide and plus 22 high. At 200 x 100 four columns of 50 leave an
    // edge of 42 in one row. At 100 x 200 two columns do, and the second row starts at 4 + 64 =
    // 68. At 400 x 40 the height decides: 40 - 22 = 18. An area of 30 x 30 gives no cells.
    const Case cases[] = {
        {200, 100, {{4, 4}, {54, 4}, {104, 4}, {154, 4}}, 42},
        {100, 200, {{4, 4}, {54, 4}, {4, 68}, {54, 68}}, 42},
        {400, 40, {{4, 4}, {30, 4}, {56, 4}, {82, 4}}, 18},
        {30, 30, {}, 0},
    };
    for (const Case& k : cases) {
        const std::vector<DtmSlotCell> cells = LayoutDtmSlots(Dtm(), 0, 0, k.iWidth, k.iHeight, 256);
        std::vector<std::pair<int32_t, int32_t>> corners;
        for (const DtmSlotCell& cell : cells) {
            corners.emplace_back(cell.iX, cell.iY);
            EXPECT_EQ(cell.iEdge, k.iEdge) << k.iWidth << " x " << k.iHeight;
        }
        EXPECT_EQ(corners, k.corners) << k.iWidth << " x " << k.iHeight;
    }
    // The corners move with the origin: 10 plus the margin of 4 is 14.
    const std::vector<DtmSlotCell> cells = LayoutDtmSlots(Dtm(), 10, 20, 200, 100, 256);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].iX, 14);
    // The cells are looked up by texture id because their order does not matter here. Exactly one
    // slot is free, so the key -1 is unique. The pointers are into cells, which must stay
    // unchanged while they are used.
    std::map<std::string, const DtmSlotCell*> byId;
    for (const DtmSlotCell& cell : cells) byId[cell.strTextureId] = &cell;
    const DtmSlotCell& cellA = *byId.at(std::to_string(a));
    EXPECT_EQ(cellA.uFill, 0xFF000000u);
    EXPECT_EQ(cellA.pTexture, SlotOf(a).texture);
    EXPECT_EQ(cellA.strPriority, "100.0");
    EXPECT_EQ(cellA.uPriorityColour, 0xFFFFFF3Fu);
    EXPECT_EQ(byId.at(std::to_string(b))->uPriorityColour, 0xFFFF3F3Fu);
    // A slot being loaded gets its own fill and no texture, so data that is not complete is not
    // drawn. The priority colour is a separate sign: it tells a, which fits, from b, which wants
    // more.
    EXPECT_EQ(byId.at(std::to_string(c))->uFill, 0xFFFF0000u);
    EXPECT_EQ(byId.at(std::to_string(c))->pTexture, nullptr);
    EXPECT_EQ(byId.at("-1")->uPriorityColour, 0xFFFFFFFFu);
    // The layout covers one slot size; the pool has no slot of 128, so there is nothing to lay
    // out.
    EXPECT_TRUE(LayoutDtmSlots(Dtm(), 0, 0, 200, 100, 128).empty());
}

TEST_F(DtmTest, TheRegistrysFrameStepForgetsLastFramesPrioritiesWhileTheManagerIsOn)
{
    const int32_t iId = Texture("a.dds");
    m_pRegistry->SetTexturePriority(iId, 40.0f);
    m_pRegistry->SetTexturePriority(iId, 30.0f);
    EXPECT_EQ(Dtm().GetRequestedPriority(iId), 40.0f) << "the larger is kept";
    m_pRegistry->FrameStep();
    // -1 stands for a texture nobody asked for. Without this step the larger value would win for
    // good, and a priority could never sink.
    EXPECT_EQ(Dtm().GetRequestedPriority(iId), -1.0f);

    m_pRegistry->EnableDtm(false);
    m_pRegistry->SetTexturePriority(iId, 40.0f);
    m_pRegistry->FrameStep();
    EXPECT_EQ(Dtm().GetRequestedPriority(iId), 40.0f) << "off, the step leaves the manager alone";
}

// Managed textures over the fallback atlases of a temporary folder.
class DtmFallbackTest : public DtmTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the files need its temporary folder. The error texture is
        // written for the textures that have no usable fallback.
        DtmTest::SetUp();
        MakeDDSFile("Common/ui/system/error.dds", {D3DFMT_DXT1, 4, 4, 1});
        for (const char* szAtlas : {"Textures/Fallback/fallback.dds", "Textures/Fallback/other.dds",
                                    "Textures/Fallback/Terrain/terrain.dds"})
            MakeDDSFile(szAtlas, {D3DFMT_DXT1, 16, 16, 1});
    }

    // An index of (name, atlas, remap) entries in the folder.
    static void Index(const std::string& strFolder, const std::vector<std::array<const char*, 3>>& textures)
    {
        // The folder must end in a slash, as the file name is added directly. The remap is two
        // pairs parted by a semicolon, so "0.5,0.25;0.25,0.25" becomes those four floats in the
        // same order. A second call replaces the index, which the reload tests use.
        std::string strXml = "<?xml version=\"1.0\"?>\n<atlases>\n";
        for (const auto& [szName, szAtlas, szRemap] : textures)
            strXml += std::string("<texture name=\"") + szName + "\"><low atlas=\"" + szAtlas + "\" remap=\"" +
                      szRemap + "\"/></texture>\n";
        MakeFile(strFolder + "index.xml", strXml + "</atlases>\n");
    }

    TextureEntry& Entry(int32_t iId) { return m_pRegistry->GetLowLevel().GetEntry(iId); }
    // Looks the atlas up by its full path without adding it, so it has to be registered by then,
    // as it is once the fallback index has been read.
    IDirect3DBaseTexture9* AtlasTexture(const char* szFile)
    {
        return m_pRegistry->GetLowLevel().GetStandaloneTexture(m_pRegistry->GetLowLevel().FindTexture(szFile));
    }
};

TEST_F(DtmFallbackTest, AManagedTextureDrawsFromItsFallbackUntilASlotServesIt)
{
    for (const char* szName : {"a.dds", "t.dds", "lone.dds"}) MakeDDSFile(szName);
    Index("Textures/Fallback/", {{"a.dds", "fallback.dds", "0,0;0.5,0.5"}});
    // Atlas names in an index count from its own folder, so terrain.dds here is the file under
    // Terrain.
    Index("Textures/Fallback/Terrain/", {{"t.dds", "terrain.dds", "0.5,0.25;0.25,0.25"}});
    m_pRegistry->LoadTextureSetAtlases();
    // Asking for no texture gives the error texture, which is also what a managed texture with no
    // entry in an index draws until it has a slot.
    IDirect3DBaseTexture9* pError = m_pRegistry->GetD3DTexture(kNoTexture);
    ASSERT_NE(pError, nullptr);
    struct Case {
        const char* szName;
        const char* szAtlas;
        TextureRemap remap;
    };
    const Case cases[] = {
        {"a.dds", "Textures/Fallback/fallback.dds", {0.0f, 0.0f, 0.5f, 0.5f}},
        {"t.dds", "Textures/Fallback/Terrain/terrain.dds", {0.5f, 0.25f, 0.25f, 0.25f}},
        {"lone.dds", nullptr, kWholeTexture},
    };
    Pool({{256, {3, 0}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const int32_t iId = m_pRegistry->FindOrAddTexture(c.szName, TextureKind::Dynamic);
        ASSERT_TRUE(Entry(iId).dtm);
        EXPECT_EQ(m_pRegistry->GetD3DTexture(iId), c.szAtlas ? AtlasTexture(c.szAtlas) : pError);
        EXPECT_NE(m_pRegistry->GetD3DTexture(iId), nullptr);
        EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), c.remap);

        ASSERT_TRUE(FramesUntilReady(iId, {{iId, 100.0f}}));
        EXPECT_EQ(m_pRegistry->GetD3DTexture(iId), SlotOf(iId).texture);
        // Texture and remap have to change together: an atlas holds the picture in one part, a
        // slot holds it whole. An atlas remap used on a slot would draw only a corner of it.
        EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), kWholeTexture);
        Dtm().SetFallbacksOnly(true);
        EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), c.remap) << "the manager's switch holds";
        Dtm().SetFallbacksOnly(false);

        // The manager is switched on again at the end of the case, so the next texture starts
        // under the same conditions.
        m_pRegistry->EnableDtm(false);
        EXPECT_EQ(m_pRegistry->GetD3DTexture(iId), Entry(iId).texture) << "off, its own texture";
        EXPECT_NE(Entry(iId).texture, nullptr);
        EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), kWholeTexture);
        m_pRegistry->EnableDtm(true);
    }
}

TEST_F(DtmFallbackTest, TheFallbacksAreReadWhileTheManagerIsOnAndAgainOnASetChange)
{
    MakeDDSFile("a.dds");
    Index("Textures/Fallback/", {{"a.dds", "fallback.dds", "0,0;0.5,0.5"}});
    m_pRegistry->EnableDtm(false);
    m_pRegistry->LoadTextureSetAtlases();
    // Reading an index registers the textures it names, so a name that cannot be found shows that
    // the index was not read.
    EXPECT_EQ(m_pRegistry->GetLowLevel().FindTexture("a.dds"), kNoTexture) << "off, nothing is read";

    m_pRegistry->EnableDtm(true);
    const int32_t iId = m_pRegistry->FindOrAddTexture("a.dds", TextureKind::Dynamic);
    EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), (TextureRemap{0.0f, 0.0f, 0.5f, 0.5f})) << "read once switched on";
    // The new rectangle differs from the one read before, so a second read would show in the
    // answer. Switching off and on must keep the first.
    Index("Textures/Fallback/", {{"a.dds", "fallback.dds", "0.25,0.25;0.5,0.5"}});
    m_pRegistry->EnableDtm(false);
    m_pRegistry->EnableDtm(true);
    EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), (TextureRemap{0.0f, 0.0f, 0.5f, 0.5f})) << "not again";

    Index("Textures/Fallback/", {{"a.dds", "other.dds", "0.5,0.5;0.5,0.5"}});
    m_pRegistry->ReloadIfTextureSetChanged();
    EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), (TextureRemap{0.0f, 0.0f, 0.5f, 0.5f})) << "no change, no reload";
    // Touch marks the set as changed while its value stays the same. The id handed out earlier
    // stays valid over the reload, and both its rectangle and its atlas are the new ones.
    g_varTextureSet.Touch();
    m_pRegistry->ReloadIfTextureSetChanged();
    EXPECT_EQ(m_pRegistry->GetTextureRemap(iId), (TextureRemap{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(m_pRegistry->GetD3DTexture(iId), AtlasTexture("Textures/Fallback/other.dds"));
}

TEST_F(DtmFallbackTest, ManagedTexturesSharingAFallbackRectangleShareAnId)
{
    for (const char* szName : {"a.dds", "b.dds", "c.dds", "d.dds", "e.dds", "f.dds", "g.dds", "h.dds"})
        MakeDDSFile(szName);
    // Two managed textures merge if they use the same part of the same loaded atlas, as a and b
    // do. c differs in the rectangle and d in the atlas. e and f share the whole atlas, and g and
    // h name an atlas that does not exist; neither pair merges.
    Index("Textures/Fallback/", {
                                    {"a.dds", "fallback.dds", "0,0;0.5,0.5"},
                                    {"b.dds", "fallback.dds", "0,0;0.5,0.5"},
                                    {"c.dds", "fallback.dds", "0.5,0;0.5,0.5"},
                                    {"d.dds", "other.dds", "0,0;0.5,0.5"},
                                    {"e.dds", "fallback.dds", "0,0;1,1"},
                                    {"f.dds", "fallback.dds", "0,0;1,1"},
                                    {"g.dds", "nowhere.dds", "0,0;0.5,0.5"},
                                    {"h.dds", "nowhere.dds", "0,0;0.5,0.5"},
                                });
    m_pRegistry->LoadTextureSetAtlases();
    const struct {
        const char* szName;
        const char* szAnswer;
    } cases[] = {
        {"a.dds", "a.dds"},
        {"b.dds", "a.dds"},
        {"c.dds", "c.dds"},
        {"d.dds", "d.dds"},
        {"e.dds", "e.dds"},
        {"f.dds", "f.dds"},
        {"g.dds", "g.dds"},
        {"h.dds", "h.dds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const int32_t iAnswer = m_pRegistry->GetLowLevel().FindTexture(c.szAnswer);
        EXPECT_EQ(m_pRegistry->FindOrAddTexture(c.szName, TextureKind::Dynamic), iAnswer);
        // The second call meets the stored result of the first and must give the same id, and so
        // must the lookup of an existing texture.
        EXPECT_EQ(m_pRegistry->FindOrAddTexture(c.szName, TextureKind::Dynamic), iAnswer) << "kept";
        EXPECT_EQ(m_pRegistry->FindOrAddExistingTexture(c.szName, TextureKind::Dynamic), iAnswer);
    }
    // b has its alias by now, but asking for it as a standalone texture must not lead to a.
    const int32_t iStandalone = m_pRegistry->FindOrAddTexture("b.dds", TextureKind::Standalone);
    EXPECT_NE(iStandalone, m_pRegistry->GetLowLevel().FindTexture("a.dds")) << "only managed textures merge";
}

TEST_F(DtmFallbackTest, TheAliasIsLookedForOnceTheManagerIsOn)
{
    for (const char* szName : {"a.dds", "b.dds"}) MakeDDSFile(szName);
    Index("Textures/Fallback/", {{"a.dds", "fallback.dds", "0,0;0.5,0.5"}, {"b.dds", "fallback.dds", "0,0;0.5,0.5"}});
    m_pRegistry->LoadTextureSetAtlases();
    const int32_t iA = m_pRegistry->GetLowLevel().FindTexture("a.dds"), iB = m_pRegistry->GetLowLevel().FindTexture("b.dds");
    m_pRegistry->EnableDtm(false);
    EXPECT_EQ(m_pRegistry->FindOrAddTexture("b.dds", TextureKind::Dynamic), iB);
    // The search for an alias runs once per entry. While the manager is off it is put off and not
    // marked as done; otherwise b would keep its own id after the manager is switched on.
    EXPECT_FALSE(Entry(iB).aliasChecked);
    m_pRegistry->EnableDtm(true);
    EXPECT_EQ(m_pRegistry->FindOrAddTexture("b.dds", TextureKind::Dynamic), iA);
    EXPECT_TRUE(Entry(iB).aliasChecked);
    m_pRegistry->EnableDtm(false);
    // The alias is stored in the entry, so it is followed whether the manager is on or off, and an
    // id does not change with the switch.
    EXPECT_EQ(m_pRegistry->FindOrAddTexture("b.dds", TextureKind::Dynamic), iA) << "an alias found stays";
}

} // namespace
