/*
 * Checks how an emitter turns its rate into whole births per tick, how detail, distance and the
 * live cap lower that number, and which start state a newborn particle gets. Most tests build the
 * emitter's settings as an XML fragment, parse it, and then either ask the emitter itself or run
 * it inside a system. The expected numbers rest on eight ticks a second, 125 ms each. The later
 * tests cover the clamping of settings, repeatable random draws, the value readers and the keyword
 * table.
 */
#include "GFX/Particles/parEmitter.h"

#include <numeric>

#include "BAS/Data/dtXMLParser.h"
#include "BAS/Files/blkMemBlock.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parRenderObj.h"
#include "tests/GFX/Particles/ParticleFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

// One lifetime text fills both min and max, so every particle of such an emitter lives equally
// long and the number alive follows directly from rate times lifetime.
std::string Emitter(float fRate, int32_t iMaxLive = 100, const char* szLifetime = "1")
{
    return Value("my:parts-per-sec", std::to_string(fRate)) + Value("my:max-live-count", std::to_string(iMaxLive)) +
           "<my:lifetime my:min=\"" + szLifetime + "\" my:max=\"" + szLifetime + "\"/>";
}

// Asks for consecutive ticks in rising order. iFirst lets a caller go on where the last call
// ended, for example ticks 8 to 15 for the second second.
std::vector<int32_t> Counts(PlainEmitter& emitter, int32_t iFirst, int32_t iTicks)
{
    std::vector<int32_t> counts;
    for (int32_t i = iFirst; i < iFirst + iTicks; ++i)
        counts.push_back(emitter.CountEmission(i));
    return counts;
}

// A view matrix moves the world against the camera, hence the minus sign: for a camera at x = 10
// the world origin ends up at -10, a distance of 10.
D3DXMATRIX CameraAt(float x)
{
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    view.m[3][0] = -x;
    return view;
}

using Emission = ParticleFixture;

// 10 per second is 1.25 per tick. The running total goes 1.25, 2.5, 3.75, 5, and each tick emits
// what its whole part gained: 1, 1, 1, 2.
TEST_F(Emission, WholeRateIsSpreadOverTheTicksOfASecond)
{
    auto p = Parsed(Emitter(10.0f));
    EXPECT_EQ(Counts(*p, 0, 8), (std::vector<int32_t>{1, 1, 1, 2, 1, 1, 1, 2}));
}

TEST_F(Emission, FractionAddsAParticleInEverySecondSecond)
{
    auto p = Parsed(Emitter(2.5f));
    std::vector<int32_t> seconds;
    for (int32_t s = 0; s < 4; ++s) {
        const std::vector<int32_t> counts = Counts(*p, s * 8, 8);
        if (s == 0) {
            // The first second gets 3 particles, 0.375 per tick. The total first passes a whole
            // number at the third tick (1.125), then at the sixth (2.25) and the eighth (3).
            EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 1, 0, 0, 1, 0, 1}));
        }
        seconds.push_back(std::accumulate(counts.begin(), counts.end(), 0));
    }
    // The half particle left over from 2.5 is paid out as a whole one every other second, so two
    // seconds together give 5.
    EXPECT_EQ(seconds, (std::vector<int32_t>{3, 2, 3, 2}));
}

// At 100 per second and 2 seconds of life 200 particles are alive. Detail 50 halves the rate.
// Detail 1 would leave 2 alive, so the floor of 12 applies: 12 / 2 s = 6 per second.
TEST_F(Emission, DetailThinsOnlyCrowdedEmittersAndNeverBelowTwelveAlive)
{
    struct Case {
        int32_t iDetail;
        float fRate;
    };
    for (const Case& c : {Case{50, 50.0f}, Case{1, 6.0f}, Case{100, 100.0f}}) {
        m_pManager->SetParticleDetail(c.iDetail);
        auto p = Parsed(Emitter(100.0f, 1000, "2"));
        EXPECT_EQ(p->GetEffectiveRate(), c.fRate) << c.iDetail;
    }
    // With 8 per second for one second only 8 are alive, already fewer than 12, so the detail
    // setting leaves the rate alone.
    m_pManager->SetParticleDetail(10);
    EXPECT_EQ(Parsed(Emitter(8.0f))->GetEffectiveRate(), 8.0f);
}

