// Precaching: quanta run at once outside the loading screen and wait in the
// precache cache while it is active; the cache's step builds every
// entity's states.
#include "GFX/Render/rePrecache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/GFX/PrecacheFixture.h"

using namespace GFX;

namespace {

TEST_F(Precache, OutsideTheCacheAQuantumRunsAtOnceAndAnswersItsResult)
{
    for (bool bResult : {true, false}) {
        PrecacheTest::g_log.clear();
        EXPECT_EQ(SubmitPrecacheQuant(std::make_unique<PrecacheTest::NotingQuant>(PrecacheTest::g_log, "q", bResult)), bResult);
        EXPECT_EQ(PrecacheTest::g_log, (std::vector<std::string>{"ran q", "deleted q"}));
    }
}

TEST_F(Precache, TheActiveCacheBuildsEveryStateThenRunsOneQuantumAStep)
{
    PrecacheCache& cache = GetPrecacheCache();
    cache.Begin();
    EXPECT_TRUE(cache.IsActive());
    EXPECT_EQ(PrecacheTest::g_log, (std::vector<std::string>{"build House/0", "build Oak/0"})) << "built, nothing ran";
    EXPECT_TRUE(SubmitPrecacheQuant(std::make_unique<PrecacheTest::NotingQuant>(PrecacheTest::g_log, "failing", false)))
        << "a waiting quantum answers true";
    ASSERT_EQ(cache.GetCount(), 3u);

    PrecacheTest::g_log.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache.IsDone());
        cache.Step();
    }
    EXPECT_TRUE(cache.IsDone());
    EXPECT_EQ(PrecacheTest::g_log, (std::vector<std::string>{"ran House/0", "deleted House/0", "ran Oak/0", "deleted Oak/0",
                                               "ran failing", "deleted failing"}));
    cache.Step();  // an empty cache steps over nothing
    cache.End();
    EXPECT_FALSE(cache.IsActive());
    PrecacheTest::g_log.clear();
    SubmitPrecacheQuant(std::make_unique<PrecacheTest::NotingQuant>(PrecacheTest::g_log, "later", true));
    EXPECT_EQ(PrecacheTest::g_log, (std::vector<std::string>{"ran later", "deleted later"})) << "after End quanta run at once";
}

} // namespace
