/*
 * Writes particle files into a temporary folder, loads them through the global file system and
 * checks the descriptions and live instances the manager makes of them. Loading goes step by step
 * until done; instances are then created by lower-case name and driven by a fake time source.
 * Manager, file system, clock and simulation switch are global, so the fixture sets them up for
 * each test and takes them down again. Reloading, deletion by the clock, warm-up and one run with
 * every behaviour follow.
 */
#include "GFX/Particles/parManager.h"

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parProgressiveLoad.h"
#include "tests/BAS/TempFolder.h"
#include "tests/GFX/Particles/ParticleFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

// Extra settings go inside the behaviour element after the standard ones, so a test can add a
// lifetime without rebuilding the rest.
std::string Emitter(const std::string& strTexture, float fRate = 8.0f, const std::string& strMore = "")
{
    return "<my:behavior my:type=\"emitter\"><my:bins my:value=\"a\"/><my:max-live-count my:value=\"100\"/>"
           "<my:parts-per-sec my:value=\"" +
           std::to_string(fRate) + "\"/><my:texture my:value=\"" + strTexture + "\"/>" + strMore +
           "</my:behavior>\n";
}

std::string System(const std::string& strBody)
{
    return "<my:particle-system xmlns:my=\"x\">\n" + strBody + "</my:particle-system>\n";
}

// Gives each test its own folder, file system and time. Tests write their files first and then
// call LoadAll, which brings the manager into being for them.
class Loader : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        // Time goes back to 0 before the source is installed, so the clock never sees the time a
        // previous test ended with.
        s_iFakeNow = 0;
        SetParticleTimeSource(FakeTime);
    }
    void TearDown() override
    {
        // Taken down in reverse order: the manager goes while the file system is still there, and
        // the folder goes last. The clock and tick constants are reset separately because they are
        // global too.
        DestroyParticleManager();
        ResetParticleClock();
        ResetTickConstants();
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }
    // The whole loading sequence, returning the number of steps.
    int LoadAll()
    {
        // The first step scans the folder and each further one loads a file, so the count returned
        // is one more than the number of particle files found.
        ParticleProgressiveLoad load;
        load.Begin();
        int iSteps = 0;
        while (!load.IsDone()) {
            load.Step();
            ++iSteps;
        }
        return iSteps;
    }
    // Names are looked up in lower case, with the folder but without the .par.xml ending. The
    // pointer belongs to the manager, and tests check it before use where the name might be
    // missing.
    RenderObj* Description(const char* szName) { return g_pParticleManager->GetDescription(BAS::StringKey(szName)); }
};

TEST_F(Loader, NoFolderFinishesAfterTheScan)
{
    // Even without a folder the scan takes its one step, then finds nothing and ends the loading.
    EXPECT_EQ(LoadAll(), 1);
    EXPECT_TRUE(g_pParticleManager->GetDescriptions().empty());
}

TEST_F(Loader, NamesAreLowerCasePathsAndTheLaterOfACollisionWins)
{
    MakeFile("Particles/Fire/Torch.par.xml", System(Emitter("torch.dds")));
    MakeFile("Particles/Smoke.par.xml", System(Emitter("upper.dds")));
    MakeFile("Particles/smoke.par.xml", System(Emitter("lower.dds")));
    MakeFile("Particles/readme.txt", "");
    // One scan and three particle files make four steps; readme.txt is not counted. This needs a
    // file system that keeps Smoke and smoke as two separate files.
    EXPECT_EQ(LoadAll(), 4);
    ASSERT_TRUE(Description("particles/fire/torch"));
    ASSERT_TRUE(Description("particles/smoke"));
    // Both spellings reduce to the same name, so there is one description for the two, and its
    // texture tells which file won.
    EXPECT_EQ(Description("particles/smoke")->GetBehavior(0)->GetRenderDesc()->m_strTexture, "lower.dds");
    EXPECT_EQ(g_pParticleManager->GetDescriptions().size(), 2u);
}

