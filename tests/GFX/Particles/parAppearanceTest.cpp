/*
 * Checks the behaviours that change how a particle looks: size, spin, colour, fade and texture
 * frame. Most tests walk a table of cases, parse a behaviour from its settings, give birth to a
 * particle and compare the result at chosen ages. Some step a whole system, while others set the
 * age by hand and call Apply directly; in those the system stays at phase 0, so state 0 is the
 * current one and state 1 receives the result. Random choices come from the scripted draws, so
 * their order in a script matters.
 */
#include "BAS/Core/crColour.h"
#include "GFX/Particles/parColorize.h"
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parFade.h"
#include "GFX/Particles/parSizeAndSpin.h"
#include "GFX/Particles/parTextureFrames.h"
#include "tests/GFX/Particles/BehaviorFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

// The three attributes are plain numbers. The hue, saturation and brightness test passes degrees
// and percentages through the same r, g and b.
std::string Colour(const char* szKey, int r, int g, int b)
{
    return std::string("<") + szKey + " my:r=\"" + std::to_string(r) + "\" my:g=\"" + std::to_string(g) +
           "\" my:b=\"" + std::to_string(b) + "\"/>";
}

using Appearance = BehaviorFixture;

// The value after each tick of a life, in a system of its own.
template <typename T, typename Read>
std::vector<float> OverLife(const std::string& strBody, int32_t iLifetime, int32_t iTicks, Read read)
{
    // A fresh system for every call keeps the behaviours of earlier cases from acting on this
    // particle.
    RenderObj system;
    system.AddBehavior(Parsed<T>(Value("my:bins", "a") + strBody));
    Particle& p = system.GetParticles().emplace_back();
    p.m_uBins = 1;
    p.m_nLifetime = iLifetime;
    // The particle is placed in the list by hand, so its birth has to be run by hand as well,
    // before the first step.
    system.GetBehavior(0)->OnBirth(p, 0, system.GetParticles(), nullptr);
    std::vector<float> values;
    for (int32_t i = 0; i < iTicks; ++i) {
        system.Simulate(i, 0);
        // Phase and particle are looked up again after each step, because the step moves on to the
        // other state.
        values.push_back(read(system.GetParticles()[0].m_aState[system.GetPhase()]));
    }
    return values;
}

