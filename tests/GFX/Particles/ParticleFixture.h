/*
 * Stands up a particle manager for each test and supplies small tools for driving behaviours
 * without description files. Time comes from one shared integer that FakeTime hands to the
 * particle clock, so a test moves time by assigning to it. Parsed turns a string of setting
 * elements, such as those Value builds, into a finished behaviour by way of the XML parser.
 * Recorder takes the place of a real behaviour and counts the births and steps it receives.
 */
#pragma once
// A manager with a fixed seed over a fake clock, with the subsystem's
// globals put back afterwards.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "BAS/Data/dtXMLParser.h"
#include "BAS/Files/blkMemBlock.h"
#include "GFX/Particles/parBehaviorFactory.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parTickConstants.h"

namespace ParticleTest {

// Being inline, this is one variable for every source file that includes the header, so it has to
// be reset for each test.
inline int32_t s_iFakeNow = 0;
inline int32_t FakeTime(bool)
{
    return s_iFakeNow;
}

// Records what the system calls on it.
class Recorder : public GFX::Particles::BehaviorOf<Recorder> {
public:
    int32_t GetCategory() const override { return m_iCategory; }
    const char* GetKeyword() const override { return "recorder"; }
    void CopyFrom(const GFX::Particles::Behavior& source) override
    {
        CopyBaseFrom(source);
        // A source of another class gives its base settings only. The two counters are not copied
        // either way.
        if (auto* p = dynamic_cast<const Recorder*>(&source))
            m_iCategory = p->m_iCategory;
    }
    void Apply(GFX::Particles::Particle&, int32_t, GFX::Particles::RenderObj&) override { ++m_iApplied; }
    void OnBirth(GFX::Particles::Particle&, int32_t, std::vector<GFX::Particles::Particle>&,
                 GFX::Particles::Behavior*) override
    {
        ++m_iBorn;
    }
    void SetWindow(int32_t iStart, int32_t iStop, int32_t iPeriod, uint32_t uBins)
    {
        m_iTimeStart = iStart;
        m_iTimeStop = iStop;
        m_iTimePeriod = iPeriod;
        m_uBins = uBins;
    }

    int32_t m_iCategory = GFX::Particles::bcStep;
    int32_t m_iApplied = 0;
    int32_t m_iBorn = 0;
};

// Feeds every element below the root to one behaviour, then finishes it.
class OneBehaviorReader : public BAS::IXmlReader {
public:
    explicit OneBehaviorReader(GFX::Particles::Behavior& behavior) : m_behavior(behavior) {}
    void OnElementBegin(BAS::IXmlElement* pElement) override
    {
        // The root has no parent and is just the wrapper that Parsed puts around the settings, so
        // it is not offered to the behaviour.
        if (pElement->GetParent())
            m_behavior.Parse(pElement);
    }
    void OnElementEnd(BAS::IXmlElement*) override {}

private:
    GFX::Particles::Behavior& m_behavior;
};

template <typename T = GFX::Particles::PlainEmitter>
std::unique_ptr<T> Parsed(std::string strBody)
{
    auto p = std::make_unique<T>();
    std::string strXml = "<b>" + strBody + "</b>";
    OneBehaviorReader reader(*p);
    BAS::CreateXmlParser()->Parse(BAS::CreateStaticMemBlock(strXml.data(), static_cast<uint32_t>(strXml.size())),
                                  &reader);
    // Runs after the last setting, and for an empty body too, so defaults go through the same
    // finishing step as parsed values.
    p->FinishParse();
    return p;
}

inline std::string Value(const char* szKey, const std::string& strValue)
{
    return std::string("<") + szKey + " my:value=\"" + strValue + "\"/>";
}

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_iFakeNow = 0;
        GFX::Particles::ResetTickConstants();
        GFX::Particles::SetParticleTimeSource(FakeTime);
        // The fixture keeps a plain pointer and does not delete it; the manager is ended through
        // DestroyParticleManager in TearDown.
        m_pManager = new GFX::Particles::ManagerImpl(1234);
    }
    void TearDown() override
    {
        GFX::Particles::DestroyParticleManager();
        GFX::Particles::ResetParticleClock();
        GFX::Particles::ResetTickConstants();
    }

    GFX::Particles::ManagerImpl* m_pManager = nullptr;
};

} // namespace ParticleTest