TEST_F(Loader, MalformedFilesKeepTheBehavioursBeforeTheError)
{
    struct Case {
        const char* szName;
        std::string strBody;
        int32_t iKept;
    };
    // 81 emitters are more than kMaxBehaviors allows; those beyond the limit are dropped and the
    // earlier ones stay.
    std::string strTooMany;
    for (int i = 0; i < 81; ++i)
        strTooMany += Emitter("t.dds");
    // An error ends the reading of that file: the emitter with b.dds after it is lost, the one
    // before it stays. In the nested case the unfinished outer behaviour is not kept either. A
    // setting outside any behaviour is no such error, so the emitter after it still loads.
    const Case cases[] = {
        {"unknown", Emitter("a.dds") + "<my:behavior my:type=\"displacer\"/>" + Emitter("b.dds"), 1},
        {"syntax", Emitter("a.dds") + "<my:pos my:x=\"1\"></my:behavior>" + Emitter("b.dds"), 1},
        {"nested", Emitter("a.dds") + "<my:behavior my:type=\"emitter\">" + Emitter("b.dds") + "</my:behavior>", 1},
        {"toomany", strTooMany, kMaxBehaviors},
        {"outside", "<my:pos my:x=\"1\"/>" + Emitter("a.dds"), 1},
    };
    for (const Case& c : cases)
        MakeFile(std::string("Particles/") + c.szName + ".par.xml", System(c.strBody));
    LoadAll();
    for (const Case& c : cases) {
        RenderObj* p = Description((std::string("particles/") + c.szName).c_str());
        ASSERT_TRUE(p) << c.szName;
        EXPECT_EQ(p->GetBehaviorCount(), c.iKept) << c.szName;
    }
    // A name that was never loaded gives null on creation, not an empty system, so callers have to
    // check.
    EXPECT_FALSE(g_pParticleManager->ParticleSystemExists(BAS::StringKey("particles/missing")));
    EXPECT_EQ(g_pParticleManager->CreateParticleSystem(BAS::StringKey("particles/missing")), nullptr);
}

TEST_F(Loader, ReloadInPlaceKeepsParticlesRebuildRemovesThemFailureKeepsAll)
{
    MakeFile("Particles/fx.par.xml", System(Emitter("a.dds", 8.0f)));
    LoadAll();
    RenderObj* pInstance = g_pParticleManager->CreateParticleSystem(BAS::StringKey("particles/fx"));
    ASSERT_TRUE(pInstance);
    // The particles are put in directly without simulating, so only a reload can change their
    // number.
    pInstance->GetParticles().resize(3);

    // Only the rate differs, so the live instance takes over the new settings and its three
    // particles carry on.
    MakeFile("Particles/fx.par.xml", System(Emitter("a.dds", 16.0f)));
    g_pParticleManager->ReloadAllParticleSystems();
    EXPECT_EQ(pInstance->GetState(), ssChangedInPlace);
    EXPECT_EQ(pInstance->GetParticleCount(), 3);
    EXPECT_EQ(static_cast<PlainEmitter*>(pInstance->GetBehavior(0))->GetEffectiveRate(), 16.0f);

    // A different texture cannot be taken over in place: the instance is rebuilt and its particles
    // are removed.
    MakeFile("Particles/fx.par.xml", System(Emitter("b.dds", 16.0f)));
    g_pParticleManager->ReloadAllParticleSystems();
    EXPECT_EQ(pInstance->GetState(), ssRebuilt);
    EXPECT_EQ(pInstance->GetParticleCount(), 0);

    pInstance->GetParticles().resize(2);
    // The emitter with c.dds is complete before the broken tag. A first load would keep it, but a
    // reload rejects the whole file, so the old b.dds and both particles remain.
    MakeFile("Particles/fx.par.xml", System(Emitter("c.dds") + "<broken"));
    g_pParticleManager->ReloadAllParticleSystems();
    EXPECT_EQ(Description("particles/fx")->GetBehaviorCount(), 1);
    EXPECT_EQ(pInstance->GetBehavior(0)->GetRenderDesc()->m_strTexture, "b.dds");
    EXPECT_EQ(pInstance->GetParticleCount(), 2);
}