TEST_F(Appearance, ResizeRunsThroughItsPoints)
{
    struct Case {
        std::string strMid;
        int32_t iLifetime;
        std::vector<float> sizes;
    };
    const std::string kEnds = Range("my:start-size", 1, 1) + Value("my:end-size", "3") + Value("my:mid-size", "4");
    // The size runs from 1 to 3, with 4 in the middle when a position is set. Without a position,
    // or with -1, it goes straight: 2 over 8 ticks is 0.25 a tick. At 0.5 of 8 ticks it climbs 3
    // in four ticks, 0.75 each, then drops 0.25 a tick. A lifetime of 0 has no fraction to run
    // through and stays at the start size.
    const Case cases[] = {
        {"", 8, {1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3}},
        {Value("my:mid-spos", "-1"), 4, {1.5f, 2, 2.5f, 3}},
        {Value("my:mid-spos", "0.5"), 8, {1.75f, 2.5f, 3.25f, 4, 3.75f, 3.5f, 3.25f, 3}},
        // 0 is 0.01: the middle is reached after the first tick.
        {Value("my:mid-spos", "0"), 4, {4, 3.6666667f, 3.3333333f, 3}},
        // 1 is 0.99: the middle is the last tick but one.
        {Value("my:mid-spos", "1"), 4, {2, 3, 4, 3}},
        {Value("my:mid-spos", "0.5"), 0, {1, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<float> sizes =
            OverLife<Resize>(kEnds + c.strMid, c.iLifetime, static_cast<int32_t>(c.sizes.size()),
                        [](const ParticleState& s) { return s.m_fSize; });
        ASSERT_EQ(sizes.size(), c.sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_NEAR(sizes[i], c.sizes[i], 1e-5f) << c.strMid << " tick " << i + 1;
    }
}

TEST_F(Appearance, RotateArrivesAtTheDrawnEndRate)
{
    // The start rate is drawn before the end rate: half of 0 to 20 is 10 rpm, and a quarter of the
    // way from 20 to 60 is 30 rpm. The 120 degrees between them spread over 4 ticks as 30 each, so
    // the first tick already shows 90.
    m_draws.Script({Fraction(0.5), Fraction(0.25)});
    const std::vector<float> spins =
        OverLife<Rotate>(Range("my:start-rpm", 0, 20) + Range("my:end-rpm", 20, 60), 4, 4,
                    [](const ParticleState& s) { return s.m_fSpin; });
    // Start 10 rpm = 60 degrees a second, end 30 rpm = 180.
    EXPECT_EQ(spins, (std::vector<float>{90, 120, 150, 180}));
}

TEST_F(Appearance, ColorizeInTwoThousandFortyEighthsOfTheLife)
{
    struct Case {
        std::string strBody;
        int32_t iAge, iLifetime;
        uint32_t uRgb;
    };
    const std::string kWhite = Colour("my:start-color-min", 255, 255, 255) + Colour("my:start-color-max", 255, 255, 255);
    const std::string kToBlack = kWhite + Colour("my:end-color", 0, 0, 0) + Colour("my:mid-color", 0, 0, 255);
    // Type 0 keeps the start colour, type 1 runs straight to the end and type 2 passes through the
    // middle. Half way from 255 to 0 comes out as 0x80. With the middle at 0.25 of 2048 it is
    // reached at age 512, so age 1280 is 768 of the remaining 1536, half way from blue to black. A
    // lifetime of 0 keeps the start colour.
    const Case cases[] = {
        {kToBlack + Value("my:color-type", "1"), 1024, 2048, 0x808080},
        {kToBlack + Value("my:color-type", "1"), 2048, 2048, 0x000000},
        {kToBlack + Value("my:color-type", "0"), 1024, 2048, 0xFFFFFF},
        {kToBlack + Value("my:color-type", "1"), 5, 0, 0xFFFFFF},
        // Through blue at a quarter of the life, then to black.
        {kToBlack + Value("my:color-type", "2") + Value("my:mid-pos", "0.25"), 256, 2048, 0x8080FF},
        {kToBlack + Value("my:color-type", "2") + Value("my:mid-pos", "0.25"), 512, 2048, 0x0000FF},
        {kToBlack + Value("my:color-type", "2") + Value("my:mid-pos", "0.25"), 1280, 2048, 0x000080},
        // A middle at either end of the life still divides by something.
        {kToBlack + Value("my:color-type", "2") + Value("my:mid-pos", "1"), 2048, 2048, 0x000000},
        {kToBlack + Value("my:color-type", "2") + Value("my:mid-pos", "-5"), 1, 2048, 0x0000FF},
    };
    for (const Case& c : cases) {
        auto p = Parsed<Colorize>(c.strBody);
        AddParticle({}, c.iLifetime);
        // An alpha unlike the default shows that birth replaces the colour but leaves the alpha of
        // the state alone, while the base colour is stored with full alpha.
        Part(0).m_aState[0].m_uColor = 0x40000000u;
        Birth(*p);
        EXPECT_EQ(Part(0).m_uBaseColor, 0xFFFFFFFFu);
        EXPECT_EQ(Part(0).m_aState[0].m_uColor, 0x40FFFFFFu);
        Part(0).m_nAge = c.iAge;
        p->Apply(Part(0), 0, m_system);
        // The 0xFF is the alpha that AddParticle gave state 1; Apply writes the colour beneath it
        // and does not bring over the 0x40 of state 0.
        EXPECT_EQ(Part(0).m_aState[1].m_uColor, 0xFF000000u | c.uRgb) << c.strBody << " at " << c.iAge;
        // Emptied so that index 0 is the next case's particle.
        m_system.GetParticles().clear();
    }
}

TEST_F(Appearance, ColorizeDrawsEachChannelBetweenItsStartColours)
{
    // Red and green have equal ends and stay 255 and 0 whatever is drawn. Blue spans 0 to 255 and
    // comes out as 0x80, the low byte of the draw.
    auto p = Parsed<Colorize>(Colour("my:start-color-min", 255, 0, 0) + Colour("my:start-color-max", 255, 0, 255));
    AddParticle();
    m_draws.Script({0x123480});
    Birth(*p);
    EXPECT_EQ(Part().m_uBaseColor, 0xFFFF0080u);
}

TEST_F(Appearance, ColorizeHsbPacksItsColoursAndRunsInHueSaturationAndBrightness)
{
    auto p = Parsed<ColorizeHsb>(Colour("my:start-color-min", 360, 100, 50) + Colour("my:start-color-max", 359, 100, 50) +
                                 Colour("my:mid-color", 120, 0, 100) + Colour("my:end-color", 0, 0, 0) +
                                 Value("my:color-type", "2") + Value("my:mid-pos", "1"));
    const ColorizeHsbSettings& s = p->GetSettings();
    // Hue, saturation and brightness take ten bits each, from bit 20, bit 10 and bit 0. A hue of
    // 360 wraps to 0 while 359 packs to 1023, and a brightness of 50 percent packs to 511.
    EXPECT_EQ(s.uStartMin, (0u << 20) | (1023u << 10) | 511u);
    EXPECT_EQ(s.uStartMax, (1023u << 20) | (1023u << 10) | 511u);
    AddParticle({}, 4);
    // Hue takes the third draw: half of 0 to 1023 is 511. Saturation and brightness have equal
    // ends, so the first two draws do not show.
    m_draws.Script({0, 0, Fraction(0.5)});
    Birth(*p);
    EXPECT_EQ(Part().m_uBaseColor, (511u << 20) | (1023u << 10) | 511u);
    // The base colour stays packed as hue, saturation and brightness; the state gets the converted
    // RGB.
    EXPECT_EQ(Now().m_uColor & 0xFFFFFF, BAS::HsbToRgb(Part().m_uBaseColor));
    // The middle at the very end: the last tick keeps the middle's values.
    Part().m_nAge = 4;
    p->Apply(Part(), 0, m_system);
    const uint32_t uMid = (341u << 20) | (0u << 10) | 1023u;
    EXPECT_EQ(Part().m_aState[1].m_uColor, 0xFF000000u | BAS::HsbToRgb(uMid));
    // Saturation 0 is grey whatever the hue.
    EXPECT_EQ(BAS::HsbToRgb(uMid), 0xFFFFFFu);
}

TEST_F(Appearance, FadeRisesHoldsAndFalls)
{
    // One second is 8 ticks. In a life of 32 the alpha rises by 25 a tick to 200, slides to 100 by
    // tick 24 and falls to 0 at tick 32; age 25 gives 87.5, cut to 87. In a life of 12 the
    // fade-out starts at tick 4, so age 8 is half way down from 100.
    auto p = Parsed<FadeInOut>(Value("my:fade-in-time", "1") + Value("my:fade-out-time", "1") +
                               Value("my:fade-in-alpha", "200") + Value("my:fade-out-alpha", "100"));
    std::vector<int32_t> alphas;
    for (int32_t iAge : {1, 7, 8, 16, 24, 25, 31, 32})
        alphas.push_back(p->AlphaAt(iAge, 32));
    EXPECT_EQ(alphas, (std::vector<int32_t>{25, 175, 200, 150, 100, 87, 12, 0}));
    // A life shorter than both fades falls from the start of the fade-out.
    EXPECT_EQ(p->AlphaAt(8, 12), 50);

    struct Case {
        std::string strBody;
        int32_t iAge, iLifetime;
        int32_t iBirthAlpha, iAlpha;
    };
    // A fade-in alpha of 300 is capped at 255, and with no fade-in time the particle is born with
    // it. Negative times count as none: 90 then falls over the whole life of 8, and at age 3 it
    // has lost 33, leaving 57.
    const Case cases[] = {
        {Value("my:fade-in-time", "0") + Value("my:fade-out-time", "1") + Value("my:fade-in-alpha", "300"), 1, 32, 255, 245},
        // Without fade-out ticks the last tick of a life as long as the fade-in is clear.
        {Value("my:fade-in-time", "1") + Value("my:fade-out-time", "0") + Value("my:fade-in-alpha", "90"), 8, 8, 0, 0},
        {Value("my:fade-in-time", "-1") + Value("my:fade-out-time", "-1") + Value("my:fade-in-alpha", "90"), 3, 8, 90, 57},
    };
    for (const Case& c : cases) {
        auto pFade = Parsed<FadeInOut>(c.strBody);
        AddParticle({}, c.iLifetime);
        Birth(*pFade);
        EXPECT_EQ(Now().m_uColor, static_cast<uint32_t>(c.iBirthAlpha) << 24 | 0xFFFFFFu) << c.strBody;
        Part().m_nAge = c.iAge;
        pFade->Apply(Part(), 0, m_system);
        EXPECT_EQ(Part().m_aState[1].m_uColor, static_cast<uint32_t>(c.iAlpha) << 24 | 0xFFFFFFu) << c.strBody;
        m_system.GetParticles().clear();
    }
}

struct Frame {
    int x, y;
    bool operator==(const Frame&) const = default;
};

// Lets a failed comparison print its frames as (1,0) and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Frame& f)
{
    return os << "(" << f.x << "," << f.y << ")";
}

// A frame mode on a grid of x by y frames, with the rate of an animation or
// the draws of a pick, and the frames that follow.
struct FrameCase {
    const char* szMode;
    const char* szX;
    const char* szY;
    const char* szFps;
    std::initializer_list<int32_t> draws;
    std::vector<Frame> frames;
};

TEST_F(Appearance, PickFrameDealsFramesOfItsEmittersGrid)
{
    // Frames count along x first, then y, so on a 2 by 2 grid number 2 is (0,1). Pingpong does not
    // repeat its ends: three frames go 0, 1, 2, 1, 0. Cycleonce deals frame 0 at each birth. Mode
    // names are case-sensitive, and "Cycle" falls to a random pick, which is why that case has a
    // draw.
    const FrameCase cases[] = {
        {"cycle", "2", "2", "", {}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}}},
        {"pingpong", "3", "1", "", {}, {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}}},
        {"pingpong", "2", "1", "", {}, {{0, 0}, {1, 0}, {0, 0}, {1, 0}}},
        {"pingpong", "1", "1", "", {}, {{0, 0}, {0, 0}}},
        {"random", "2", "2", "", {3, 1}, {{1, 1}, {1, 0}}},
        {"cycleonce", "2", "2", "", {}, {{0, 0}, {0, 0}}},
        {"Cycle", "2", "2", "", {2}, {{0, 1}}},
    };
    for (const FrameCase& c : cases) {
        auto pEmitter = Parsed<PlainEmitter>(Value("my:tex-frames-x", c.szX) + Value("my:tex-frames-y", c.szY));
        auto pPick = Parsed<TexturePickFrame>(Value("my:texture-anim", c.szMode));
        // Births go to the clone, so the mode has to survive copying. The counter lives in the
        // behaviour and moves on with each birth.
        std::unique_ptr<Behavior> pInstance = pPick->Clone();
        m_draws.Script(c.draws);
        std::vector<Frame> frames;
        std::vector<Particle> list(1);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            pInstance->OnBirth(list[0], 0, list, pEmitter.get());
            frames.push_back({list[0].m_nFrameX, list[0].m_nFrameY});
        }
        EXPECT_EQ(frames, c.frames) << c.szMode << " " << c.szX << "x" << c.szY;
    }
}