TEST_F(Emission, CapsStopAtTheMaxLiveCount)
{
    RenderObj system;
    // 80 per second is 10 per tick, twice the cap of 5, so the first Emit alone must already be
    // cut short.
    system.AddBehavior(Parsed(Emitter(80.0f, 5) + Value("my:bins", "a")));
    auto& emitter = static_cast<PlainEmitter&>(*system.GetBehavior(0));
    std::vector<Particle>& particles = system.GetParticles();
    emitter.Emit(particles, 0, 0);
    emitter.Emit(particles, 0, 1);
    EXPECT_EQ(emitter.GetLiveCount(), 5);
    EXPECT_EQ(particles.size(), 5u);
    // The emitter keeps its own live count and does not look at the list's size. Both have to be
    // lowered here; with pop_back alone the count would stay at 5 and nothing would be emitted.
    emitter.OnParticleDeath();
    particles.pop_back();
    emitter.Emit(particles, 0, 2);
    EXPECT_EQ(particles.size(), 5u);
}

// At distance 35 the factor is 0.5, and 40 per second becomes 20. The modifier decides whether the
// factor reaches the rate: with 0 the factor is still 0.5, but all 40 remain.
TEST_F(Emission, DistanceLowersTheRateBetweenTheLodDistances)
{
    struct Case {
        float fDistance;
        const char* szModifier;
        float fFactor;
        int32_t iWhole;
    };
    for (const Case& c : {Case{10, "1", 1.0f, 40}, Case{35, "1", 0.5f, 20}, Case{60, "1", 0.0f, 0},
                          Case{35, "0", 0.5f, 40}}) {
        auto p = Parsed(Emitter(40.0f) + Value("my:lod-modifier", c.szModifier));
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        p->SetTransform(world, CameraAt(c.fDistance));
        EXPECT_FLOAT_EQ(p->GetLodFactor(), c.fFactor) << c.fDistance;
        // The whole number per second is read only after a tick has been counted, so that it
        // reflects the distance just set.
        p->CountEmission(0);
        EXPECT_EQ(p->GetWholePerSecond(), c.iWhole) << c.fDistance;
    }
}

TEST_F(Emission, ParticlesAreBornWithTheDrawnSettings)
{
    RenderObj system;
    // Min equals max for alpha and size, so the drawn values are known in advance. At 8 per second
    // exactly one particle is born in the first tick.
    system.AddBehavior(Parsed(Emitter(8.0f) + Value("my:bins", "bc") + Value("my:global", "1") +
                              "<my:pos my:x=\"1\" my:y=\"2\" my:z=\"3\"/><my:alpha my:min=\"50\" my:max=\"50\"/>"
                              "<my:size my:min=\"2\" my:max=\"2\"/>"));
    auto pBirth = std::make_unique<Recorder>();
    pBirth->m_iCategory = bcBirth;
    pBirth->SetWindow(0, kNever, 0, 2);
    // The system takes ownership in the next step, so the raw pointer must be taken before the
    // move. It stays usable as long as the system keeps the behaviour.
    Recorder* pRecorder = pBirth.get();
    system.AddBehavior(std::move(pBirth));
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 10, 0, 0);
    system.SetTransform(world, CameraAt(0));
    system.Simulate(0, 0);
    ASSERT_EQ(system.GetParticleCount(), 1);
    const Particle& particle = system.GetParticles()[0];
    // Each bin letter is one bit counted from a: b is 2 and c is 4, together 6.
    EXPECT_EQ(particle.m_uBins, 6u);
    EXPECT_EQ(particle.m_nLifetime, 8);
    EXPECT_EQ(particle.m_bGlobal, 1);
    // The emitter's own x of 1 is added to the system's 10, as a global particle is stored in
    // world space.
    EXPECT_EQ(particle.m_aState[0].m_vPos.x, 11.0f);
    // Alpha 50 is 0x32 in the top byte, over plain white.
    EXPECT_EQ(particle.m_aState[0].m_uColor, 0x32FFFFFFu);
    EXPECT_EQ(particle.m_aState[0].m_fSize, 2.0f);
    EXPECT_EQ(particle.m_uBaseColor, 0x32FFFFFFu);
    EXPECT_EQ(pRecorder->m_iBorn, 1);
    // Moving the system later leaves a global particle where it was born.
    D3DXMatrixTranslation(&world, 50, 0, 0);
    system.SetTransform(world, CameraAt(0));
    system.Simulate(1, 125);
    EXPECT_EQ(system.GetParticles()[0].m_aState[1].m_vPos.x, 11.0f);
}