TEST_F(Loader, ReleasedAndPlacedInstancesAreDeletedByTheClockAndEndStopsTheRest)
{
    MakeFile("Particles/fx.par.xml", System(Emitter("a.dds")));
    LoadAll();
    ManagerImpl& manager = *g_pParticleManager;
    // Three instances for three ways to end: one released by its owner, one still held, and one
    // placed without the caller having to release it.
    RenderObj* pReleased = manager.CreateParticleSystem(BAS::StringKey("particles/fx"));
    RenderObj* pOwned = manager.CreateParticleSystem(BAS::StringKey("particles/fx"));
    RenderObj* pPlaced = manager.PlaceParticleSystem(BAS::StringKey("particles/fx"), 1, 2, 3);
    ASSERT_TRUE(pPlaced);
    EXPECT_EQ(pPlaced->GetPlacedPosition().y, 2.0f);
    EXPECT_EQ(manager.GetLiveCount(), 3u);
    pReleased->Release();
    // Shutdown only ends the activity. The placed instance is deleted later, once the clock finds
    // it finished during simulation.
    pPlaced->Shutdown(false);
    // Simulation off: the clock still deletes what was released.
    s_iFakeNow = 10;
    ParticlesUpdate();
    EXPECT_EQ(manager.GetLiveCount(), 2u);
    g_varSimulateParticles.Set(1);
    // The steps of 190 and 200 ms are both longer than one tick of 125 ms, so each update lets at
    // least one tick pass.
    s_iFakeNow = 200;
    ParticlesUpdate();
    s_iFakeNow = 400;
    ParticlesUpdate();
    // The switch is global, so it is set back before the test goes on.
    g_varSimulateParticles.Set(0);
    EXPECT_EQ(manager.GetLiveCount(), 1u);
    // The held instance leaves the live list here but is not deleted, since its owner still has
    // the pointer. Its later Release and one more update end it.
    EmptyLiveParticleSystems();
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    // Its owner still holds the other one and releases it later.
    pOwned->Release();
    ParticlesUpdate();
}

// The rate is 0, so no particles come into it and only the times matter. The longest lifetime of
// 1.5 seconds sets the warm-up of 1500 ms, which is 12 ticks of 125 ms.
TEST_F(Loader, WarmUpPreRunsTheLongestLifetime)
{
    MakeFile("Particles/fx.par.xml",
             System(Emitter("a.dds", 0.0f, "<my:lifetime my:min=\"1,5\" my:max=\"1.5\"/>")));
    LoadAll();
    struct Case {
        int32_t iStartAgoMs;
        int32_t iExpectedAge;
    };
    // A start 2000 ms ago covers the whole warm-up, while 100 ms is less than a single tick and
    // leaves nothing to run ahead.
    for (const Case& c : {Case{2000, 12}, Case{100, 0}}) {
        RenderObj* p = g_pParticleManager->CreateParticleSystem(BAS::StringKey("particles/fx"));
        EXPECT_EQ(p->GetWarmUpMs(), 1500);
        s_iFakeNow = 10000;
        p->SetStartTime(10000 - c.iStartAgoMs);
        const int32_t iTick = g_pParticleManager->GetTickCounter();
        p->Simulate(iTick, 10000);
        EXPECT_EQ(p->GetAge(), 0);
        // The warm-up is used up by the first Simulate in both cases, so it cannot run a second
        // time.
        EXPECT_EQ(p->GetWarmUpMs(), 0);
        // After a pre-run the previous time is one tick before now, 10000 - 125 = 9875; otherwise
        // it is still 0. iExpectedAge serves here only to choose between the two.
        EXPECT_EQ(p->GetPrevTime(), c.iExpectedAge ? 10000 - 125 : 0) << c.iStartAgoMs;
    }
}

} // namespace