TEST_F(Appearance, PickFrameCounterStaysWithinItsPeriod)
{
    // The period is the frame count for cycle and twice the frame count less two for pingpong:
    // three frames have period 4, so 5 births leave 1. A single frame would give 0, and the
    // counter then stays at 0.
    const struct {
        const char* szMode;
        const char* szX;
        int iBirths;
        uint32_t uCounter;
    } cases[] = {{"cycle", "4", 7, 3}, {"cycle", "4", 8, 0}, {"pingpong", "3", 5, 1}, {"pingpong", "1", 3, 0}};
    for (const auto& c : cases) {
        auto pEmitter = Parsed<PlainEmitter>(Value("my:tex-frames-x", c.szX));
        auto pPick = Parsed<TexturePickFrame>(Value("my:texture-anim", c.szMode));
        std::vector<Particle> list(1);
        for (int i = 0; i < c.iBirths; ++i) pPick->OnBirth(list[0], 0, list, pEmitter.get());
        EXPECT_EQ(pPick->GetCounter(), c.uCounter) << c.szMode << " " << c.szX << " " << c.iBirths;
    }
}

// The frame number is age times rate over 8, cut to a whole number: at 4 a second it is 0, 1, 1, 2
// for ages 1 to 4. Cycleonce holds the last frame once it gets there. Pingpong over six frames
// turns at 5 and is back at 2 by age 8. At -8, age 1 gives -1, which wraps to frame 3.
TEST_F(Appearance, TextureAnimationChangesFrameOnlyWithTheFrameTime)
{
    // Ages 1 to 8 at 8 ticks a second.
    const FrameCase cases[] = {
        {"cycleonce", "2", "2", "4", {}, {{0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"cycle", "3", "2", "8", {}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {"pingpong", "3", "2", "8", {}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {0, 1}, {2, 0}}},
        // A negative rate runs the cycle backwards inside the grid.
        {"cycle", "2", "2", "-8", {}, {{1, 1}, {0, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}}},
    };
    for (const FrameCase& c : cases) {
        RenderObj system;
        // The animation has no grid settings of its own here; the grid comes from the emitter in
        // the same system.
        system.AddBehavior(Parsed<PlainEmitter>(Value("my:tex-frames-x", c.szX) + Value("my:tex-frames-y", c.szY)));
        system.AddBehavior(Parsed<TextureAnimate>(Value("my:bins", "a") + Value("my:texture-anim", c.szMode) +
                                                  Value("my:texture-fps", c.szFps)));
        Particle& p = system.GetParticles().emplace_back();
        p.m_uBins = 1;
        std::vector<Frame> frames;
        for (int32_t t = 0; t < 8; ++t) {
            system.Simulate(t, 0);
            frames.push_back({system.GetParticles()[0].m_nFrameX, system.GetParticles()[0].m_nFrameY});
        }
        EXPECT_EQ(frames, c.frames) << c.szMode << " " << c.szFps;
    }
}

} // namespace
