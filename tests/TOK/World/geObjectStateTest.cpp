// Setting states and scales: the state time, the state's sound record, the
// report of invalid states once per class and state, and the scale's
// change bit and billboard refresh.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"

namespace {

using namespace TOK;
using BAS::Point;

// Drives SetState and SetScale directly on objects and checks the fields, flags, log lines and
// script calls that result. SetUp fills the global state names with two states but gives the Bell
// entity just one, so state 1 has a name yet is invalid for a Bell. MakeBell returns an object
// bound to that entity and owned by the test.
class ObjectStateTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        StartSession();
        g_entityTables.m_nIdleState = 0;
        g_entityTables.m_stateNames = {"idle", "walk"};
        g_entityTables.m_nStates = 2;
        Entity& bell = AddEntity("Bell", false);
        bell.m_nStates = 1;
        bell.m_pStates = std::make_unique<EntityState[]>(1);
        bell.m_pStates[0].m_soundKey = BAS::StringKey("Ding");
    }

    void TearDown() override
    {
        // These tables are global and outlive the test, so they are emptied again before the base
        // fixture is torn down.
        g_entityTables.m_nIdleState = -1;
        g_entityTables.m_stateNames.clear();
        g_entityTables.m_nStates = 0;
        ObjectFixture::TearDown();
    }

    std::unique_ptr<GameObject> MakeBell()
    {
        std::unique_ptr<GameObject> p(CreateGameObject("CObject"));
        p->BindEntity(BAS::StringKey("Bell"), false);
        return p;
    }
};

TEST_F(ObjectStateTest, StateSetsTimeAndSoundRecord)
{
    auto p = MakeBell();
    m_session.m_tGame = 300;
    p->m_gofFlags |= gofNoLoopAnim;
    p->SetState(0);
    EXPECT_EQ(p->m_nState, 0);
    EXPECT_EQ(p->GetStateTime(), 300);
    EXPECT_FALSE(p->m_gofFlags & gofNoLoopAnim);
    ASSERT_NE(p->GetEx().m_pSoundState, nullptr);
    EXPECT_STREQ(p->GetEx().m_pSoundState->m_sound.c_str(), "Ding");
    EXPECT_EQ(p->GetEx().m_pSoundState->m_tStart, 300);
    EXPECT_EQ(p->GetEx().m_pSoundState->m_tLoopEnd, -1);
}

TEST_F(ObjectStateTest, InvalidStatesAreReportedOnceAndReplaced)
{
    auto p = MakeBell();
    m_log.Take("");
    p->SetState(1);
    // The repeated call must not log a second line.
    p->SetState(1);
    EXPECT_EQ(p->m_nState, 0) << "the entity's first state";
    const std::vector<std::string> lines = m_log.Take("Invalid state");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Invalid state walk set for object [CObject@"), std::string::npos) << lines[0];
    // Without an entity any state is stored.
    std::unique_ptr<GameObject> q(CreateGameObject("CObject"));
    // 7 lies beyond the two named states as well, and is still kept.
    q->SetState(7);
    EXPECT_EQ(q->m_nState, 7);
}

TEST_F(ObjectStateTest, ScaleSetsItsBitAndRefreshesBillboards)
{
    auto p = MakeBell();
    p->PlaceAt(Point(10, 20, 0));
    // Drops whatever bits placing left, so that the comparisons below cover the whole flag word.
    p->m_gofFlags = 0;
    p->SetScale(100);
    EXPECT_EQ(p->m_gofFlags, 0u) << "the same scale changes nothing";
    p->SetEnumFlags(efHasBillboard);
    // Forget earlier calls; the list must then hold exactly the one refresh, made with the
    // object's x and y.
    m_calls.clear();
    p->SetScale(150);
    EXPECT_EQ(p->m_nScale, 150);
    EXPECT_EQ(p->m_gofFlags, gofScaleChanged);
    EXPECT_EQ(m_calls, std::vector<std::string>{"main.MarkBillboardDirty 10,20"});
}

} // namespace