TEST_F(Emission, ActivityFollowsTheEmittersWindows)
{
    struct Case {
        const char* szWhat;
        std::string strWindow;
        int32_t iActivity;
    };
    const Case cases[] = {
        {"endless", "", saEndless},
        {"stops after the age", Value("my:time-stop", "3"), saActive},
        {"stopped", Value("my:time-stop", "1"), saFinished},
        {"repeating", Value("my:time-period", "2") + Value("my:time-stop", "-1"), saFinished},
    };
    for (const Case& c : cases) {
        RenderObj system;
        // A live cap of 0 keeps any particle from being born, so the activity depends on the time
        // window alone and not on survivors.
        system.AddBehavior(Parsed(Emitter(8.0f, 0) + c.strWindow));
        system.SetStartTick(0);
        // Tick 16 is an age of 2 seconds: a stop at 3 still lies ahead, a stop at 1 has passed.
        system.Simulate(16, 2000);
        EXPECT_EQ(system.GetActivity(), c.iActivity) << c.szWhat;
        // Shutdown ends even the endless emitter, which would otherwise never finish.
        system.Shutdown(false);
        EXPECT_EQ(system.GetActivity(), saFinished) << c.szWhat;
    }
}

TEST_F(Emission, SettingsAreClamped)
{
    auto p = Parsed(Value("my:draw-order", "15") + Value("my:tex-frames-x", "200") +
                    Value("my:tex-frames-y", "-4") + "<my:alpha my:min=\"300\" my:max=\"-1\"/>" +
                    Value("my:shader", "glow"));
    const EmitterRenderDesc& desc = *p->GetRenderDesc();
    EXPECT_EQ(desc.m_iDrawOrder, 10);
    EXPECT_EQ(desc.m_iFramesX, 127);
    EXPECT_EQ(desc.m_iFramesY, 1);
    // An unknown shader name falls back to plain blending.
    EXPECT_EQ(desc.m_uBlendMode, bmBlend);
    EXPECT_EQ(Parsed(Value("my:draw-order", "-3"))->GetRenderDesc()->m_iDrawOrder, 0);
    EXPECT_EQ(Parsed(Value("my:shader", "blend-and-add"))->GetRenderDesc()->m_uBlendMode, bmBlendAndAdd);
    // Without a lifetime element the maximum is 3 seconds; with one, its max attribute counts, 2.5
    // seconds giving 2500 ms.
    EXPECT_EQ(p->GetMaxLifetimeMs(), 3000);
    EXPECT_EQ(Parsed("<my:lifetime my:min=\"0\" my:max=\"2.5\"/>")->GetMaxLifetimeMs(), 2500);
}

