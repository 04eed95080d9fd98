/*
 * Checks how CSound picks among weighted samples and silences, using seeded generators so that a
 * run can be repeated. MakeSound builds a sound from a table and Draw counts its picks, which the
 * first test compares with expected shares; the second test looks at the order of picks instead.
 */
#include "BAS/Sound/sndSound.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace BAS;

namespace {

struct Weighted {
    const char* szFile;  // null for silence
    int32_t iWeight;
};

RCPtr<CSound> MakeSound(const std::vector<Weighted>& parts)
{
    RCPtr<CSound> pSound(new CSound);
    for (const Weighted& part : parts) {
        if (part.szFile)
            pSound->AddSample(part.szFile, part.iWeight);
        else
            pSound->AddSilence(part.iWeight);
    }
    return pSound;
}

// How often each file (or "" for silence) is drawn in a run of picks.
std::map<std::string, int> Draw(CSound& sound, int iCount, uint32_t uSeed)
{
    std::unique_ptr<IRandomGenerator> pRandom = CreateRandomGenerator();
    pRandom->Seed(uSeed);
    std::map<std::string, int> counts;
    for (int i = 0; i < iCount; ++i) {
        const char* szFile = sound.PickSample(*pRandom);
        // A null pick is silence and becomes the empty key, as a std::string cannot be built from
        // null.
        ++counts[szFile ? szFile : ""];
    }
    return counts;
}

TEST(SoundSamples, AreDrawnByWeightOverTheWholeRange)
{
    struct Case {
        std::vector<Weighted> parts;
        std::map<std::string, int> expected;  // per 1000 draws, within 60
    };
    // When no weight is above zero, every pick must be silence, even with a file in the list.
    const std::vector<Case> cases = {
        {{{"a.wav", 1}, {"b.wav", 3}}, {{"a.wav", 250}, {"b.wav", 750}}},
        {{{"a.wav", 1}, {"b.wav", 1}, {nullptr, 2}}, {{"a.wav", 250}, {"b.wav", 250}, {"", 500}}},
        // Weights past 32768 count in full: the silence is reached.
        {{{"a.wav", 40000}, {nullptr, 40000}}, {{"a.wav", 500}, {"", 500}}},
        {{{"a.wav", 1}, {nullptr, 99999}}, {{"", 1000}}},
        {{{"a.wav", 0}, {nullptr, -4}, {nullptr, 0}}, {{"", 1000}}},
        {{{nullptr, 5}}, {{"", 1000}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        RCPtr<CSound> pSound = MakeSound(cases[i].parts);
        const std::map<std::string, int> counts = Draw(*pSound, 1000, 11);
        int iTotal = 0;
        for (const auto& [strFile, iCount] : counts) {
            // Catches a file that should not turn up. One that is wrongly missing shows in the
            // others, whose counts take over its draws and leave the tolerance.
            ASSERT_TRUE(cases[i].expected.contains(strFile)) << strFile;
            EXPECT_NEAR(iCount, cases[i].expected.at(strFile), 60) << strFile;
            iTotal += iCount;
        }
        EXPECT_EQ(iTotal, 1000);
    }
}

TEST(SoundSamples, ThreeOrMoreNeverRepeatTheLastOne)
{
    std::unique_ptr<IRandomGenerator> pRandom = CreateRandomGenerator();
    pRandom->Seed(3);
    const struct {
        std::vector<Weighted> parts;
        bool bMayRepeat;
    } cases[] = {
        {{{"a.wav", 5}, {"b.wav", 1}, {"c.wav", 1}}, false},
        {{{"a.wav", 5}, {"b.wav", 1}}, true},
    };
    for (const auto& c : cases) {
        RCPtr<CSound> pSound = MakeSound(c.parts);
        // Starts empty, so the first pick never counts as a repeat.
        std::string strLast;
        bool bRepeated = false;
        for (int i = 0; i < 500; ++i) {
            // Needs a non-null pick, so the sounds in this test must hold no silence.
            const std::string strFile = pSound->PickSample(*pRandom);
            bRepeated |= strFile == strLast;
            strLast = strFile;
        }
        // With two samples a repeat is required, not just allowed; at weights 5 to 1, 500 picks
        // give plenty of chances.
        EXPECT_EQ(bRepeated, c.bMayRepeat) << c.parts.size() << " samples";
    }
}

} // namespace
