// The precache list's step takes shaders, then entities, then textures,
// one a step, and logs the entities in "Debug".
#include "GFX/Engine/rePrecacheList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/GFX/PrecacheFixture.h"

using namespace GFX;

namespace {

TEST_F(Precache, TheListTakesShadersThenEntitiesThenTexturesOneAStep)
{
    WriteList("[Textures]\nt1=a.dds\nt2=b.dds\nt3=c.dds\n[Entity]\nx=Oak\ny=Nobody\n"
              "[Shaders]\ns1=shaders/Static.fx\ns2=shaders/Static.fx|DIFFUSEMAP\n");
    const std::unique_ptr<ProgressivePrecache> pList = LoadPrecacheList();
    pList->Begin();
    std::vector<size_t> buildsAfterStep;
    while (!pList->IsDone()) {
        pList->Step();
        buildsAfterStep.push_back(PrecacheTest::g_log.size());
        ASSERT_LE(buildsAfterStep.size(), 10u);
    }
    pList->End();
    // Two shader steps build nothing, Oak builds its one state (running the
    // quantum at once), the unknown name builds nothing, then three textures.
    EXPECT_EQ(buildsAfterStep, (std::vector<size_t>{0, 0, 3, 3, 3, 3, 3}));
    EXPECT_EQ(PrecacheTest::g_log, (std::vector<std::string>{"build Oak/0", "ran Oak/0", "deleted Oak/0"}));
    const std::vector<std::string> lines = m_capture.Take("ecach");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Precaching entity Oak..."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Unable to precache entity Nobody!"), std::string::npos) << lines[1];
}

TEST_F(Precache, AListWithoutSectionsOrWithoutFileIsDoneAtOnceAndADamagedOneIsToldOf)
{
    m_capture.Take("");
    EXPECT_TRUE(LoadPrecacheList()->IsDone());
    EXPECT_TRUE(m_capture.Take("precache.ini").empty()) << "no list is no fault";
    for (const char* szText : {"; nothing to precache\n", "\x7f\x01garbage[[", "[Shader]\ns=Static.fx\n"}) {
        WriteList(szText);
        EXPECT_TRUE(LoadPrecacheList()->IsDone()) << szText;
        EXPECT_EQ(m_capture.Take("data/precache.ini names nothing").size(), 1u) << szText;
    }
}

} // namespace