TEST_F(Emission, TwoSeededRunsAreEqual)
{
    auto run = [](uint32_t uSeed) {
        // Random numbers come from the manager, so each run replaces it with a freshly seeded one.
        // That also makes the order in which the two compared runs are evaluated irrelevant.
        DestroyParticleManager();
        new ManagerImpl(uSeed);
        RenderObj system;
        system.AddBehavior(Parsed(Emitter(30.0f, 1000) + "<my:size my:min=\"0\" my:max=\"5\"/>"));
        for (int32_t i = 0; i < 20; ++i)
            system.Simulate(i, i * 125);
        std::vector<float> sizes;
        for (const Particle& p : system.GetParticles())
            sizes.push_back(p.m_aState[0].m_fSize);
        return sizes;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Readers through a behaviour that keeps what they read.
class ReaderProbe : public BehaviorOf<ReaderProbe> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "probe"; }
    void CopyFrom(const Behavior& source) override { CopyBaseFrom(source); }
    void Parse(BAS::IXmlElement* pElement) override
    {
        Behavior::Parse(pElement);
        ReadColour(pElement, "my:colour", m_uColour);
        ReadFloat(pElement, "my:f", m_fValue);
        ReadTicks(pElement, "my:t", m_iTicks);
    }
    // The start values differ from the results expected below, so a reader that left its field
    // untouched would be noticed.
    uint32_t m_uColour = 0;
    float m_fValue = -5;
    int32_t m_iTicks = 99;
};

TEST_F(Emission, ReadersTakeTheirKeysOnly)
{
    auto p = Parsed<ReaderProbe>(
        "<my:colour my:r=\"300\" my:g=\"1\"/><my:f my:value=\"0,75\"/><my:t my:value=\"-0.9\"/>"
        "<my:time-stop my:value=\"-1.0\"/><my:time-start my:value=\"2\"/><my:bins my:value=\"A c\ti\"/>");
    // Red 300 keeps only its low byte, 300 - 256 = 44 = 0x2C. The absent blue reads as 0, and
    // alpha is full.
    EXPECT_EQ(p->m_uColour, 0xFF2C0100u);
    // A decimal comma is read like a point.
    EXPECT_EQ(p->m_fValue, 0.75f);
    // Seconds become ticks with the fraction cut off toward zero: -0.9 x 8 = -7.2 gives -7.
    EXPECT_EQ(p->m_iTicks, -7);
    // A stop of -1 means no stop at all and is not turned into -8 ticks.
    EXPECT_EQ(p->GetTimeStop(), kNever);
    EXPECT_EQ(p->GetTimeStart(), 16);
    // Case, blanks and tabs do not matter: a, c and i are bits 0, 2 and 8, so 1 + 4 + 256 = 0x105.
    EXPECT_EQ(p->GetBins(), 0x105u);
    EXPECT_EQ(Parsed<ReaderProbe>(Value("my:bins", "jz"))->GetBins(), 0u);
    // An element without a value reads as 0 and does not keep the earlier -5.
    EXPECT_EQ(Parsed<ReaderProbe>("<my:f/><my:t my:value=\"1e30\"/>")->m_fValue, 0.0f);
    EXPECT_EQ(Parsed<ReaderProbe>("<my:t my:value=\"1e30\"/>")->m_iTicks, INT32_MAX);
    EXPECT_EQ(Parsed<ReaderProbe>("<my:t my:value=\"nan\"/>")->m_iTicks, 0);
}

TEST_F(Emission, KeywordTableHasThirtyFourRowsAndTheTemplateKeywordIsNotOne)
{
    EXPECT_EQ(GetBehaviorKeywords().size(), 34u);
    EXPECT_EQ(CreateBehaviorFromKeyword("emitter")->GetKeyword(), std::string("emitter"));
    EXPECT_THROW(CreateBehaviorFromKeyword("displacer"), ExInvalidBehavior);
    // The factory map goes away together with the manager, so it must be empty afterwards.
    DestroyParticleManager();
    EXPECT_TRUE(GetBehaviorFactoryMap().empty());
}

} // namespace