namespace {

// Every keyword once, each with a setting that makes it act.
std::string EveryBehavior()
{
    // The emitter row makes its particles global because wind acts on no others. Lifetimes from
    // 0.5 to 2 seconds let particles die as well as be born during the run. A new keyword needs a
    // row here and a higher count in the test below.
    const std::pair<const char*, const char*> rows[] = {
        {"displacer-circle", "<my:radius my:value=\"2\"/>"},
        {"displacer-circle-regular", "<my:radius-inner my:value=\"1\"/><my:segments my:value=\"3\"/>"},
        {"displacer-sphere", "<my:radius my:value=\"1\"/>"},
        {"displacer-line", "<my:pos2 my:x=\"0\" my:y=\"0\" my:z=\"2\"/>"},
        {"emanate", "<my:target-bins my:value=\"a\"/>"},
        {"displacer-terrain-birth", "<my:distance my:min=\"0\" my:max=\"1\"/>"},
        {"displacer-water-birth", ""},
        {"displacer-surface-birth", ""},
        {"displacer-terrain", "<my:distance my:min=\"1\" my:max=\"1\"/>"},
        {"displacer-water", ""},
        {"displacer-surface", ""},
        {"terrain-gradient-velocity", "<my:grad-speed-mul my:value=\"1\"/>"},
        {"emitter", "<my:max-live-count my:value=\"200\"/><my:parts-per-sec my:value=\"40\"/><my:global my:value=\"1\"/>"
                    "<my:lifetime my:min=\"0.5\" my:max=\"2\"/><my:tex-frames-x my:value=\"2\"/><my:texture my:value=\"t\"/>"},
        {"rename", "<my:lifetime my:value=\"0.5\"/><my:add-bins my:value=\"b\"/>"},
        {"gravity", "<my:direction my:x=\"0\" my:y=\"0\" my:z=\"-1\"/><my:acceleration my:value=\"5\"/>"
                    "<my:max-velocity my:value=\"9\"/>"},
        {"random-speed", "<my:velocity my:min=\"1\" my:max=\"2\"/>"},
        {"gravity-well", "<my:acceleration my:value=\"2\"/><my:max-velocity my:value=\"3\"/>"},
        {"friction", "<my:acceleration my:value=\"0.9\"/>"},
        {"tornado", "<my:direction my:x=\"0\" my:y=\"0\" my:z=\"1\"/><my:rpm my:value=\"30\"/>"},
        {"random-speed-spray", "<my:spray-angle my:value=\"30\"/><my:velocity my:min=\"1\" my:max=\"3\"/>"},
        {"wind", ""},
        {"face-movement", ""},
        {"face-point", "<my:center my:x=\"0\" my:y=\"0\" my:z=\"4\"/>"},
        {"face-terrain", ""},
        {"face-direction", "<my:direction my:x=\"1\" my:y=\"0\" my:z=\"0\"/>"},
        {"face-along-const-dir", ""},
        {"face-along-movement", ""},
        {"resize", "<my:start-size my:min=\"1\" my:max=\"2\"/><my:end-size my:value=\"3\"/>"},
        {"colorize", "<my:start-color-max my:r=\"255\" my:g=\"90\" my:b=\"9\"/><my:color-type my:value=\"1\"/>"},
        {"fade-in-out", "<my:fade-in-time my:value=\"0.25\"/><my:fade-in-alpha my:value=\"200\"/>"},
        {"rotate", "<my:start-rpm my:min=\"-5\" my:max=\"5\"/>"},
        {"texture-pick-frame", ""},
        {"texture-animation", "<my:texture-anim my:value=\"cycle\"/><my:texture-fps my:value=\"4\"/>"},
        {"colorize-hsb", "<my:start-color-max my:r=\"300\" my:g=\"100\" my:b=\"100\"/>"},
    };
    std::string strBody;
    // All rows share bins a and b, so the behaviours meet on the same particles, including those
    // that rename has given bin b.
    for (const auto& [szKeyword, szSettings] : rows)
        strBody += std::string("<my:behavior my:type=\"") + szKeyword + "\"><my:bins my:value=\"ab\"/>" + szSettings +
                   "</my:behavior>\n";
    return strBody;
}

TEST_F(Loader, EveryKeywordLoadsAndTicksTheSameFromOneSeed)
{
    MakeFile("Particles/all.par.xml", System(EveryBehavior()));
    LoadAll();
    RenderObj* pDescription = Description("particles/all");
    ASSERT_TRUE(pDescription);
    // 34 is also the size of the keyword table, so a keyword that failed to load would show up
    // here before any ticking.
    ASSERT_EQ(pDescription->GetBehaviorCount(), 34);
    auto run = [&] {
        // The seed is set before the copy is made, so every draw from then on repeats. A fresh
        // clone is needed for each run because ticking changes the instance.
        g_pParticleManager->GetRandom().Seed(5);
        std::unique_ptr<RenderObj> pInstance(pDescription->Clone());
        for (int32_t i = 0; i < 30; ++i)
            pInstance->Simulate(i, i * 125);
        std::vector<float> values;
        for (const Particle& p : pInstance->GetParticles()) {
            // A particle holds more than one state; the phase tells which one is current after the
            // last tick.
            const ParticleState& s = p.m_aState[pInstance->GetPhase()];
            for (float f : {s.m_vPos.x, s.m_vPos.y, s.m_vPos.z, s.m_vVel.z, s.m_vDir.x, s.m_fSize, s.m_fSpin,
                            static_cast<float>(s.m_uColor), static_cast<float>(p.m_nFrameX)})
                values.push_back(f);
        }
        return values;
    };
    // Values are compared exactly, without a tolerance. NaN never equals itself, so a single NaN
    // in the results would fail the comparison as well.
    const std::vector<float> first = run();
    // Guards against two empty runs passing as equal: with nine values per particle, more than 100
    // means at least 12 particles alive.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

} // namespace
